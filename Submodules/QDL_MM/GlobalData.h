// The module's context: the activity (1 or 2, chosen in the hub's game menu), the stage, level
// and chosen sound, the stored question number that lets a level resume, and whether the
// module runs inside the hub with the document prefix that follows from it. Static: set up on
// first use and kept for the whole process.
//
// The properties (Stage, Level, Sound, Activity, Question) read the signed-in user and the
// preferences afresh at every call; the fields (stage, level, ...) are what the scene start
// wrote, and name the stored question number that getQuestion reads.
#pragma once
#include <optional>
#include <string>

namespace Quendle::MegaMatch {

class GlobalData {
public:
    GlobalData() = delete;

    // Fields.
    static int activity();
    static int stage();
    static int level();
    static const std::string& sound();
    static int question();
    static bool inSuperProject();
    // "Submodules/QDL_MM/" inside the hub, else empty: the {0} of the document addresses.
    static const std::string& superProjectString();

    // Properties: read afresh, write the field.
    static int Stage();  // the user's Stage
    static void SetStage(int stage);
    static int Level();  // the user's CurrentLevel
    static void SetLevel(int level);
    static std::string Sound();  // the user's ChosenSound
    static void SetSound(std::string sound);
    static int Activity();  // the preference "MegaMatchActivity"
    static void SetActivity(int activity);
    static int Question();  // getQuestion()
    // Sets the field and stores the number under the key of the current (property) stage,
    // level, sound and activity, saving the preferences at once.
    static void SetQuestion(int question);

    static int getStage();                  // the user's Stage; -1 without a user
    static int getLevel();                  // the user's CurrentLevel; -1 without a user
    static std::optional<std::string> getSound();  // the user's ChosenSound; none without a user
    // The stored question number for the fields' stage, level, sound and activity; 1 when none
    // is stored.
    static int getQuestion();

    // Whether the hub is part of this program, fixed when the program is linked (InHub.cpp
    // in the hub's build, Standalone.cpp otherwise); tests may override it.
    static bool CheckInSuperProject();
    static std::string GetSuperProjectString(bool value);

    static void OverrideInHubForTests(std::optional<bool> inHub);
    static void Reset();  // tests: the next use sets up again
};

namespace Detail {
// Defined by exactly one of InHub.cpp and Standalone.cpp.
bool LinkedIntoHub();
}  // namespace Detail

}  // namespace Quendle::MegaMatch
