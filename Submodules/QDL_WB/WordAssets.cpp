/*
 * Builds the asset keys of the word scene and loads what they name: pictures, videos and sound
 * clips. Every load is asynchronous, so results arrive in a completion callback or after a wait,
 * and the target is looked up through its Ref only then. A load that fails goes to WarnMissing,
 * which writes one warning per key until ForgetMissingWarnings empties the shared set. The rest
 * finds Zov, waits on her channel or cuts it short, and fits objects to narrow screens.
 */
#include "Submodules/QDL_WB/WordAssets.h"

#include <set>

#include "Submodules/QDL_MM/shared/Guide.h"
#include "Submodules/QDL_WB/GlobalData.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"

namespace Quendle::WordBuilder {

std::string PrefabKey(const std::string& name) { return GlobalData::AssetKey("Prefabs/" + name); }

std::string ZovLineKey(const std::string& line) { return ZovLineKey(line, line); }

std::string NextWordLine() {
    static const char* const lines[] = {"zov_reaction_are you ready for_", "zov_reaction_now lets build_",
                                        "zov_reaction_the next word is_", "zov_reaction_now lets spell_"};
    // The draw runs from 1 to 4 with both ends included, so taking 1 off gives the indexes 0 to 3
    // of the table. A line added to the table needs the upper bound raised with it.
    return lines[Engine::Runtime::Current().random().RangeInclusive(1, 4) - 1];
}

std::string ZovLineKey(const std::string& folder, const std::string& file) {
    return GlobalData::AssetKey("Animations/" + folder + "/" + file + ".wav");
}

std::string JingleKey(const std::string& type, int phase) {
    // The phase counts only for a success: "success" with phase 4 gives correct_4.wav, while any
    // other type gives the same incorrect.wav in every phase.
    if (type == "success") return GlobalData::AssetKey(Engine::Format("QDLSprites/Sound Effects/correct_{0}.wav", phase));
    return GlobalData::AssetKey("QDLSprites/Sound Effects/incorrect.wav");
}

std::string BackgroundKey(int stage, int level) {
    return Engine::Format(
        "Assets/Submodules/QDL_WB/Resources_moved/QDLSprites/WordBuildingPictures/Stage{0}/wordbuilding_bg_{1}.jpg", stage,
        level);
}

std::string StageTutorialKey(int stage) {
    // Stage 1 opens with the counting tutorial, stage 2 with clapping; stages 3 and 4 share one.
    static const char* const clips[] = {"wordbuilding_tutorial1", "wordbuilding_tutorial2", "wordbuilding_tutorial4",
                                        "wordbuilding_tutorial4"};
    // A stage outside 1 to 4 falls back to the first clip instead of reading past the table; stage
    // 3 becomes index 2.
    int index = stage >= 1 && stage <= 4 ? stage - 1 : 0;
    return std::string("Assets/Submodules/QDL_WB/Resources_moved/Videos/") + clips[index] + ".mp4";
}

// Compares half the visible width in world units with the divisor. With a camera half-height of 5
// and divisor 7.5, a 1024 x 768 screen gives 5 x 1024 / 768 / 7.5, about 0.89, and 1920 x 1080
// gives about 1.19. A zero divisor or a screen without height yields 1, which means no shrinking
// and avoids the division by zero.
float ShrinkFactor(float divisor) {
    const auto& device = Engine::Runtime::Current().device();
    if (device.screenHeight <= 0 || divisor == 0) return 1;
    return device.cameraOrthographicSize * static_cast<float>(device.screenWidth) / static_cast<float>(device.screenHeight) / divisor;
}

void SetTakesPresses(Engine::Ui::Button* button, bool takes) {
    if (!button) return;
    button->interactable = takes;
    // Only the alpha changes, so the button keeps its tint; a button without an image just stops
    // or starts taking presses.
    if (auto* image = button->image()) image->color.a = takes ? 1.0f : kOffAlpha;
}

void ApplyShrink(Engine::GameObject& object, float divisor) {
    // Factors of 1 and more are held at 1, so wide screens do not enlarge the object. The scale is
    // set outright, not multiplied, so a repeated call does not shrink it further.
    float f = ShrinkFactor(divisor);
    object.transform().SetLocalScale(f < 1 ? Engine::Vector3{f, f, 1} : Engine::Vector3{1, 1, 1});
}

std::shared_ptr<const Engine::AnimatorController> ZovController(const std::string& name) {
    Engine::AnimatorController controller;
    controller.name = name;
    controller.states = {{"Idle", 1, true}, {"Talk", 1, true}};
    controller.defaultState = "Idle";
    return Shared::WithGuideFrames(std::move(controller));
}

void FindZov(Engine::Ref<Engine::GameObject>& zov, Engine::Ref<Engine::Media::AudioSource>& audio,
             Engine::Ref<Engine::Animator>& animator) {
    zov = Engine::GameObject::Find("ZovBottomImage");
    // Both Refs are cleared first, so that none from an earlier search survives when Zov is not
    // found.
    audio.Reset();
    animator.Reset();
    if (auto* z = zov.Get()) {
        audio = z->GetComponent<Engine::Media::AudioSource>();
        animator = z->GetComponent<Engine::Animator>();
    }
}

Engine::While WhileSpeaking(Engine::Ref<Engine::Media::AudioSource> channel) {
    // The channel is captured by value and looked up at each check; a source that has gone counts
    // as silent and ends the wait.
    return Engine::While([channel] {
        auto* c = channel.Get();
        return c && c->isPlaying();
    });
}

bool HushZov(Engine::Ref<Engine::Media::AudioSource> channel, Engine::Ref<Engine::Animator> animator) {
    auto* c = channel.Get();
    // A silent channel returns here before the animator is touched, so its current state is left
    // as it is.
    if (!c || !c->isPlaying()) return false;
    if (auto* anim = animator.Get()) anim->Play("Idle");
    c->Stop();
    return true;
}

namespace {
// The set lives inside a function, so it is built at first use and shared by all callers in this
// file.
std::set<std::string>& Warned() {
    static std::set<std::string> keys;
    return keys;
}
}  // namespace

void WarnMissing(const std::string& key, const std::string& what) {
    // insert reports true only for a key not yet in the set. The description is not part of the
    // key, so one asset asked for under two descriptions is reported once.
    if (Warned().insert(key).second) Engine::Log::Warning("Missing " + what + " \"" + key + "\": going on without it");
}

void ForgetMissingWarnings() { Warned().clear(); }

void LoadPictureInto(Engine::Ref<Engine::Ui::Image> image, const std::string& key, const std::string& what) {
    auto load = Engine::Assets::Store::Instance().LoadSprite(key);
    // The callback holds the load weakly, since a strong pointer stored in the load's own callback
    // could keep the load alive through itself. A load that is already gone is treated as missing.
    std::weak_ptr<Engine::Assets::Load<Engine::Assets::Sprite>> weak = load;
    load->OnCompleted([weak, image, key, what] {
        auto done = weak.lock();
        if (!done || !done->Succeeded()) WarnMissing(key, what);
        else if (auto* i = image.Get()) i->SetSprite(done->Result());
    });
}

// The arguments are taken by value because the routine goes on after its caller has returned, when
// references could dangle.
Engine::Routine ShowPicture(Engine::Ref<Engine::Ui::Image> image, std::string key, std::string what) {
    auto load = Engine::Assets::Store::Instance().LoadSprite(key);
    auto loaded = Engine::Completion(load);
    co_await loaded;
    if (!load->Succeeded()) WarnMissing(key, what);
    else if (auto* i = image.Get()) i->SetSprite(load->Result());
}

void LoadVideoThen(const std::string& key, std::function<void(std::shared_ptr<const Engine::Assets::VideoClip>)> then) {
    auto load = Engine::Assets::Store::Instance().LoadVideo(key);
    std::weak_ptr<Engine::Assets::Load<Engine::Assets::VideoClip>> weak = load;
    // The receiver is called on both paths, with nullptr after a failure, so a caller waiting for
    // the video can still go on.
    load->OnCompleted([weak, key, then] {
        auto done = weak.lock();
        if (!done || !done->Succeeded()) {
            WarnMissing(key, "tutorial video");
            then(nullptr);
            return;
        }
        then(done->Result());
    });
}

Engine::Routine PlayClip(Engine::Ref<Engine::Media::AudioSource> channel, std::string key, std::string what) {
    if (!channel) co_return;
    auto load = Engine::Assets::Store::Instance().LoadAudio(key);
    auto loaded = Engine::Completion(load);  // named: see Routine.h on temporary awaiters
    co_await loaded;
    // The source is looked up again because it may have been destroyed while the clip was loading.
    auto* source = channel.Get();
    if (!source) co_return;
    if (!load->Succeeded() || !load->Result()) {
        WarnMissing(key, what);
        co_return;
    }
    source->SetClip(load->Result());
    source->Play();
    // The wait follows the clip's length, not the channel: stopping the channel early, as HushZov
    // does, does not end this routine sooner.
    co_await Engine::Seconds(load->Result()->length);
}

}  // namespace Quendle::WordBuilder
