/*
 * Lays out three screens by adding objects to a scene and handing the script components pointers
 * to the parts they work on. The main script of each screen sits on an object outside the canvas,
 * while pictures, labels and buttons go under it. Creation order matters because later siblings
 * are drawn over earlier ones, so backgrounds come first and overlapping parts last. Button
 * presses reach the scripts through bound member functions, and the labels and full-screen
 * backgrounds are kept out of raycasts so that they take no presses.
 */
#include "_PROJECT/scenes/RewardScenes.h"

#include "_PROJECT/LevelScores.h"
#include "_PROJECT/RewardScene.h"
#include "_PROJECT/StickerBook.h"
#include "_PROJECT/UpdateLocalScores.h"
#include "_PROJECT/scenes/SceneAssets.h"
#include "_PROJECT/scenes/SceneParts.h"
#include "engine/core/Animator.h"
#include "engine/core/Text.h"
#include "engine/ui/Bind.h"
#include "engine/ui/Build.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollRect.h"

namespace Quendle::Container {

using namespace Engine;
namespace Colours = SceneParts::Colours;

namespace {

constexpr Vector2 kScreen{1920, 1080};
constexpr double kRevealSeconds = 1;

// The reveal of each reward button: the background is off while it plays.
std::shared_ptr<const AnimatorController> RevealController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "RewardReveal";
    controller->states.emplace_back("Hidden", 1, true);
    // The three reward buttons share this controller, so it holds one reveal state per button
    // number. The events name their operations by string, and the strings must match what
    // RewardEvents registers. One fires at 0 and the other at the state's full length, so the
    // background comes back as the reveal ends.
    for (int n = 1; n <= 3; ++n)
        controller->states.emplace_back(Format("RevealReward{0}", n), kRevealSeconds, false,
                                        std::vector<AnimationEvent>{{0, "DisableBackground"}, {kRevealSeconds, "EnableBackground"}});
    return controller;
}

Ui::Text& Label(GameObject& parent, std::string name, std::string text, Vector2 position, Vector2 size, float fontSize) {
    return Ui::AddText(parent, std::move(name), std::move(text),
                       {.rect = {.position = position, .size = size}, .fontSize = fontSize, .color = Colours::Ink, .raycastTarget = false});
}

}  // namespace

void BuildRewardScene(Scene& scene) {
    // The reveal states refer to operations by name, so the names are registered before any
    // animator gets the controller.
    RewardEvents::RegisterOperations();
    auto& canvas = scene.CreateObject("Canvas");
    Ui::AddCanvas(canvas);
    auto& rewards = scene.CreateObject("RewardScene");
    auto& script = rewards.AddComponent<RewardSceneScript>();
    auto& upkeep = rewards.AddComponent<UpdateLocalScores>();
    // Both arrays are filled in stage order, which puts a stage at index stage - 1: stage 4 is at
    // index 3.
    for (int stage = 1; stage <= 4; ++stage) {
        upkeep.levelSetInfoArray.push_back(LevelModelAssets::LevelSet(stage));
        upkeep.levelScoreInfoArray.push_back(LevelModelAssets::LevelScores(stage));
    }
    script.updateLocalScores = &upkeep;

    // The background on a canvas of its own, which the reveal animations switch off and on.
    auto& background = Ui::AddRect(canvas, "BackgroundPanel", {.position = {}, .size = kScreen});
    // The picture and title are children of this canvas and go off with it, while the reward
    // container is its sibling and stays visible.
    auto& backgroundCanvas = background.AddComponent<Ui::Canvas>();
    Ui::AddImage(background, "Background", {.rect = {.position = {}, .size = kScreen}, .color = {0.99f, 0.93f, 0.75f, 1}, .raycastTarget = false});
    Label(background, "Title", "Well done! Pick a sticker", {0, 380}, {1400, 140}, 64);

    auto& container = Ui::AddRect(canvas, "RewardContainer", {.position = {0, -20}, .size = {1500, 420}});
    // At zero alpha the group hides all three buttons at once, whatever their own state.
    script.rewardContainer = &Ui::AddCanvasGroup(container, 0, false);
    const auto controller = RevealController();
    const auto star = SceneSprite(kStarPicture);
    for (int n = 1; n <= 3; ++n) {
        // The centres fall at -460, 0 and 460. With buttons 340 wide that leaves gaps of 120, and
        // the outer edges at 630 stay inside the container's half width of 750.
        auto& button = Ui::AddButton(container, Format("Reward{0}", n),
                                     {.rect = {.position = {-460.0f + 460.0f * static_cast<float>(n - 1), 0}, .size = {340, 340}}});
        button.image()->preserveAspect = true;
        // The button, image and star lists grow together, so index n - 1 means the same reward in
        // each of them.
        script.rewardButtons.emplace_back(button);
        script.rewardImages.emplace_back(button.image());
        auto& mark = Ui::AddImage(button, "Earned",
                                  {.rect = {.position = {120, 120}, .size = {80, 80}}, .sprite = star,
                                   .color = Colours::Star, .raycastTarget = false});
        script.rewardStars.emplace_back(&Ui::AddCanvasGroup(mark.gameObject(), 0));
        GameObject& o = button.gameObject();
        o.AddComponent<Animator>().SetRuntimeAnimatorController(controller);
        o.AddComponent<AnimationControler>();
        o.AddComponent<RevealMotion>();
        // Each button has its own RewardEvents, but all three switch the same background canvas.
        o.AddComponent<RewardEvents>().backgroundPanel = &backgroundCanvas;
        // The click operations take no argument, so the reward's number is carried by the choice
        // of member function.
        void (RewardSceneScript::*pick)() = n == 1 ? &RewardSceneScript::Reward1Clicked
                                            : n == 2 ? &RewardSceneScript::Reward2Clicked
                                                     : &RewardSceneScript::Reward3Clicked;
        Ui::Bind(button.onClick, script, pick);
    }
    auto& home = SceneParts::AddBoundButton(canvas, "HomeButton", {0, -400}, {300, 110}, "Home", script, &RewardSceneScript::OnHomeClicked);
    script.HomeButton = &Ui::AddCanvasGroup(home.gameObject(), 0, false);

    // The sticker book in the corner, and the picked sticker's copy that flies into it.
    auto& book = Ui::AddImage(canvas, "StickerBookIcon", {.rect = {.position = {780, -380}, .size = {220, 220}},
                                                         .sprite = SceneSprite(kStickerBookPicture), .raycastTarget = false});
    book.preserveAspect = true;
    // Created last on the canvas so that it flies over the buttons and the book. Its 340 by 340
    // matches a reward button, so the copy can start at the size of the original.
    auto& flyer = Ui::AddImage(canvas, "FlyingSticker", {.rect = {.position = {}, .size = {340, 340}}, .raycastTarget = false});
    flyer.preserveAspect = true;
    flyer.gameObject().SetActive(false);
    auto& flight = rewards.AddComponent<StickerFlight>();
    flight.flyer = flyer;
    flight.book = book.gameObject();
    script.stickerFlight = flight;
}

void BuildGameEndScreen(Scene& scene) {
    auto& canvas = scene.CreateObject("Canvas");
    Ui::AddCanvas(canvas);
    Ui::AddImage(canvas, "Background", {.rect = {.position = {}, .size = kScreen}, .color = {0.85f, 0.93f, 0.99f, 1}, .raycastTarget = false});
    Label(canvas, "Title", "Well done!", {0, 400}, {1200, 140}, 72);
    auto& screen = scene.CreateObject("GameEndScreen").AddComponent<ReturnToGameSelect>();
    // Starts at 100 by 100 and without a sprite; the screen component gets the pointer to work on
    // it.
    screen.rewardImage = &Ui::AddImage(canvas, "RewardImage", {.rect = {.position = {0, 20}, .size = {100, 100}}, .raycastTarget = false});
    SceneParts::AddBoundButton(canvas, "ReturnButton", {0, -420}, {360, 120}, "Back to the games", screen, &ReturnToGameSelect::Return);
}

void BuildStickerBookScene(Scene& scene) {
    PopulateGrid::RegisterCellTemplate();
    auto& canvas = scene.CreateObject("Canvas");
    Ui::AddCanvas(canvas);
    Ui::AddImage(canvas, "Background", {.rect = {.position = {}, .size = kScreen}, .color = {0.93f, 0.90f, 0.99f, 1}, .raycastTarget = false});

    // The view and its grid; the title bar is drawn over it, so cells scrolled past the view's
    // top pass under the bar.
    auto& view = Ui::AddImage(canvas, "StickerScroll", {.rect = {.position = {0, -70}, .size = {1800, 900}}, .color = Colours::Panel});
    auto& scroll = view.gameObject().AddComponent<Ui::ScrollRect>();
    scroll.horizontal = false;
    view.gameObject().AddComponent<ScrollSensitivity>().scroll = &scroll;
    // With its pivot at the top centre and y at 450, half the view's height, the grid starts at
    // the view's top edge and grows downwards from height 0.
    auto& grid = Ui::AddRect(view, "StickerGrid", {.position = {0, 450}, .size = {1760, 0}, .pivot = {0.5f, 1}});
    scroll.content = &grid;
    auto& layout = grid.AddComponent<Ui::GridLayoutGroup>();
    // A row holds 22 stickers: 22 cells of 70 and 21 gaps of 8 take 1708 of the 1760 width, and a
    // 23rd would need 1786.
    layout.cellSize = {70, 70};
    layout.spacing = {8, 8};
    layout.padding = 20;
    layout.fitContentHeight = true;
    grid.AddComponent<GridManager>().layoutGroup = &layout;
    auto& populate = grid.AddComponent<PopulateGrid>();
    // The coloured and greyed atlases of a stage share the index stage - 1, so both lists must be
    // filled in the same order.
    for (int stage = 1; stage <= 4; ++stage) {
        populate.stickersColoredArray.push_back(SceneSpriteAtlas(Format("Assets/_PROJECT/Sprites/StickerBook/Colored/Stage{0}Atlas", stage)));
        populate.stickersGreyedArray.push_back(SceneSpriteAtlas(Format("Assets/_PROJECT/Sprites/StickerBook/Greyed/Stage{0}Atlas", stage)));
    }

    // The bar stays a raycast target, unlike the background, so a press on it does not reach a
    // cell scrolled beneath.
    Ui::AddImage(canvas, "TitleBar", {.rect = {.position = {0, 470}, .size = {1920, 140}}, .color = {0.80f, 0.74f, 0.95f, 1}});
    Label(canvas, "Title", "My stickers", {0, 470}, {900, 120}, 64);
    auto& book = scene.CreateObject("StickerBook").AddComponent<StickerBook>();
    // Added after the bar, which would otherwise cover the button and take its presses.
    SceneParts::AddBoundButton(canvas, "HomeButton", {-820, 470}, {220, 110}, "Home", book, &StickerBook::OnHomeClicked);
}

}  // namespace Quendle::Container
