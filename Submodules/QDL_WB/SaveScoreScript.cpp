#include "Submodules/QDL_WB/SaveScoreScript.h"

#include <filesystem>

#include "Submodules/QDL_WB/GlobalData.h"
#include "Submodules/QDL_WB/JSONReader.h"
#include "_PROJECT/FileManager.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/User.h"
#include "_PROJECT/UserFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Preferences.h"
#include "framework/extensions/NumericExtensions.h"

namespace Quendle::WordBuilder {

using TarnwickCore::Extensions::NumericExtensions::Clamp;

namespace {
Engine::Store::Preferences& Prefs() { return Engine::Store::Preferences::Instance(); }

// The record last written to a score file, with the exact text written. Each word's scene is
// new and continues the attempt's record from its file: when the file still holds exactly
// that text, the record is taken from here instead of parsing it again. The text is the
// record's own (its strings come from the content's documents and the clock, its numbers are
// whole or written to read back exactly), so parsing it would give the same record.
struct LastWritten {
    std::string file;
    std::string text;
    LevelScore record;
};
LastWritten& TheLastWritten() {
    static LastWritten last;
    return last;
}
}  // namespace

void SaveScoreScript::Start() {
    user = &Container::User::Instance();
    savedToDB = false;
}

// Falls back to the instance when the reference is empty, as it is before Start has set it.
Container::User& SaveScoreScript::CurrentUser() {
    if (auto* u = user.Get()) return *u;
    return Container::User::Instance();
}

// The time is stored under a key of user, stage, level and sound, so later words of the same sound
// get the same text back and end up in the same score file.
std::string SaveScoreScript::GetAttemptDatetime() {
    const JsonWord* word = JSONReader::CurrentWord();
    std::string key = AttemptKey(JSONReader::UserName(), JSONReader::Stage(), JSONReader::CurLevel(),
                                 word ? word->sound_type : std::string());
    // The first word of a sound begins a new attempt; every later word continues it.
    if (Prefs().HasKey(key) && !JSONReader::IsFirstWordInSound(JSONReader::SubLevel())) return Prefs().GetString(key);
    std::string now = Engine::Clock::Current().UtcNow().ToString();
    Prefs().SetString(key, now);
    if (auto saved = Prefs().Save(); !saved) Engine::Log::Warning("Preferences not saved: " + saved.Error());
    return now;
}

bool SaveScoreScript::InitializeScore() {
    const JsonWord* word = JSONReader::CurrentWord();
    if (!word) {
        Engine::Log::Error(Engine::Format("No word at index {0} to save", JSONReader::SubLevel()));
        return false;
    }
    const int stage = JSONReader::Stage();
    const int level = JSONReader::CurLevel();
    attempt_datetime = GetAttemptDatetime();

    auto file = Container::UserFile(JSONReader::UserName(), ScoreFileName(stage, level, word->sound_type, attempt_datetime));
    scoreFile_ = file ? file->string() : std::string();
    levelScore = LevelScore(stage, level, word->sound_type, attempt_datetime);
    const auto& data = Engine::Store::DataFolder::Current();
    if (file && data.IsFile(*file)) {
        // The attempt goes on: continue its record, unless the file is another attempt's or
        // does not read (say a write cut short), which starts a new record under the name.
        auto text = data.Read(*file);
        const LastWritten& last = TheLastWritten();
        auto parsed = !text ? Engine::Result<LevelScore>(Engine::Fail(text.Error()))
                      : last.file == scoreFile_ && last.text == *text ? Engine::Result<LevelScore>(last.record)
                                                                       : Engine::Json::FromJson<LevelScore>(*text);
        if (!parsed)
            Engine::Log::Warning("The score file " + scoreFile_ + " cannot be read (" + parsed.Error() +
                                 "); a new record is started");
        else if (parsed->attempt_datetime == attempt_datetime)
            levelScore = std::move(*parsed);
    }

    const auto& chosen = CurrentUser().ChosenSound;
    std::vector<JsonWord> counted;
    for (const auto& w : JSONReader::Words())
        if (stage != 2 || w.sound_type == chosen) counted.push_back(w);
    levelScore.CalcMistakeCodesPerLevel(counted);

    // Always a fresh record: a word saved again in the attempt replaces its entry.
    wordScore = WordScore(*word, stage);
    return true;
}

void SaveScoreScript::OverallTime(const Engine::Stopwatch& t) { wordScore.overall_time = DurationText(t.Elapsed()); }
void SaveScoreScript::ClapTime(const Engine::Stopwatch& t) { wordScore.clap_time = DurationText(t.Elapsed()); }
void SaveScoreScript::SoundOptionsTime(const Engine::Stopwatch& t) { wordScore.sound_options_time = DurationText(t.Elapsed()); }
void SaveScoreScript::OverallSoundCodeTime(const Engine::Stopwatch& t) {
    wordScore.overall_sound_code_time = DurationText(t.Elapsed());
}
void SaveScoreScript::WordBuildingTime(const Engine::Stopwatch& t) { wordScore.word_building_time = DurationText(t.Elapsed()); }

// Appends, so it relies on the fresh word record that InitializeScore made; a second call for the
// same word would list the times twice.
void SaveScoreScript::PerSoundCodeTime(const std::vector<Engine::Stopwatch>& timers) {
    for (const auto& t : timers) wordScore.per_sound_code_time.push_back(DurationText(t.Elapsed()));
}
void SaveScoreScript::PerKeyTime(const std::vector<Engine::Stopwatch>& timers) {
    for (const auto& t : timers) wordScore.per_key_time.push_back(DurationText(t.Elapsed()));
}

void SaveScoreScript::CalcClapScore(int mistakes) { wordScore.num_clap_mistakes = Clamp(mistakes, 0, 2); }

// Each clap adds 2 at most, so counts of 3, 0 and 1 give 2 + 0 + 1 = 3. An empty list gives 0.
void SaveScoreScript::CalcSoundOptionsMistakes(const std::vector<int>& mistakes) {
    int sum = 0;
    for (int m : mistakes) sum += Clamp(m, 0, 2);
    wordScore.num_sound_options_mistakes = sum;
}

// Writes a sound's code once per mistake, up to twice: codes "abc" with counts 3, 0 and 1 give a,
// a, c. The loop ends with the shorter list, so an empty one, meaning no mistake was counted, adds
// nothing.
void SaveScoreScript::CalcSoundCodeMistakes(const std::vector<int>& mistakes) {
    const JsonWord* word = JSONReader::CurrentWord();
    if (!word) return;
    std::string codes = word->SoundCodes();
    for (std::size_t i = 0; i < mistakes.size() && i < codes.size(); ++i)
        for (int n = Clamp(mistakes[i], 0, 2); n > 0; --n) wordScore.sound_code_mistakes.emplace_back(1, codes[i]);
}

// Same scheme as for the sound codes, but each count is matched by position with the word's
// categories.
void SaveScoreScript::CalcSpellingMistakes(const std::vector<int>& mistakes) {
    const JsonWord* word = JSONReader::CurrentWord();
    if (!word) return;
    for (std::size_t i = 0; i < mistakes.size() && i < word->categories.size(); ++i)
        for (int n = Clamp(mistakes[i], 0, 2); n > 0; --n) wordScore.spelling_mistakes.push_back(word->categories[i]);
}

// The word's score is computed before the word joins the level record, so the record receives the
// finished figures.
void SaveScoreScript::AttemptMade() {
    calcWordScore();
    levelScore.AddWord(wordScore);
}

int SaveScoreScript::calcLevelScore() {
    levelScore.game_percent = levelScore.CalcGamePercent();
    return StarsForPercent(levelScore.game_percent, GlobalData::scoreThresholds);
}

Engine::Routine SaveScoreScript::SaveIntoJson(bool finalWordComplete) {
    AttemptMade();
    auto& player = CurrentUser();
    int stars = 0;
    // Alone, without the hub, the game keeps only its score file: there is no hub store to fold
    // the stars into and no back-end to send them to.
    const bool inHub = GlobalData::inSuperProject();
    if (finalWordComplete) stars = calcLevelScore();
    // The record's text, made once: the score file and the upload carry the same.
    const std::string json = Engine::Json::ToJson(levelScore);
    if (finalWordComplete) {
        Container::GlobalData::Instance().WBLevelScore = stars;
        Container::GameScoreTable previous = player.Stage == 2 ? Container::GameScoreTable(player.Stage2GameScoreData)
                                                               : Container::GameScoreTable(player.GameScoreData);
        if (inHub)
            Container::FileManager::Instance().UpdateGameScoreData(
                player.Username, Container::GameScoreDto(Container::Models::GameTypes::WORD_BUILDER, stars, player.Stage,
                                                         player.CurrentLevel, previous, attempt_datetime));
    }
    Engine::Log::Info(json);
    // Not waited for: the client runs the upload as its own routine (and queues a failure)
    // even after this scene is gone.
    if (inHub)
        StartRoutine(Container::Network::Instance().MakeRequest(
            ApiRequest(player.Username,
                       Container::GameScoreDto(Container::Models::GameTypes::WORD_BUILDER, stars, player.Stage,
                                               Container::GameRecordJson{json}, attempt_datetime),
                       Container::RequestTypes::SET_GAME_SCORES, nullptr)));
    savedToDB = true;
    WriteScoreFile(json);
    co_await Engine::NextFrame();
}

bool SaveScoreScript::WriteScoreFile(const std::string& json) {
    const auto& data = Engine::Store::DataFolder::Current();
    if (scoreFile_.empty()) {
        Engine::Log::Error("Saving didn't work: the user name \"" + JSONReader::UserName() + "\" cannot name a folder");
        return false;
    }
    if (auto made = data.CreateFolder(std::filesystem::path(scoreFile_).parent_path()); !made) {
        Engine::Log::Error("Saving didn't work: " + made.Error());
        return false;
    }
    auto& last = TheLastWritten();
    if (auto written = data.WriteAtomic(scoreFile_, json); !written) {
        last = LastWritten{};
        Engine::Log::Error("Saving didn't work: " + written.Error());
        return false;
    }
    last = LastWritten{scoreFile_, json, levelScore};
    Engine::Log::Info("Score Saved: " + data.Root().string());
    return true;
}

}  // namespace Quendle::WordBuilder
