// The module's settings and context: the stage, level, chosen sound and turn being played,
// the levels per stage, the star thresholds, and whether the module runs inside the hub with
// the asset prefix that follows from it. Static: initialised on first use from the hub's
// signed-in user, kept for the whole process (not reset between levels).
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace Quendle::SoundManipulation {

class GlobalData {
public:
    GlobalData() = delete;

    static constexpr std::array<int, 4> allLevelsInStage{11, 14, 20, 23};
    // Star thresholds of the game percent, compared in single precision with "at least".
    static constexpr std::array<float, 3> scoreThresholds{0.4f, 0.6f, 0.8f};

    static int Stage();
    static void SetStage(int stage);
    static int Level();
    static void SetLevel(int level);
    // The chosen stage-2 sound of the level; empty when there is none.
    static const std::string& Sound();
    static void SetSound(std::string sound);
    // Index of the current turn's start word in the level's chain (the resume index); -1 at first.
    static int Question();
    static void SetQuestion(int question);

    // The turn to start the current level from: the signed-in learner's stored turn of the
    // stage, level (and, in stage 2, sound) when it names a turn of a chain of `chainWords`
    // words, else 0 (a stored index outside the chain is logged and ignored).
    static int StoredResumeIndex(std::size_t chainWords);
    // The turn a learner has stored for a level (and sound): her own resume key; without one,
    // the device-wide key of earlier versions when her own attempt record shows that the place
    // stored there is hers (the record holds exactly that many turns). None when neither holds.
    static std::optional<int> StoredTurn(const std::string& user, int stage, int level, const std::string& sound);

    static int NumStages() { return static_cast<int>(allLevelsInStage.size()); }
    // The levels of a stage (1 to 4); 0 for any other stage.
    static int LevelsInStage(int stage);

    static bool inSuperProject();
    // "Submodules/QDL_SM/" inside the hub, else empty: the {0} of this game's asset paths.
    static const std::string& superProjectString();
    // Whether the hub is part of this program, fixed when the program is linked (InHub.cpp
    // in the hub's build, Standalone.cpp in the game's own); tests may override it.
    static bool CheckInSuperProject();
    static std::string GetSuperProjectString(bool value);

    // Tests: force the in-hub answer (none: back to the linked one) and forget all state, so
    // the next use initialises again.
    static void OverrideInHubForTests(std::optional<bool> inHub);
    static void Reset();
};

namespace Detail {
// Defined by exactly one of InHub.cpp and Standalone.cpp.
bool LinkedIntoHub();
}  // namespace Detail

}  // namespace Quendle::SoundManipulation
