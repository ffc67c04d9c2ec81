/*
 * Builds the play scene in code: the walled bubble field, the tube, the buttons, the two dialogs
 * and the tutorial on a second canvas. The builder makes the objects first, keeps references to
 * them, and at the end hands them to one MainSceneScript on the main canvas, which runs the game.
 * Positions are measured from the centre of the parent, so a child of a panel or of the tube moves
 * with it.
 */
#include "Submodules/QDL_MM/shared/Guide.h"
#include "Submodules/QDL_SnS/GlobalData.h"
#include "Submodules/QDL_SnS/GumballDisabler.h"
#include "Submodules/QDL_SnS/MainSceneScript.h"
#include "Submodules/QDL_SnS/SaveScoreScript.h"
#include "Submodules/QDL_SnS/scenes/SnSScenes.h"
#include "_PROJECT/scenes/SceneAssets.h"
#include "engine/media/AudioSource.h"
#include "engine/media/VideoPlayer.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Build.h"

namespace Quendle::SoundsAndSymbols {

using namespace Engine;

namespace {
// The field the bubbles rise in: bubbles start between x -210 and 210, at y -300 (timed) and
// 259 (the first row), and settle under its top.
constexpr float kFieldHalfWidth = 270;
constexpr float kFieldTop = 340;
// A timed bubble starting at y -300 is 80 above this floor, and one at x 210 is 60 from the side
// wall, which leaves room for its radius up to those distances.
constexpr float kFieldFloor = -380;
// The tube that collects a bubble per answered question, right of the field. Its rect has the
// picture's proportions (64 x 380), so the glass is drawn where its walls and floor are.
constexpr Vector2 kTubeAt{640, -40};
// Twice the picture's 64 x 380. Centred on kTubeAt it spans x 576 to 704 and y -420 to 340, so its
// top is level with kFieldTop and it stands clear of the field, which ends at x 270.
constexpr Vector2 kTubeSize{128, 760};

// Adds one straight collider as a named child. Both end points are relative to the parent, which
// is why the tube's edges are given from its half sizes and not from its place on the screen.
void Edge(GameObject& parent, const std::string& name, Vector2 a, Vector2 b) {
    auto& edge = parent.CreateChild(name).AddComponent<EdgeCollider2D>();
    edge.pointA = a;
    edge.pointB = b;
}

// The panels draw over the bubbles' letters, which draw over everything else of the field.
void OverLetters(GameObject& panel) {
    auto& canvas = panel.AddComponent<Ui::Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingLayerName = "BubbleText";
    canvas.sortingOrder = 5;
}

// Returns the object, not the button, because MainSceneScript's scene fields for buttons refer to
// game objects. The parent decides what the button is shown and hidden with.
GameObject& ButtonObject(Ui::Parent parent, const std::string& name, Vector2 at, Vector2 size, const std::string& label) {
    return Ui::AddButton(parent, name, {.rect = {.position = at, .size = size}, .label = label}).gameObject();
}
}  // namespace

// The folder part depends on GlobalData::superProjectString(), so the path is put together on each
// call.
std::string MainScenePath() { return "Assets/" + GlobalData::superProjectString() + "Scenes/SnSMainScene"; }

void BuildSnSMainScene(Scene& scene) {
    // Registered first because OverLetters names this layer for the dialogs further down.
    Ui::SortingLayers::Add("BubbleText");
    auto& canvasObject = scene.CreateObject("Canvas");
    Ui::AddCanvas(canvasObject);
    Ui::AddCanvasGroup(canvasObject);
    // Made here on the canvas object and passed to the guide figure at the end, so that the figure
    // is tied to this audio source.
    auto& zovVoice = canvasObject.AddComponent<Media::AudioSource>();

    auto& background = Ui::AddImage(canvasObject, "Background",
                                     {.rect = {.position = {}, .size = {1920, 1080}}, .color = {0.55f, 0.8f, 0.95f, 1},
                                      .raycastTarget = false});
    auto& walls = Ui::AddRect(canvasObject, "FieldWalls");
    // The four edges meet at shared corner points and close the box, so there is no gap for a
    // bubble to slip through.
    Edge(walls, "Left", {-kFieldHalfWidth, kFieldFloor}, {-kFieldHalfWidth, kFieldTop});
    Edge(walls, "Right", {kFieldHalfWidth, kFieldFloor}, {kFieldHalfWidth, kFieldTop});
    Edge(walls, "Top", {-kFieldHalfWidth, kFieldTop}, {kFieldHalfWidth, kFieldTop});
    Edge(walls, "Floor", {-kFieldHalfWidth, kFieldFloor}, {kFieldHalfWidth, kFieldFloor});

    auto& gumball = Ui::AddImage(canvasObject, "Gumball",
                                 {.rect = {.position = {-680, -250}, .size = {260, 380}},
                                  .sprite = Container::SceneSprite(GlobalData::AssetKey("Sprites/gumball.png")),
                                  .raycastTarget = false});
    auto& gumballDisabler = gumball.gameObject().AddComponent<GumballDisabler>();

    auto& tube = Ui::AddImage(canvasObject, "ProgressBar",
                              {.rect = {.position = kTubeAt, .size = kTubeSize},
                               .sprite = Container::SceneSprite(GlobalData::AssetKey("Sprites/tube.png")),
                               .color = {1, 1, 1, 1}, .raycastTarget = false});
    // The walls stand 4 units inside the picture's rim: inner is 128 / 2 - 4 = 60 and floor is
    // -760 / 2 + 4 = -376, which leaves a channel 120 wide.
    const float inner = kTubeSize.x / 2 - 4, floor = -kTubeSize.y / 2 + 4;
    // Only the sides and the floor get an edge; the top stays open so that bubbles can drop in.
    Edge(tube.gameObject(), "TubeLeft", {-inner, floor}, {-inner, kTubeSize.y / 2});
    Edge(tube.gameObject(), "TubeRight", {inner, floor}, {inner, kTubeSize.y / 2});
    Edge(tube.gameObject(), "TubeFloor", {-inner, floor}, {inner, floor});

    // Covers the whole screen, so it must not be a raycast target, or it could take presses meant
    // for the bubbles.
    auto& foreground = Ui::AddImage(canvasObject, "Foreground",
                                    {.rect = {.position = {}, .size = {1920, 1080}}, .raycastTarget = false});

    // The top row is centred at y 460 with a height of 100, so its lower edge at 410 stays above
    // the field's top at 340.
    auto& home = ButtonObject(canvasObject, "HomeButton", {-840, 460}, {160, 100}, "Home");
    auto& replay = ButtonObject(canvasObject, "ReplayButton", {-640, 460}, {200, 100}, "Hear again");
    auto& tutorial = ButtonObject(canvasObject, "TutorialButton", {640, 460}, {160, 100}, "Help");
    auto& pause = ButtonObject(canvasObject, "PauseButton", {840, 460}, {160, 100}, "Pause");

    // The panels are dialogs in the middle: the home button stays within reach.
    auto& pausePanel = Ui::AddImage(canvasObject, "PausePanel",
                                    {.rect = {.position = {}, .size = {800, 400}}, .color = {0.2f, 0.3f, 0.5f, 0.9f}}).gameObject();
    // The panel reaches from x -400 to 400 and y -200 to 200, well short of the Home button at x
    // -840.
    OverLetters(pausePanel);
    // Play and Start again are children of the panel, so hiding the panel hides them too.
    auto& play = ButtonObject(pausePanel, "PlayButton", {-160, 0}, {260, 140}, "Play");
    auto& restart = ButtonObject(pausePanel, "RestartButton", {160, 0}, {260, 140}, "Start again");
    auto& restartPanel = Ui::AddImage(canvasObject, "RestartPanel",
                                      {.rect = {.position = {}, .size = {800, 400}}, .color = {0.2f, 0.3f, 0.5f, 0.9f}}).gameObject();
    OverLetters(restartPanel);
    Ui::AddText(restartPanel, "Question", "Start this level again?",
                {.rect = {.position = {0, 130}, .size = {760, 100}}, .fontSize = 48, .color = {1, 1, 1, 1}, .raycastTarget = false});
    auto& restartConfirm = ButtonObject(restartPanel, "RestartConfirmButton", {-160, 0}, {260, 140}, "Yes");
    // No lies where Start again lies on the pause panel, and Yes where Play lies, so a second
    // press on the same spot meets No and does not confirm the restart.
    auto& restartCancel = ButtonObject(restartPanel, "RestartCancelButton", {160, 0}, {260, 140}, "No");

    auto& loading = Ui::AddImage(canvasObject, "Loading",
                                 {.rect = {.position = {}, .size = {120, 120}}, .color = {1, 1, 1, 1}, .raycastTarget = false});
    auto& debugText = Ui::AddText(canvasObject, "DebugText", "",
                                  {.rect = {.position = {0, -480}, .size = {1400, 100}}, .fontSize = 24, .raycastTarget = false});

    // The tutorial draws on a canvas of its own above the play canvas; its film covers the
    // screen and takes the presses that miss Skip.
    auto& tutorialCanvas = scene.CreateObject("TutorialCanvas");
    Ui::AddCanvas(tutorialCanvas, {.sortingOrder = 1});
    Ui::AddCanvasGroup(tutorialCanvas, 0);
    auto& tutorialPanel = Ui::AddImage(tutorialCanvas, "TutorialPanel",
                                       {.rect = {.position = {}, .size = {1920, 1080}}, .color = {0.1f, 0.1f, 0.2f, 1}}).gameObject();
    // Raised by 40, the film's lower edge is at y -320, which keeps it clear of the Skip button,
    // whose top is at -410.
    auto& tutorialVid = Ui::AddRect(tutorialPanel, "TutorialVid", {.position = {0, 40}, .size = {1280, 720}});
    tutorialVid.AddComponent<Media::VideoPlayer>().SetClip(
        Container::SceneVideoClip(GlobalData::AssetKey("Videos/sns_tutorial.mp4")));
    // Skip hangs on the tutorial canvas and not on the panel, so switching the panel off does not
    // switch Skip off.
    auto& skip = ButtonObject(tutorialCanvas, "SkipButton", {820, -460}, {200, 100}, "Skip");
    // Of the panels only this one is switched off here; the pause and restart panels leave this
    // function active.
    tutorialPanel.SetActive(false);

    scene.CreateObject("SaveScore").AddComponent<SaveScoreScript>();

    // Added last because it needs references to everything above. Only the scene fields are
    // filled: saveScore and the Button references such as homeBtn are not set here.
    auto& main = canvasObject.AddComponent<MainSceneScript>();
    main.home = &home;
    main.replay = &replay;
    main.tutorial = &tutorial;
    main.pause = &pause;
    main.play = &play;
    main.restart = &restart;
    main.restartConfirm = &restartConfirm;
    main.restartCancel = &restartCancel;
    main.skip = &skip;
    main.background = &background.gameObject();
    main.foreground = &foreground.gameObject();
    // The script gets the tube picture itself, the object that also carries the three tube edges.
    main.progressBar = &tube.gameObject();
    main.pausePanel = &pausePanel;
    main.restartPanel = &restartPanel;
    main.loading = &loading.gameObject();
    main.tutorialVid = &tutorialVid;
    main.tutorialPanel = &tutorialPanel;
    main.canvas = &canvasObject;
    main.tutorialCanvas = &tutorialCanvas;
    main.debugText = &debugText;
    main.disableGumball = &gumballDisabler;
    // Zov beside the field, talking while she asks for a sound.
    Shared::AddGuideFigure(canvasObject, "Zov", {840, -300}, {170, 212}, zovVoice);
}

}  // namespace Quendle::SoundsAndSymbols
