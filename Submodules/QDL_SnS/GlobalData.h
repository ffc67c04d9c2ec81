// Sounds and Symbols' module settings and play context: the current stage, level and chosen
// sound, the bubble-field settings, the star thresholds, the levels per stage, whether the
// game runs inside the hub and the asset prefix that follows from it. Static for the process.
#pragma once
#include <array>
#include <optional>
#include <string>

namespace Quendle::SoundsAndSymbols {

namespace Detail {
// Fixed when the program is linked: InHub.cpp (hub build) or Standalone.cpp (the game alone).
bool LinkedInHub();
}  // namespace Detail

class GlobalData {
public:
    static inline bool displayDebugText = false;
    static inline bool vibrateOnIncorrectBubble = true;
    static inline bool includePause = true;
    static constexpr std::array<float, 3> scoreThresholds{0.4f, 0.6f, 0.8f};
    static constexpr std::array<int, 4> allLevelsInStage{11, 14, 20, 23};
    static inline float bubbleTimer = 2.0f;
    static inline int maxBubbles = 33;
    static inline int maxBubblesBeforeAnswer = 2;
    static inline int numBubblesToSpawn = 1;
    static inline int numBubblesToStart = 6;
    static constexpr std::array<int, 4> rewardsInStage{4, 6, 3, 3};

    // The play context, taken from the signed-in user the first time any of it is used.
    static int& stage();
    static int& level();
    static std::optional<std::string>& sound();

    static bool inSuperProject();
    static const std::string& superProjectString();

    static int Stage() { return stage(); }
    static void SetStage(int value) { stage() = value; }
    static int Level() { return level(); }
    static void SetLevel(int value) { level() = value; }
    static const std::optional<std::string>& Sound() { return sound(); }
    static void SetSound(std::optional<std::string> value) { sound() = std::move(value); }
    static float BubbleTimer() { return bubbleTimer; }
    static void SetBubbleTimer(float value) { bubbleTimer = value; }
    static int MaxBubbles() { return maxBubbles; }
    static void SetMaxBubbles(int value) { maxBubbles = value; }
    static int MaxBubblesBeforeAnswer() { return maxBubblesBeforeAnswer; }
    static void SetMaxBubblesBeforeAnswer(int value) { maxBubblesBeforeAnswer = value; }
    static int NumBubblesToSpawn() { return numBubblesToSpawn; }
    static void SetNumBubblesToSpawn(int value) { numBubblesToSpawn = value; }
    static int NumBubblesToStart() { return numBubblesToStart; }
    static int NumStages() { return static_cast<int>(allLevelsInStage.size()); }

    // The user's stage, level and chosen sound; -1, -1 and none when there is no user.
    static int getStage();
    static int getLevel();
    static std::optional<std::string> getSound();
    // allLevelsInStage[stage - 1]; 0 outside 1..4.
    static int LevelsInStage(int stage);
    static int RewardsInStage(int stage);

    static bool CheckInSuperProject();
    static std::string GetSuperProjectString(bool value);
    // "Assets/" + prefix + "Addressable_Resources/" + rest.
    static std::string AssetKey(const std::string& rest);

    // Tests: run as if linked in (true) or out of (false) the hub; Reset returns every field
    // to its first-use value.
    static void OverrideInSuperProject(std::optional<bool> value);
    static void ResetForTests();
};

}  // namespace Quendle::SoundsAndSymbols
