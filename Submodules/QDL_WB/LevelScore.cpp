/*
 * Turns a word's level data and counted mistakes into weights, a score, a ratio and stars, and
 * names the attempt's file and key. A WordScore gets its weights on construction; calcWordScore
 * must run after its mistakes are filled in, because CalcGamePercent reads the stored scores
 * without recomputing them. StarsForPercent then takes that ratio.
 */
#include "Submodules/QDL_WB/LevelScore.h"

#include <algorithm>

#include "engine/core/Text.h"

namespace Quendle::WordBuilder {

std::string DurationText(Engine::TimeSpan t) {
    return Engine::Format("{0:00}:{1:00}:{2:00}.{3:00}", t.Hours(), t.Minutes(), t.Seconds(), t.Milliseconds() / 10);
}

WordScore::WordScore(const JsonWord& jsonWord, int stage)
    : word(jsonWord.word), question_datetime(Engine::Clock::Current().UtcNow().ToString()) {
    // Fills the weights alone; word_score stays 0 until calcWordScore runs.
    calcWordWeight(jsonWord, stage);
}

// With 3 claps, 3 codes and 3 spellings a word weighs 6 + 2 + 6 + 6 = 20 on stage 2, but 6 + 6 =
// 12 on stage 1.
void WordScore::calcWordWeight(const JsonWord& jsonWord, int stage) {
    sound_weight = 2 * jsonWord.claps;
    code_weight = stage == 1 ? 0 : 2 * static_cast<int>(jsonWord.SoundCodes().size());
    spelling_weight = 2 * static_cast<int>(jsonWord.word_building.size());
    word_weight = sound_weight + (stage == 1 ? 0 : 2) + spelling_weight + code_weight;
}

// A mistake costs one point where an item is worth two; the result has no floor at 0.
void WordScore::calcWordScore() {
    word_score = word_weight - num_clap_mistakes - num_sound_options_mistakes -
                 static_cast<int>(sound_code_mistakes.size()) - static_cast<int>(spelling_mistakes.size());
}

LevelScore::LevelScore(int stage_, int level_, std::string sound, std::string attempt)
    : stage(stage_), level(level_), sound_name(std::move(sound)), attempt_datetime(std::move(attempt)) {}

void LevelScore::CalcMistakeCodesPerLevel(const std::vector<JsonWord>& levelWords) {
    // The order is the mapping: digit '1' counts in num_button, '4' in num_stand_alone.
    int* codes[] = {&num_button, &num_line, &num_smile, &num_stand_alone};
    struct Category {
        const char* name;
        int LevelScore::*count;
    };
    // A word's category must equal a name here in full; an unlisted one is counted nowhere.
    static const Category categories[] = {
        {"SV_COM", &LevelScore::num_SV_COM},       {"SV_RARE", &LevelScore::num_SV_RARE},
        {"LV_COM_MID", &LevelScore::num_LV_COM_MID}, {"LV_COM_ENDW", &LevelScore::num_LV_COM_ENDW},
        {"LV_COM_SA", &LevelScore::num_LV_COM_SA}, {"LV_RARE", &LevelScore::num_LV_RARE},
        {"EV_COM", &LevelScore::num_EV_COM},       {"EV_RARE", &LevelScore::num_EV_RARE},
        {"C_BEG", &LevelScore::num_C_BEG},         {"CC_BEG", &LevelScore::num_CC_BEG},
        {"CD_BEG", &LevelScore::num_CD_BEG},       {"C_END", &LevelScore::num_C_END},
        {"CC_END", &LevelScore::num_CC_END},       {"CD_END", &LevelScore::num_CD_END},
    };
    for (int* c : codes) *c = 0;
    for (const auto& c : categories) this->*c.count = 0;
    for (const auto& w : levelWords) {
        for (char digit : w.SoundCodes())
            if (digit >= '1' && digit <= '4') ++*codes[digit - '1'];
        for (const auto& category : w.categories)
            for (const auto& c : categories)
                if (category == c.name) ++(this->*c.count);
    }
}

void LevelScore::AddWord(WordScore record) {
    // A replaced record keeps its place, so the word weighs once in CalcGamePercent.
    auto same = std::find_if(words.begin(), words.end(), [&](const WordScore& w) { return w.word == record.word; });
    if (same != words.end()) *same = std::move(record);
    else words.push_back(std::move(record));
}

// Summing first lets heavier words count more: 10 of 20 and 10 of 10 give 20/30, not the mean
// 0.75.
double LevelScore::CalcGamePercent() const {
    long long score = 0, weight = 0;
    for (const auto& w : words) {
        score += w.word_score;
        weight += w.word_weight;
    }
    return weight == 0 ? 0.0 : static_cast<double>(score) / static_cast<double>(weight);
}

// Thresholds are tested independently, so their order does not matter: 0.75 against 0.5, 0.7 and
// 0.9 gives 3 stars.
int StarsForPercent(double gamePercent, const std::array<float, 3>& thresholds) {
    int stars = 1;
    for (float t : thresholds)
        if (gamePercent >= static_cast<double>(t)) ++stars;
    return stars;
}

std::string ScoreFileName(int stage, int level, const std::string& sound, const std::string& attemptDatetime) {
    // Slashes would split the path and Windows forbids colons in names; "10:30:00" becomes
    // "10-30-00".
    std::string time = Engine::ReplaceAll(Engine::ReplaceAll(Engine::ReplaceAll(attemptDatetime, "/", "-"), " ", "_"), ":", "-");
    return Engine::Format("WordBuildingScore_{0}.{1}{2}.{3}.json", stage, level, stage == 2 ? "." + sound : std::string(),
                          time);
}

std::string AttemptKey(const std::string& user, int stage, int level, const std::string& sound) {
    return Engine::Format("WBLevelScoreDateTime_user{0}.stage{1}.level{2}{3}", user, stage, level,
                          stage == 2 ? ".sound" + sound : std::string());
}

}  // namespace Quendle::WordBuilder
