#include "Submodules/QDL_HW/HandwritingScript.h"
#include "Submodules/QDL_HW/scenes/HWScenes.h"
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Bind.h"
#include "engine/ui/Build.h"
#include "engine/ui/LayoutGroup.h"

namespace Quendle::HandWriting {

using namespace Engine;

namespace {
constexpr float kCanvasWidth = 1280;
constexpr float kCanvasHeight = 720;

// A spoken prompt the scene holds: there from the scene's first frame, its length from its
// WAV header or a side file "{file}.length". A missing one is none, with a warning.
std::shared_ptr<const Assets::AudioClip> SceneClip(const std::string& key) {
    auto& store = Assets::Store::Instance();
    auto bytes = store.LoadTextNow(key);
    if (!bytes) {
        Log::Warning("No clip found for key " + key);
        return nullptr;
    }
    double length = Assets::WavLength(bytes->text);
    if (auto side = store.LoadTextNow(key + ".length"))
        if (double seconds = Assets::ClipLengthText(side->text); seconds > 0) length = seconds;
    return std::make_shared<Assets::AudioClip>(Assets::AudioClip{key, length});
}
}  // namespace

void BuildMainScene(Scene& scene) {
    // Laid out on a 1280 x 720 canvas scaled to fit the screen, so the letters are large on
    // any screen; the markers' drags undo the same scale.
    auto& canvasObject = scene.CreateObject("Canvas");
    const auto& device = Runtime::Current().device();
    Ui::AddCanvas(canvasObject, {.scaleFactor = std::max(0.1f, std::min(static_cast<float>(device.screenWidth) / kCanvasWidth,
                                                                       static_cast<float>(device.screenHeight) / kCanvasHeight))});
    Ui::AddImage(canvasObject, "Background", {.rect = {.position = {}, .size = {kCanvasWidth, kCanvasHeight}}, .raycastTarget = false});
    // The three copies of a letter, side by side across the middle of the screen.
    auto& container = Ui::AddRect(canvasObject, "LetterContainer", {.position = {0, -20}, .size = {1200, 360}});
    container.AddComponent<Ui::HorizontalLayoutGroup>().spacing = 60;
    auto& home = Ui::AddButton(canvasObject, "HomeButton", {.rect = {.position = {-550, 300}, .size = {140, 80}}, .label = "Home"});

    auto& manager = scene.CreateObject("HandwritingManager");
    auto& audio = manager.AddComponent<Media::AudioSource>();
    auto& script = manager.AddComponent<HandwritingScript>();
    script.container = &container;
    script.audioPlayer = &audio;
    script.timeToWrite = SceneClip(kTimeToWriteKey);
    script.letsPracticeAgain = SceneClip(kLetsPracticeAgainKey);
    Ui::Bind(home.onClick, script, &HandwritingScript::OnHomeClick);
}

}  // namespace Quendle::HandWriting
