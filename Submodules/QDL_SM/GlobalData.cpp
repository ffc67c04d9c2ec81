/*
 * Keeps the state of the level being played in one lazily built Settings value that all getters
 * and setters go through S() to reach. The first access fills it from the signed-in user and the
 * hub check; later changes to the user are not picked up until the value is dropped and built
 * again. Resume lookups combine this state with the learner's preferences and attempt files, and
 * they only read from both.
 */
#include "Submodules/QDL_SM/GlobalData.h"

#include "Submodules/QDL_SM/LevelScore.h"
#include "Submodules/QDL_SM/ScoreRules.h"
#include "_PROJECT/User.h"
#include "_PROJECT/UserFolder.h"
#include "engine/core/Runtime.h"
#include "engine/json/Json.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Preferences.h"

namespace Quendle::SoundManipulation {

namespace {

// Lies outside Settings, so Reset() leaves a forced answer in place.
std::optional<bool> inHubOverride;

struct Settings {
    int stage = 0;
    int level = 0;
    std::string sound;
    int question = -1;
    bool inSuperProject = false;
    std::string superProjectString;
};

// An optional tells "not yet built" apart from built with default values, and lets the tests drop
// the value. Dropping it ends the life of the strings that Sound() and superProjectString() return
// by reference.
std::optional<Settings>& Stored() {
    static std::optional<Settings> settings;
    return settings;
}

// First use reads the signed-in user at that moment; without a running engine (a module used
// on its own) it starts from the values of a fresh user.
Settings& S() {
    auto& stored = Stored();
    if (!stored) {
        Settings s;
        if (Engine::Runtime::CurrentOrNull()) {
            const auto& user = Container::User::Instance();
            s.stage = user.Stage;
            s.level = user.CurrentLevel;
        }
        // Neither call goes through S(), so building the settings cannot re-enter itself.
        s.inSuperProject = GlobalData::CheckInSuperProject();
        s.superProjectString = GlobalData::GetSuperProjectString(GlobalData::CheckInSuperProject());
        stored = std::move(s);
    }
    return *stored;
}

}  // namespace

int GlobalData::Stage() { return S().stage; }
void GlobalData::SetStage(int stage) { S().stage = stage; }
int GlobalData::Level() { return S().level; }
void GlobalData::SetLevel(int level) { S().level = level; }
const std::string& GlobalData::Sound() { return S().sound; }
void GlobalData::SetSound(std::string sound) { S().sound = std::move(sound); }
int GlobalData::Question() { return S().question; }
void GlobalData::SetQuestion(int question) { S().question = question; }

namespace {

// Whether the learner's attempt in progress on the level (its time under her attempt key, its
// record in her attempt file) holds exactly `turns` answered turns.
bool AttemptHoldsTurns(const std::string& user, int stage, int level, const std::string& sound, int turns) {
    const auto& preferences = Engine::Store::Preferences::Instance();
    const std::string timeKey = AttemptTimeKey(user, stage, level, sound);
    if (!preferences.HasKey(timeKey)) return false;
    const std::string time = preferences.GetString(timeKey);
    const auto path = Container::UserFile(user, AttemptFileName(stage, level, sound, time));
    const auto& data = Engine::Store::DataFolder::Current();
    if (!path || !data.IsFile(*path)) return false;
    auto text = data.Read(*path);
    if (!text) return false;
    auto record = Engine::Json::FromJson<LevelScore>(*text);
    // The time inside the record must match the preference that led to the file, so a record of
    // another attempt does not count.
    return record && record->attempt_datetime == time && static_cast<int>(record->questions.size()) == turns;
}

}  // namespace

std::optional<int> GlobalData::StoredTurn(const std::string& user, int stage, int level, const std::string& sound) {
    const auto& preferences = Engine::Store::Preferences::Instance();
    // The learner's own key is returned as stored, without a range check or a look at the attempt
    // file.
    if (const std::string own = ResumeKey(user, stage, level, sound); preferences.HasKey(own))
        return preferences.GetInt(own);
    const std::string shared = SharedResumeKey(stage, level, sound);
    if (!preferences.HasKey(shared)) return std::nullopt;
    const int turn = preferences.GetInt(shared);
    // A shared 5 is accepted only with a record of exactly five answered turns; with four the
    // result is none. A shared 0 is rejected before any file is read.
    if (turn > 0 && AttemptHoldsTurns(user, stage, level, sound, turn)) return turn;
    return std::nullopt;
}

int GlobalData::StoredResumeIndex(std::size_t chainWords) {
    const std::string user = Engine::Store::Preferences::Instance().GetString("CurrentUsername");
    return ResumeTurnIndex(StoredTurn(user, Stage(), Level(), Sound()), chainWords);
}

int GlobalData::LevelsInStage(int stage) {
    // The range check keeps the index inside the array: stage 3 reads position 2 and gives 20.
    if (stage < 1 || stage > NumStages()) return 0;
    return allLevelsInStage[static_cast<std::size_t>(stage - 1)];
}

bool GlobalData::inSuperProject() { return S().inSuperProject; }
const std::string& GlobalData::superProjectString() { return S().superProjectString; }

bool GlobalData::CheckInSuperProject() { return inHubOverride ? *inHubOverride : Detail::LinkedIntoHub(); }
std::string GlobalData::GetSuperProjectString(bool value) { return value ? "Submodules/QDL_SM/" : ""; }

void GlobalData::OverrideInHubForTests(std::optional<bool> inHub) {
    inHubOverride = inHub;
    // The hub flag and the path prefix are cached in the settings, so they must be dropped for the
    // new answer to show.
    Stored().reset();
}
void GlobalData::Reset() { Stored().reset(); }

}  // namespace Quendle::SoundManipulation
