/*
 * Builds the play scene in code as a tree of objects and hands the parts to MainSceneScript, whose
 * methods answer the clicks. BuildSMMainScene creates that script early, because buttons are bound
 * to it and its fields are filled as the parts appear. The play sits on one canvas with a group of
 * its own, and the tutorial film on a second canvas sorted above it. Order counts twice: a
 * component must exist before something is bound to it, and later siblings are drawn over earlier
 * ones.
 */
#include "Submodules/QDL_MM/shared/Guide.h"
#include "Submodules/QDL_SM/MainSceneScript.h"
#include "Submodules/QDL_SM/ProgressBar.h"
#include "Submodules/QDL_SM/SaveScoreScript.h"
#include "Submodules/QDL_SM/scenes/SMScenes.h"
#include "_PROJECT/scenes/SceneAssets.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Bind.h"
#include "engine/ui/Build.h"

namespace Quendle::SoundManipulation {

using namespace Engine;

namespace {

constexpr Color kSky{0.80f, 0.92f, 0.98f, 1};
constexpr Color kGold{0.98f, 0.76f, 0.15f, 1};
constexpr Color kGrey{0.70f, 0.72f, 0.75f, 1};

// Her states, each drawn in its pose; "talk" is the figure's own, played while she speaks a
// line no state was played for.
std::shared_ptr<const AnimatorController> GuideController() {
    // The names "idle" and "talk" are repeated as restState and talkState of the GuideVoice in
    // BuildSMMainScene, so a state renamed here must be renamed there too.
    AnimatorController controller;
    controller.name = "Zov";
    controller.states = {{"idle", 1, true}, {"talk", 1, true}};
    for (const char* state : {"instruction_change", "instruction_mumble", "instruction_to", "mistake_1", "mistake_2", "mistake_3"})
        controller.states.push_back({state, 1, false});
    controller.defaultState = "idle";
    return Shared::WithGuideFrames(std::move(controller));
}

// Two components on nested objects: the container reaches the bar through progressBar, and the bar
// reaches its pictures through the references filled in below.
ProgressBarContainer& BuildProgressBar(GameObject& canvas) {
    auto& containerObject = Ui::AddRect(canvas, "ProgressBarContainer", {.position = {0, 470}, .size = {900, 90}});
    auto& container = containerObject.AddComponent<ProgressBarContainer>();
    auto& barObject = Ui::AddRect(containerObject, "ProgressBar", {.position = {}, .size = {900, 90}});
    auto& bar = barObject.AddComponent<ProgressBar>();
    Ui::AddImage(barObject, "ProgressBarBack", {.rect = {.position = {-20, 10}, .size = {760, 28}}, .color = kGrey, .raycastTarget = false});
    bar._ProgressBarStart = Ui::AddImage(barObject, "ProgressBarStart",
                                         {.rect = {.position = {-410, 10}, .size = {28, 28}}, .color = kGold, .raycastTarget = false})
                                .gameObject();
    // The pivot at the left edge keeps that end in place when the width or the horizontal scale
    // changes, so the gold grows to the right. From x -400 with a width of 760 it ends at 360,
    // exactly over the grey back, which is centred on -20 and so also runs from -400 to 360.
    bar._ProgressBarFull = Ui::AddImage(barObject, "ProgressBarFull",
                                        {.rect = {.position = {-400, 10}, .size = {760, 28}, .pivot = {0, 0.5f}}, .color = kGold,
                                         .raycastTarget = false})
                               .gameObject();
    bar._EmptyStar = Ui::AddText(barObject, "EmptyStar", "\u2605",
                                 {.rect = {.position = {410, 10}, .size = {90, 90}}, .fontSize = 72, .color = kGrey, .raycastTarget = false})
                         .gameObject();
    // Same place, size and glyph as the grey star, so showing one in place of the other looks like
    // a change of colour. Move or resize both together.
    bar._FullStar = Ui::AddText(barObject, "FullStar", "\u2605",
                                {.rect = {.position = {410, 10}, .size = {90, 90}}, .fontSize = 72, .color = kGold, .raycastTarget = false})
                        .gameObject();
    bar._Text = Ui::AddText(barObject, "Text", "0 of 0",
                            {.rect = {.position = {-20, -28}, .size = {300, 40}}, .fontSize = 28, .raycastTarget = false})
                    .gameObject();
    container.progressBar = bar;
    return container;
}

// A button whose label reads from across the room.
Ui::Button& AddBigButton(Ui::Parent parent, std::string name, Ui::ButtonOptions options) {
    auto& button = Ui::AddButton(parent, std::move(name), options);
    // The label is looked up after the button is built, and a button without one is left as it is.
    if (auto* label = button.GetComponentInChildren<Ui::Text>()) label->fontSize = 44;
    return button;
}

}  // namespace

void BuildSMMainScene(Scene& scene) {
    auto& canvas = scene.CreateObject("Canvas");
    Ui::AddCanvas(canvas);
    // The group covers what hangs under this canvas. The film's canvas is created as an object of
    // the scene, not as a child, so changes to this group do not reach it.
    auto& play = Ui::AddCanvasGroup(canvas);
    auto& background = Ui::AddImage(canvas, "Background", {.rect = {.position = {}, .size = {1920, 1080}}, .color = kSky, .raycastTarget = false});

    // Made before the buttons, since Ui::Bind needs the script they call.
    auto& main = scene.CreateObject("MainSceneScript").AddComponent<MainSceneScript>();
    scene.CreateObject("ScoreKeeper").AddComponent<SaveScoreScript>();
    main.canvas = play;
    main.background = background;

    auto& home = AddBigButton(canvas, "HomeButton", {.rect = {.position = {-830, 470}, .size = {200, 100}}, .label = "Home"});
    auto& tutorial = AddBigButton(canvas, "TutorialButton", {.rect = {.position = {830, 470}, .size = {200, 100}}, .label = "Help"});
    auto& reset = AddBigButton(canvas, "ResetButton", {.rect = {.position = {720, -80}, .size = {200, 100}}, .label = "Reset"});
    main.home = home;
    main.tutorial = tutorial;
    main.reset = reset;
    Ui::Bind(home.onClick, main, &MainSceneScript::HomeOnClick);
    Ui::Bind(tutorial.onClick, main, &MainSceneScript::TutorialOnClick);

    BuildProgressBar(canvas);

    // The guide: her picture with its animator; her voice on an object of its own, so that
    // hiding her during the tutorial film does not cut a line short.
    auto& guide = Ui::AddImage(canvas, "Zov", {.rect = {.position = {-780, -300}, .size = {240, 300}}, .raycastTarget = false});
    // Gives the picture a first frame before any animation has run. The call to front() needs at
    // least one "idle" frame.
    guide.SetSprite(Assets::Store::Instance().SpriteNow(Shared::GuideFrames("idle").front()));
    guide.preserveAspect = true;
    auto& animator = guide.gameObject().AddComponent<Animator>();
    animator.SetRuntimeAnimatorController(GuideController());
    main.zov = animator;
    auto& voice = scene.CreateObject("ZovAudio").AddComponent<Media::AudioSource>();
    main.zovAudio = voice;
    // Ties the voice to the figure: it holds both the audio source and the animator, so those two
    // must be made first.
    auto& figure = guide.gameObject().AddComponent<Shared::GuideVoice>();
    figure.voice = voice;
    figure.animator = animator;
    figure.restState = "idle";
    figure.talkState = "talk";

    auto& loading = Ui::AddImage(canvas, "Loading", {.rect = {.position = {}, .size = {80, 80}}, .color = kGold, .raycastTarget = false});
    main.loading = loading.gameObject();

    // The tutorial film, over the play.
    auto& film = scene.CreateObject("TutorialCanvas");
    // Order 10 puts the film above the play and also above a ticker, whose own canvas sorts at 1.
    Ui::AddCanvas(film, {.sortingOrder = 10});
    main.tutorialCanvas = Ui::AddCanvasGroup(film, 0);
    auto& panel = Ui::AddImage(film, "TutorialPanel", {.rect = {.position = {}, .size = {1920, 1080}}, .color = {0.1f, 0.1f, 0.2f, 1}});
    // The subtitle on a dark strip along the top, clear of the film's own pictures and title.
    auto& strip = Ui::AddImage(panel, "SubtitleStrip", {.rect = {.position = {0, 470}, .size = {1920, 140}}, .color = {0, 0, 0, 0.6f},
                                                        .raycastTarget = false});
    // The strip is centred on y 470 and 140 high, so it spans 400 to 540, up to the top edge of
    // the 1080-high panel. The title is its child and moves with it.
    Ui::AddText(strip, "Title", "Swipe a reel up or down to change one sound, then press Check.",
                {.rect = {.position = {0, 0}, .size = {1700, 120}}, .fontSize = 48, .color = {1, 1, 1, 1}, .raycastTarget = false});
    // Switched off only after its children are in place; the strip and the title are hidden and
    // shown with it.
    panel.gameObject().SetActive(false);
    main.tutorialPanel = panel.gameObject();
    auto& video = Ui::AddRect(film, "TutorialVideo").AddComponent<Media::VideoPlayer>();
    video.SetClip(Container::SceneVideoClip(kTutorialFilmKey));
    main.tutorialVid = video;
    // Added after the video, so it is drawn over the film. It spans y -490 to -390, at the far end
    // from the subtitle. It starts inactive, yet its click is already bound, so whoever shows it
    // has nothing more to connect.
    auto& skip = AddBigButton(film, "SkipButton", {.rect = {.position = {780, -440}, .size = {240, 100}}, .label = "Skip"});
    skip.gameObject().SetActive(false);
    main.skip = skip;
    Ui::Bind(skip.onClick, main, &MainSceneScript::SkipOnClick);
}

}  // namespace Quendle::SoundManipulation
