/*
 * Builds the asset and preference keys of the scene from plain values, without loading anything or
 * keeping state. The same arguments give the same text, so a key written once can be found again
 * later.
 */
#include "Submodules/QDL_MM/SceneKeys.h"

#include "engine/core/Text.h"

namespace Quendle::MegaMatch {

std::string BackgroundKey(int stage, int activity) {
    // Stage 3 with activity 2 gives "wordmatch_bg3_2.jpg"; stage 2 gives "wordmatch_bg2.jpg" for
    // any activity.
    std::string activityPart = stage == 3 ? "_" + std::to_string(activity) : std::string();
    return Engine::Format("Assets/Submodules/QDL_MM/Sprites/Backgrounds/wordmatch_bg{0}{1}.jpg", stage, activityPart);
}

std::string FrameKey(bool isImage, int slot) {
    if (isImage) return Engine::Format("Assets/Submodules/QDL_MM/Sprites/wordmatch-image{0}.png", slot);
    return "Assets/Submodules/QDL_MM/Sprites/shape_text_rectangular.png";
}

std::string InstructionKey(int activity, int stage, std::string_view levelInstruction) {
    if (activity == 1) return stage == 1 ? kSelectTheCorrectAnswer : kReadTheSentence;
    if (activity == 2) {
        if (stage == 1) return kReadTheSentence;
        if (stage == 2) return kSelectTheCorrectAnswer;
        return std::string(levelInstruction);
    }
    // Activities other than 1 and 2 end up here, whatever the stage.
    return kSelectTheCorrectAnswer;
}

// The view compares the characters, not the addresses, so a key built at run time matches too.
bool InstructionKeepsAnswersOn(std::string_view key) { return key == kSelectTheCorrectAnswer; }

std::string ReactionKey(int n) { return Engine::Format("mistake/zov_reaction_mistake_{0}", n); }

std::string_view CelebrationName(int position) {
    static constexpr std::string_view kNames[] = {"Bounce", "Explosion", "LtR", "TtB"};
    // A position outside 0 to 3 falls back to "Bounce" instead of reading past the table.
    return position >= 0 && position < 4 ? kNames[position] : kNames[0];
}

std::string CelebrationKey(int stage, std::string_view name, int n) {
    return Engine::Format("Stage{0}_{1}_{2}", stage, name, n);
}

std::string DocumentKey(std::string_view prefix, int stage, int activity, bool scoring) {
    return Engine::Format("Assets/{0}JSONFiles/stage{1}_act{2}{3}.json", prefix, stage, activity,
                          scoring ? "_scoring" : "");
}

std::string PlayedKey(std::string_view user, int stage, int level, std::string_view sound, int activity) {
    // Stage 2 marks each sound separately: user "ann", level 3, sound "sh", activity 1 give
    // "ann.PlayedS2L3SshMM_1". Other stages ignore the sound.
    if (stage == 2) return Engine::Format("{0}.PlayedS{1}L{2}S{3}MM_{4}", user, stage, level, sound, activity);
    return Engine::Format("{0}.PlayedS{1}L{2}MM_{3}", user, stage, level, activity);
}

}  // namespace Quendle::MegaMatch
