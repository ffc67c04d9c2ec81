/*
 * Works out the derived parts of a score record: duration text, question counts by category,
 * percent, stars, and the names an attempt is stored under. CalcMistakeCodesPerLevel writes into
 * its own record; the other functions just return a value.
 */
#include "Submodules/QDL_SnS/LevelScore.h"

#include "engine/core/Text.h"

namespace Quendle::SoundsAndSymbols {

std::string DurationText(Engine::TimeSpan t) {
    return Engine::Format("{0:00}:{1:00}:{2:00}.{3:00}", t.Hours(), t.Minutes(), t.Seconds(), t.Milliseconds() / 10);
}

void LevelScore::CalcMistakeCodesPerLevel(const std::vector<JsonQuestion>& levelQuestions) {
    struct Category {
        const char* name;
        int LevelScore::*count;
    };
    // Pairs each category text with the member it counts into. The match is exact, so a question
    // whose category is not listed is counted nowhere.
    static const Category categories[] = {
        {"SV_COM", &LevelScore::num_SV_COM},       {"SV_RARE", &LevelScore::num_SV_RARE},
        {"LV_COM_MID", &LevelScore::num_LV_COM_MID}, {"LV_COM_ENDW", &LevelScore::num_LV_COM_ENDW},
        {"LV_COM_SA", &LevelScore::num_LV_COM_SA}, {"LV_RARE", &LevelScore::num_LV_RARE},
        {"EV_COM", &LevelScore::num_EV_COM},       {"EV_RARE", &LevelScore::num_EV_RARE},
        {"C_CONS", &LevelScore::num_C_CONS},       {"CC_CONS", &LevelScore::num_CC_CONS},
        {"CD_CONS", &LevelScore::num_CD_CONS},
    };
    // Zeroed first, so a second call on the same record does not add to the old counts.
    for (const auto& c : categories) this->*c.count = 0;
    for (const auto& q : levelQuestions)
        for (const auto& c : categories)
            if (q.category == c.name) ++(this->*c.count);
}

float GamePercent(const std::vector<QuestionScore>& answered, int levelQuestions) {
    if (levelQuestions <= 0) return 0.0f;
    int sum = 0;
    for (const auto& q : answered) sum += q.question_score;
    // The result is a fraction: scores 2, 1 and 0 on a three-question level give 3 / 6 = 0.5.
    return static_cast<float>(sum) / static_cast<float>(2 * levelQuestions);
}

int StarsForPercent(float gamePercent, const std::array<float, 3>& thresholds) {
    // With thresholds 0.5, 0.7 and 0.9, a percent of 0.75 reaches two and gives 3 stars.
    int stars = 1;
    for (float t : thresholds)
        if (gamePercent >= t) ++stars;
    return stars;
}

namespace {
std::string SoundPart(int stage, const std::optional<std::string>& sound, const char* prefix) {
    return stage == 2 ? prefix + sound.value_or("") : std::string();
}
}  // namespace

std::string ScoreFileName(int stage, int level, const std::optional<std::string>& sound, const std::string& datetime) {
    // Slashes, spaces and colons would be trouble in a file name: "1/2 3:04" becomes "1-2_3-04".
    std::string time = Engine::ReplaceAll(Engine::ReplaceAll(Engine::ReplaceAll(datetime, "/", "-"), " ", "_"), ":", "-");
    return Engine::Format("SoundsAndSymbolsScore_{0}.{1}{2}.{3}.json", stage, level, SoundPart(stage, sound, "."), time);
}

std::string AttemptKey(const std::string& user, int stage, int level, const std::optional<std::string>& sound) {
    return Engine::Format("SnSLevelScoreDateTime_user{0}.stage{1}.level{2}{3}", user, stage, level,
                          SoundPart(stage, sound, ".sound"));
}

}  // namespace Quendle::SoundsAndSymbols
