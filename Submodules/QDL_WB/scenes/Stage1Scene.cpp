// The word scene: the word's picture with the level driver, the clap-bar holder, the word
// progress bar, Zov, the home and help buttons, the tutorial canvas, and the score keeper.
#include "Submodules/QDL_MM/shared/Guide.h"
#include "Submodules/QDL_WB/ClapBarContainerScript.h"
#include "Submodules/QDL_WB/LowMemoryTrigger.h"
#include "Submodules/QDL_WB/ProgressBar.h"
#include "Submodules/QDL_WB/SaveScoreScript.h"
#include "Submodules/QDL_WB/SceneScript.h"
#include "Submodules/QDL_WB/ScoringScript.h"
#include "Submodules/QDL_WB/WordAssets.h"
#include "Submodules/QDL_WB/WordImageScript.h"
#include "Submodules/QDL_WB/scenes/SceneLook.h"
#include "Submodules/QDL_WB/scenes/WordBuilderScenes.h"
#include "_PROJECT/scenes/SceneAssets.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Animator.h"
#include "engine/core/Scene.h"
#include "engine/media/AudioSource.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Bind.h"

namespace Quendle::WordBuilder {

using namespace Engine;

namespace {
// Builds the holder and, inside it, the bar, wires the bar's parts into the ProgressBar component
// and returns the container, through which the caller reaches the holder's object. The children
// are placed relative to the bar's centre, so moving the holder moves them all.
ProgressBarContainer& BuildProgressBar(GameObject& canvas) {
    auto& holder = Ui::AddRect(canvas, "ProgressBarContainer", {.position = {0, 470}, .size = {760, 70}});
    auto& container = holder.AddComponent<ProgressBarContainer>();
    auto& barObject = Ui::AddRect(holder, "ProgressBar", {.position = {}, .size = {760, 70}});
    auto& bar = barObject.AddComponent<ProgressBar>();
    Ui::AddImage(barObject, "ProgressBarBack", {.rect = {.position = {-40, 0}, .size = {600, 36}}, .color = Look::Paper, .raycastTarget = false});
    // The start cap covers x -340 to -330, flush with the left end of the 600 wide back (-340 to
    // 260). The fill's left edge is pinned at -330, so cap and fill join without a gap; at its
    // full 580 the fill ends at 250, 10 short of the back's end.
    bar.progressBarStart = &Ui::AddImage(barObject, "ProgressBarStart", {.rect = {.position = {-335, 0}, .size = {10, 36}}, .color = Look::Leaf, .raycastTarget = false}).gameObject();
    // The fill grows from its left end.
    bar.progressBarFull = &Ui::AddImage(barObject, "ProgressBarFull", {.rect = {.position = {-330, 0}, .size = {580, 36}, .pivot = {0, 0.5f}}, .color = Look::Leaf, .raycastTarget = false}).gameObject();
    // Both stars take the same place, x 290 to 350, clear of the back's end at 260, so showing one
    // instead of the other shifts nothing.
    bar.emptyStar = &Ui::AddImage(barObject, "EmptyStar", {.rect = {.position = {320, 0}, .size = {60, 60}}, .color = Look::Stone, .raycastTarget = false}).gameObject();
    bar.fullStar = &Ui::AddImage(barObject, "FullStar", {.rect = {.position = {320, 0}, .size = {60, 60}}, .color = Look::Sun, .raycastTarget = false}).gameObject();
    bar.text = Ui::AddText(barObject, "Text", "", {.rect = {.position = {-40, -44}, .size = {300, 40}}, .fontSize = 28,
                                                    .alignment = Ui::TextAlignment::MiddleCenter, .color = Look::Ink, .raycastTarget = false});
    container.progressBar = bar;
    return container;
}
}  // namespace

// Builds the scene from the canvas down and hands the driver its references as the objects come
// into being. The driver's settings are complete only after the tutorial clips are added. Its zov,
// zovAudio, zovAnim and scoring fields are not assigned here.
void BuildStage1Scene(Scene& scene) {
    auto& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    auto& canvas = camera.CreateChild("Canvas");
    canvas.SetTag("Canvas");
    Ui::AddCanvas(canvas);
    auto& canvasGroup = Ui::AddCanvasGroup(canvas);

    auto& background = Ui::AddImage(canvas, "BackgroundPanel", {.rect = {.position = {}, .size = {1920, 1080}}, .color = Look::Sky, .raycastTarget = false});

    auto& picture = Ui::AddButton(canvas, "WordImage", {.rect = {.position = {-700, 250}, .size = {320, 320}}});
    picture.image()->color = Look::Paper;
    picture.image()->SetEnabled(false);  // shown once the word's picture has loaded
    // The driver sits on the picture button's own object and is added early, because the steps
    // below keep filling its fields.
    auto& driver = picture.gameObject().AddComponent<WordImageScript>();
    driver.imageBtn = picture;
    Ui::Bind(picture.onClick, driver, &WordImageScript::OnImageClick);

    auto& bars = Ui::AddRect(canvas, "ClapBarContainer", {.position = {0, -300}, .size = {1200, 260}});
    bars.AddComponent<ClapBarContainerScript>();

    auto& progress = BuildProgressBar(canvas);
    driver.progressBarContainer = &progress.gameObject();

    auto& home = Look::LabelledButton(canvas, "HomeButton", {870, 470}, {110, 90}, "Home", Look::Sea, 28);
    // The driver and SceneScript both hold this button, but its click is bound to SceneScript
    // alone, further down.
    auto& help = Look::LabelledButton(canvas, "HelpButton", {740, 470}, {110, 90}, "?", Look::Sun, 48);
    driver.tutorialBtn = help;

    auto& loading = Ui::AddImage(canvas, "LoadingIndicator", {.rect = {.position = {0, 0}, .size = {80, 80}}, .color = Look::Sea, .raycastTarget = false});
    // Starts switched off; the driver keeps the object itself, so it can switch it on later.
    loading.gameObject().SetActive(false);
    driver.loading = &loading.gameObject();

    auto& zovBottom = Ui::AddImage(canvas, "ZovBottom", {.rect = {.position = {-820, -420}, .size = {220, 60}}, .color = Look::Leaf, .raycastTarget = false});
    // Zov: her resting picture, her voice, her animator (idling until an activity gives it its
    // own controller) and the figure's step with her voice.
    auto& zov = Ui::AddImage(zovBottom, "ZovBottomImage", {.rect = {.position = {0, 110}, .size = {160, 200}}, .raycastTarget = false});
    // The sprite is fetched while the scene is being built. The list of idle frames must not be
    // empty, since front() needs a first element.
    zov.SetSprite(Assets::Store::Instance().SpriteNow(Shared::GuideFrames("idle").front()));
    zov.preserveAspect = true;
    auto& zovVoice = zov.gameObject().AddComponent<Media::AudioSource>();
    auto& zovAnimator = zov.gameObject().AddComponent<Animator>();
    zovAnimator.SetRuntimeAnimatorController(ZovController("zovAnim"));
    auto& zovFigure = zov.gameObject().AddComponent<Shared::GuideVoice>();
    zovFigure.voice = zovVoice;
    zovFigure.animator = zovAnimator;
    // The game canvas and the tutorial each have their own group, so the driver can fade one
    // without the other.
    driver.canvas = canvasGroup;

    // The tutorial: above everything, invisible until a video plays.
    auto& tutorialRoot = scene.CreateObject("TutorialCanvas");
    Ui::AddCanvas(tutorialRoot, {.sortingOrder = 10});
    auto& tutorialGroup = Ui::AddCanvasGroup(tutorialRoot, 0);
    auto& panel = Ui::AddImage(tutorialRoot, "TutorialPanel", {.rect = {.position = {}, .size = {1920, 1080}}, .color = {0, 0, 0, 1}});
    // The player is a child of the panel, so it is inactive as long as the panel is switched off.
    auto& video = panel.gameObject().CreateChild("TutorialVideo");
    auto& player = video.AddComponent<Media::VideoPlayer>();
    panel.gameObject().SetActive(false);
    // The skip button hangs on the tutorial's root, not on the panel, so switching the panel does
    // not switch the button; the driver holds its object separately.
    auto& skip = Look::LabelledButton(tutorialRoot, "SkipButton", {820, -460}, {200, 90}, "Skip", Look::Sun);
    Ui::Bind(skip.onClick, driver, &WordImageScript::SkipOnClick);
    driver.skipBtn = skip;
    driver.skip = &skip.gameObject();
    driver.tutorialPanel = &panel.gameObject();
    driver.tutorialVid = player;
    driver.tutorialCanvas = tutorialGroup;
    // Each stage adds exactly one entry, in order, whatever the lookup returns: stage 3 lands at
    // index 2. Leaving a stage out would shift the clips of all later stages.
    for (int stage = 1; stage <= 4; ++stage) driver.tutorialClips.push_back(Container::SceneVideoClip(StageTutorialKey(stage)));

    auto& frame = scene.CreateObject("SceneScript").AddComponent<SceneScript>();
    frame.home = home;
    frame.tutorial = help;
    // This is the same holder object the driver received, so a change made through either
    // reference shows in both.
    frame.progressBarContainer = &progress.gameObject();
    frame.zovBottom = &zovBottom.gameObject();
    frame.backgroundPanel = background;
    frame.wordImage = picture.image();
    Ui::Bind(home.onClick, frame, &SceneScript::HomeOnClick);
    Ui::Bind(help.onClick, frame, &SceneScript::HelpOnClick);

    auto& keeper = scene.CreateObject("ScoringScript");
    // The two scoring components share one object, which stands outside the canvas.
    keeper.AddComponent<ScoringScript>();
    keeper.AddComponent<SaveScoreScript>();
    scene.CreateObject("LowMemoryTrigger").AddComponent<LowMemoryTrigger>();
}

}  // namespace Quendle::WordBuilder
