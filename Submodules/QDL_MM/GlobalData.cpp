/*
 * Keeps the module's context in one lazily filled set of fields and stores the question number a
 * level resumes from. The first access to a field fills them all from the user, the preferences
 * and the hub check. Later setters change the fields, while the property getters go on reading
 * their sources. Question numbers are stored under a key built from user name, stage, level, sound
 * and activity.
 */
#include "Submodules/QDL_MM/GlobalData.h"

#include "Submodules/QDL_MM/ScoreRules.h"
#include "_PROJECT/User.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/Preferences.h"

namespace Quendle::MegaMatch {

namespace {

std::optional<bool> inHubOverride;

struct Fields {
    int activity = 0;
    bool inSuperProject = false;
    std::string superProjectString;
    int stage = 0;
    int level = 0;
    std::string sound;
    int question = 0;
};

// An empty optional means not set up yet. References handed out by sound() and
// superProjectString() point into it and end when it is reset.
std::optional<Fields>& Stored() {
    static std::optional<Fields> fields;
    return fields;
}

Engine::Store::Preferences& Preferences() { return Engine::Store::Preferences::Instance(); }

// The user, when one can be had (a running engine); none otherwise.
const Container::User* TheUser() {
    if (!Engine::Runtime::CurrentOrNull()) return nullptr;
    return &Container::User::Instance();
}

Fields& F() {
    auto& stored = Stored();
    if (!stored) {
        // The fields must exist before they are filled: getQuestion, called last below, looks here
        // first and would otherwise call F() again without end. It builds its key from stage,
        // level, sound and activity, so those have to be set before it.
        stored.emplace();
        Fields& f = *stored;
        f.activity = Preferences().GetInt("MegaMatchActivity", 0);
        f.inSuperProject = GlobalData::CheckInSuperProject();
        f.superProjectString = GlobalData::GetSuperProjectString(GlobalData::CheckInSuperProject());
        f.stage = GlobalData::getStage();
        f.level = GlobalData::getLevel();
        f.sound = GlobalData::getSound().value_or("");
        f.question = GlobalData::getQuestion();
    }
    return *stored;
}

}  // namespace

int GlobalData::activity() { return F().activity; }
int GlobalData::stage() { return F().stage; }
int GlobalData::level() { return F().level; }
const std::string& GlobalData::sound() { return F().sound; }
int GlobalData::question() { return F().question; }
bool GlobalData::inSuperProject() { return F().inSuperProject; }
const std::string& GlobalData::superProjectString() { return F().superProjectString; }

int GlobalData::Stage() { return getStage(); }
void GlobalData::SetStage(int stage) { F().stage = stage; }
int GlobalData::Level() { return getLevel(); }
void GlobalData::SetLevel(int level) { F().level = level; }
std::string GlobalData::Sound() { return getSound().value_or(""); }
void GlobalData::SetSound(std::string sound) { F().sound = std::move(sound); }
int GlobalData::Activity() { return Preferences().GetInt("MegaMatchActivity", 0); }
void GlobalData::SetActivity(int activity) { F().activity = activity; }
int GlobalData::Question() { return getQuestion(); }

void GlobalData::SetQuestion(int question) {
    F().question = question;
    // The key uses the property values, while getQuestion uses the fields. If the level field is 3
    // and the user's CurrentLevel is 2, the number is stored for level 2 but looked up for level
    // 3.
    const std::string key = QuestionKey(Preferences().GetString("CurrentUsername"), Stage(), Level(), Sound(), Activity());
    Preferences().SetInt(key, question);
    // A failed save is only logged, and the field keeps the new number.
    if (auto saved = Preferences().Save(); !saved)
        Engine::Log::Warning("The preferences could not be saved: " + saved.Error());
}

int GlobalData::getStage() {
    const auto* user = TheUser();
    return user ? user->Stage : -1;
}
int GlobalData::getLevel() {
    const auto* user = TheUser();
    return user ? user->CurrentLevel : -1;
}
std::optional<std::string> GlobalData::getSound() {
    const auto* user = TheUser();
    if (!user) return std::nullopt;
    return user->ChosenSound;
}

int GlobalData::getQuestion() {
    // Also read while the fields are being set up (for `question`), from the values set so far.
    const Fields& f = Stored() ? *Stored() : F();
    const std::string key = QuestionKey(Preferences().GetString("CurrentUsername"), f.stage, f.level, f.sound, f.activity);
    // Without a stored number the level starts at question 1. The default of 0 below is not what a
    // missing key returns.
    if (!Preferences().HasKey(key)) return 1;
    return Preferences().GetInt(key, 0);
}

// The test is whether an override is set, not what it holds, so an override of false still wins
// over the linked answer.
bool GlobalData::CheckInSuperProject() { return inHubOverride ? *inHubOverride : Detail::LinkedIntoHub(); }
std::string GlobalData::GetSuperProjectString(bool value) { return value ? "Submodules/QDL_MM/" : ""; }

void GlobalData::OverrideInHubForTests(std::optional<bool> inHub) {
    inHubOverride = inHub;
    // The hub flag and the prefix are worked out once during set-up, so the fields must be dropped
    // for the new override to show in them.
    Stored().reset();
}
// Drops only the fields; an override set for tests stays in force.
void GlobalData::Reset() { Stored().reset(); }

}  // namespace Quendle::MegaMatch
