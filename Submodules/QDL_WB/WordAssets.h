// Word Builder's asset keys, the shrink factors of narrow screens, Zov's built-in animation
// controllers, and the one way the word scene plays a clip on Zov's channel and reports a
// missing asset (once per asset and word).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/assets/AssetStore.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Quendle::WordBuilder {

// "Assets/" + prefix + "Resources_moved/Prefabs/" + name.
std::string PrefabKey(const std::string& name);
// One of Zov's lines: ".../Animations/{line}/{line}.wav".
std::string ZovLineKey(const std::string& line);
// A line given as folder and file: ".../Animations/{folder}/{file}.wav".
std::string ZovLineKey(const std::string& folder, const std::string& file);
// One of Zov's four lines that bring in a new word, drawn at random.
std::string NextWordLine();
// The feedback jingles: "correct_{phase}.wav" for "success", "incorrect.wav" otherwise.
std::string JingleKey(const std::string& type, int phase);
// The level's background, always under the module folder.
std::string BackgroundKey(int stage, int level);
// The stage's tutorial clip of the help button.
std::string StageTutorialKey(int stage);

// camera half-height x screen width / screen height / divisor (the main camera's half-height
// that the device state holds).
float ShrinkFactor(float divisor);
// Scale (f, f, 1) when the factor is below 1, else (1, 1, 1); the position is kept.
void ApplyShrink(Engine::GameObject& object, float divisor);

// An activity button takes presses or not, and looks it: a button that is off is drawn faded.
void SetTakesPresses(Engine::Ui::Button* button, bool takes);
inline constexpr float kOffAlpha = 0.45f;

// Zov's animation controllers ("zovAnim_claps", "zovAnim_sounds", "zovAnim_codes"): built in,
// with the states "Idle" and "Talk".
std::shared_ptr<const Engine::AnimatorController> ZovController(const std::string& name);

// Zov ("ZovBottomImage"), her audio source and her animator (none of them when she is not there).
void FindZov(Engine::Ref<Engine::GameObject>& zov, Engine::Ref<Engine::Media::AudioSource>& audio,
             Engine::Ref<Engine::Animator>& animator);
// A wait that lasts while Zov's channel plays.
Engine::While WhileSpeaking(Engine::Ref<Engine::Media::AudioSource> channel);
// Cuts Zov short when she is speaking: back to "Idle", her channel stopped. Whether she was.
bool HushZov(Engine::Ref<Engine::Media::AudioSource> channel, Engine::Ref<Engine::Animator> animator);

// Warns that the asset is missing and goes on without it, once per key and word scene.
void WarnMissing(const std::string& key, const std::string& what);
void ForgetMissingWarnings();

// Puts the picture on the image once it has loaded; a missing one leaves the image as it is,
// with a warning.
void LoadPictureInto(Engine::Ref<Engine::Ui::Image> image, const std::string& key, const std::string& what);
// The same as a routine that ends when the picture is there (or missing).
Engine::Routine ShowPicture(Engine::Ref<Engine::Ui::Image> image, std::string key, std::string what);
// Loads a video clip and hands it on; none when it is missing, with a warning.
void LoadVideoThen(const std::string& key, std::function<void(std::shared_ptr<const Engine::Assets::VideoClip>)> then);

// Loads the clip and plays it on the channel, ending when it has played (scaled time); a clip
// that does not load is skipped with a warning. Ends at once without a channel.
// The game's routines are named before they are awaited whenever their arguments are
// temporaries (`auto call = PlayClip(...); co_await call;`): g++ 12 frees a temporary of a
// co_await expression twice.
Engine::Routine PlayClip(Engine::Ref<Engine::Media::AudioSource> channel, std::string key, std::string what);

}  // namespace Quendle::WordBuilder
