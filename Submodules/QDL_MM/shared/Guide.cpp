/*
 * Maps state names to poses and poses to picture keys, and swaps a figure between rest and talk as
 * its voice starts and stops. AddGuideFigure ties this together: it builds a two-state controller,
 * passes it through WithGuideFrames, which asks GuidePose and then GuideFrames for each state, and
 * gives the animator and the caller's voice to a GuideVoice. From then on GuideVoice::Update
 * compares the voice with what it saw last time and acts on a change.
 */
#include "Submodules/QDL_MM/shared/Guide.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/AssetStore.h"
#include "engine/ui/Build.h"
#include "engine/ui/Image.h"

namespace Quendle::Shared {

namespace {
constexpr const char* kFolder = "Assets/_PROJECT/Sprites/Zov/";
constexpr int kFramesPerPose = 4;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
}  // namespace

std::vector<std::string> GuideFrames(const std::string& pose) {
    static const char* const poses[] = {"idle", "talk", "explain", "sorry", "pleased", "clap"};
    const bool known = std::find(std::begin(poses), std::end(poses), pose) != std::end(poses);
    const std::string name = known ? pose : "idle";
    std::vector<std::string> keys;
    // "talk" gives zov_talk_1.png to zov_talk_4.png under kFolder. The parentheses make a
    // std::string first, since two C strings cannot be added.
    for (int n = 1; n <= kFramesPerPose; ++n) keys.push_back(kFolder + ("zov_" + name + "_") + std::to_string(n) + ".png");
    return keys;
}

std::string GuidePose(const std::string& stateName) {
    std::string name = stateName;
    // The prefixes below are lower case, so "Talk" must be lowered to match. The unsigned char
    // keeps tolower defined for bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (StartsWith(name, "talk")) return "talk";
    if (StartsWith(name, "instruction")) return "explain";
    if (StartsWith(name, "mistake")) return "sorry";
    if (StartsWith(name, "clap")) return "clap";
    for (const char* glad : {"correct", "success", "pleased", "celebrate"})
        if (StartsWith(name, glad)) return "pleased";
    return "idle";
}

std::shared_ptr<const Engine::AnimatorController> WithGuideFrames(Engine::AnimatorController controller) {
    for (auto& state : controller.states) {
        const std::string pose = GuidePose(state.name);
        state.frames = GuideFrames(pose);
        // She blinks slowly at rest and moves her mouth briskly while she speaks.
        state.framesPerSecond = pose == "idle" ? 2.5 : 7;
    }
    return std::make_shared<const Engine::AnimatorController>(std::move(controller));
}

void GuideVoice::Update() {
    auto* a = animator.Get();
    auto* v = voice.Get();
    if (!a || !v) return;
    const bool now = v->isPlaying();
    // Only the moment the voice starts counts, and only from rest, so a state the scene chose for
    // this line is not replaced.
    if (now && !speaking_ && a->currentStateName() == restState) a->Play(talkState);
    // The check against restState avoids starting the rest state again when the figure is already
    // there.
    if (!now && speaking_ && a->currentStateName() != restState) a->Play(restState);
    speaking_ = now;
}

Engine::Animator& AddGuideFigure(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                                 Engine::Vector2 size, Engine::Media::AudioSource& voice) {
    auto& image = Engine::Ui::AddImage(parent, name, {.rect = {.position = position, .size = size}, .raycastTarget = false});
    image.SetSprite(Engine::Assets::Store::Instance().SpriteNow(GuideFrames("idle").front()));
    image.preserveAspect = true;
    auto& animator = image.gameObject().AddComponent<Engine::Animator>();
    Engine::AnimatorController controller;
    controller.name = "Zov";
    controller.states = {{"Idle", 1, true}, {"Talk", 1, true}};
    controller.defaultState = "Idle";
    animator.SetRuntimeAnimatorController(WithGuideFrames(std::move(controller)));
    auto& figure = image.gameObject().AddComponent<GuideVoice>();
    figure.voice = voice;
    figure.animator = animator;
    return animator;
}

}  // namespace Quendle::Shared
