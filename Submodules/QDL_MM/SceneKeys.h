// The fixed asset keys and names of the Mega Match scene: its path, the backgrounds, the answer
// frames, the spoken instructions and mistake reactions, the end-of-level celebrations, the
// document addresses and the level's "played" preference.
#pragma once
#include <string>
#include <string_view>

namespace Quendle::MegaMatch {

inline constexpr const char* kMainScenePath = "Assets/Submodules/QDL_MM/Scenes/MMMainScene";
// The data asset holding the progress bar's count.
inline constexpr const char* kProgressBarAsset = "Assets/Submodules/QDL_MM/ScriptableObjects/ProgressBarSO";
inline constexpr const char* kSelectTheCorrectAnswer = "select_the_correct_answer";
inline constexpr const char* kReadTheSentence = "read_the_sentence_and_then_find_the_correct_picture";

// "Assets/Submodules/QDL_MM/Sprites/Backgrounds/wordmatch_bg{stage}{_activity in stage 3}.jpg"
std::string BackgroundKey(int stage, int activity);
// A picture answer's frame "Assets/Submodules/QDL_MM/Sprites/wordmatch-image{slot}.png", or the
// word answers' "Assets/Submodules/QDL_MM/Sprites/shape_text_rectangular.png".
std::string FrameKey(bool isImage, int slot);
// The spoken instruction of an activity and stage; in activity 2 of stages 3 and 4 the level's own.
std::string InstructionKey(int activity, int stage, std::string_view levelInstruction);
// Whether the answers stay on while that instruction loads (only "select_the_correct_answer").
bool InstructionKeepsAnswersOn(std::string_view key);
// The jingle of a right answer, the hub's (the same in every game).
inline constexpr const char* kRightAnswerJingle = "Assets/_PROJECT/Audio/right_answer.wav";
// "mistake/zov_reaction_mistake_{n}", n 1 to 3.
std::string ReactionKey(int n);
// The celebration names by position: "Bounce", "Explosion", "LtR", "TtB".
std::string_view CelebrationName(int position);
// "Stage{stage}_{name}_{n}".
std::string CelebrationKey(int stage, std::string_view name, int n);
// "Assets/{prefix}JSONFiles/stage{stage}_act{activity}.json", and with "_scoring" before ".json".
std::string DocumentKey(std::string_view prefix, int stage, int activity, bool scoring = false);
// "{user}.PlayedS{stage}L{level}MM_{activity}", in stage 2 "{user}.PlayedS2L{level}S{sound}MM_{activity}".
std::string PlayedKey(std::string_view user, int stage, int level, std::string_view sound, int activity);

}  // namespace Quendle::MegaMatch
