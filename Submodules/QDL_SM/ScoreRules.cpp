/*
 * Pure functions that turn a turn's mistakes into points, points into a fraction and stars, and a
 * level's identity into file names and preference keys. They share no state, and apart from one
 * logged warning their results are their only effect.
 */
#include "Submodules/QDL_SM/ScoreRules.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "framework/extensions/NumericExtensions.h"

namespace Quendle::SoundManipulation {

int TurnScore(int slotMistakes, int wrongCodes) {
    return TarnwickCore::Extensions::NumericExtensions::Clamp(2 - slotMistakes - wrongCodes, 0, 2);
}

float GamePercent(int scoreSum, std::size_t chainWords) {
    // Fewer than two words make no turn, and the guard keeps the unsigned divisor from being zero
    // or wrapping. Five words with a sum of 6 give 6 / 8 = 0.75.
    if (chainWords < 2) return 0;
    return static_cast<float>(scoreSum) / static_cast<float>(2 * chainWords - 2);
}

int StarsFor(float percent, std::span<const float> thresholds) {
    // Reaching no threshold still earns one star. The thresholds may come in any order, because
    // each is tested.
    int stars = 1;
    for (float threshold : thresholds)
        if (percent >= threshold) ++stars;
    return stars;
}

std::string DurationText(Engine::TimeSpan span) {
    return Engine::Format("{0:00}:{1:00}:{2:00}.{3:00}", span.Hours(), span.Minutes(), span.Seconds(),
                          span.Milliseconds() / 10);
}

std::string AttemptFileName(int stage, int level, std::string_view sound, std::string_view attemptDatetime) {
    std::string time(attemptDatetime);
    // Slashes and colons cannot stand in a Windows file name.
    time = Engine::ReplaceAll(std::move(time), "/", "-");
    time = Engine::ReplaceAll(std::move(time), " ", "_");
    time = Engine::ReplaceAll(std::move(time), ":", "-");
    std::string soundPart = stage == 2 ? "." + std::string(sound) : std::string();
    return Engine::Format("SoundManipulationScore_{0}.{1}{2}.{3}.json", stage, level, soundPart, time);
}

std::string AttemptTimeKey(std::string_view user, int stage, int level, std::string_view sound) {
    std::string soundPart = stage == 2 ? ".sound" + std::string(sound) : std::string();
    return Engine::Format("SMLevelScoreDateTime_user{0}.stage{1}.level{2}{3}", user, stage, level, soundPart);
}

std::string ResumeKey(std::string_view user, int stage, int level, std::string_view sound) {
    return std::string(user) + "." + SharedResumeKey(stage, level, sound);
}

std::string SharedResumeKey(int stage, int level, std::string_view sound) {
    if (stage == 2) return Engine::Format("CurrentQuestion_{0}.{1}.{2}", stage, level, sound);
    return Engine::Format("CurrentQuestion_{0}.{1}", stage, level);
}

int ResumeTurnIndex(std::optional<int> stored, std::size_t chainWords) {
    if (!stored) return 0;
    // Five words make four turns, so 0 to 3 are accepted and 4 falls back to 0; an empty chain
    // accepts no index.
    int turns = chainWords >= 2 ? static_cast<int>(chainWords) - 1 : 0;
    if (*stored >= 0 && *stored < turns) return *stored;
    Engine::Log::Warning(Engine::Format("The stored turn {0} is not a turn of this level's chain of {1} words; "
                                        "the level starts from its beginning",
                                        *stored, static_cast<int>(chainWords)));
    return 0;
}

}  // namespace Quendle::SoundManipulation
