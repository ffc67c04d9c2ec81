/*
 * Each builder assembles one scene in the same order: canvas first, then the component that runs
 * the screen, then the widgets, whose references are written into that component's fields and
 * whose presses are bound to its methods. Nothing here runs per frame; once a builder returns, the
 * components work with the references they were given. The game menu and the sound picker are
 * built from local tables, so a button's place, picture and number sit in one row. Those numbers
 * are the contract with the components: a press passes on just an integer, and star displays reach
 * the menu by field or by object name.
 */
#include "_PROJECT/scenes/MenuScenes.h"

#include "_PROJECT/GameLaunch.h"
#include "_PROJECT/GameSelect.h"
#include "_PROJECT/LevelBubble.h"
#include "_PROJECT/LogOut.h"
#include "_PROJECT/SoundSelect.h"
#include "_PROJECT/scenes/SceneAssets.h"
#include "_PROJECT/scenes/SceneParts.h"
#include "engine/core/Text.h"
#include "engine/ui/Bind.h"
#include "engine/ui/Build.h"

namespace Quendle::Container {

using namespace Engine;
namespace Colours = SceneParts::Colours;

namespace {

// Layout size that positions are written against, measured from the centre with y upwards. The
// Back button at (-820, 440), 220 by 110, therefore has its left edge at -930 and its top at 495,
// inside the half extents of 960 and 540.
constexpr Vector2 kScreen{1920, 1080};

// A click that calls the operation with a fixed number while the target lives.
template <typename T>
void BindWith(Ui::Button& button, T& target, void (T::*operation)(int), int value) {
    // The listener holds a Ref rather than the T&, and looks the target up at each press, so a
    // press after the target is gone does nothing instead of calling through a dangling reference.
    // The number is copied into the listener, which is why loop variables may be passed.
    Ref<T> ref(target);
    button.onClick.AddListener([ref, operation, value] {
        if (T* t = ref.Get()) (t->*operation)(value);
    });
}

// Text made here is not a raycast target, so a label lying on a button does not take the press
// meant for the button.
Ui::Text& Label(GameObject& parent, std::string name, std::string text, Vector2 position, Vector2 size, float fontSize) {
    return Ui::AddText(parent, std::move(name), std::move(text),
                       {.rect = {.position = position, .size = size}, .fontSize = fontSize, .color = Colours::Ink, .raycastTarget = false});
}

// The star and diamond pictures every game's display shares, read once per menu.
struct StarIcons {
    std::shared_ptr<const Assets::Sprite> star = SceneSprite(kStarPicture);
    std::shared_ptr<const Assets::Sprite> diamond = SceneSprite(LevelBubble::DiamondKey());
};

// One game's star display under its button: "{prefix}Star1".."{prefix}Star3" and "{prefix}Diamond".
std::array<Ref<Ui::CanvasGroup>, 4> AddStars(GameObject& button, const std::string& prefix, const StarIcons& icons) {
    // Index order is fixed as star 1, star 2, star 3, diamond. Assign relies on it, so the names
    // and the result must be reordered together.
    std::array<Ref<Ui::CanvasGroup>, 4> groups;
    const char* names[] = {"Star1", "Star2", "Star3", "Diamond"};
    for (int i = 0; i < 4; ++i) {
        // Centres fall at -105, -35, 35 and 105, which is symmetrical about the button; with
        // pictures 56 wide that leaves gaps of 14.
        const float x = -105.0f + 70.0f * static_cast<float>(i);
        auto& image = Ui::AddImage(button, prefix + names[i],
                                   {.rect = {.position = {x, -85}, .size = {56, 56}},
                                    .sprite = i == 3 ? icons.diamond : icons.star,
                                    .color = i == 3 ? Colours::White : Colours::Star, .raycastTarget = false});
        // The group starts at 0, so a star stays hidden until the menu raises it.
        groups[static_cast<std::size_t>(i)] = &Ui::AddCanvasGroup(image.gameObject(), 0);
    }
    return groups;
}

// The targets are references to the menu's own fields, so the assignments wire the menu directly.
// Pass them in the order AddStars fills: three stars, then the diamond.
void Assign(const std::array<Ref<Ui::CanvasGroup>, 4>& groups, GameSelect::Group& a, GameSelect::Group& b, GameSelect::Group& c,
            GameSelect::Group& d) {
    a = groups[0], b = groups[1], c = groups[2], d = groups[3];
}

// Stage 4 takes the default colour, as would a number outside 1 to 4.
Color MenuColour(int stage) {
    switch (stage) {
        case 1: return {0.80f, 0.92f, 0.75f, 1};
        case 2: return {0.97f, 0.85f, 0.88f, 1};
        case 3: return {0.95f, 0.88f, 0.70f, 1};
        default: return {0.80f, 0.88f, 0.97f, 1};
    }
}

}  // namespace

// The loader is made before the launcher that points to it, and the launcher before the menu does
// the same. Stage changes the background colour, whether Handwriting is built and where the Mega
// Match stars go.
void BuildGameSelectScene(Scene& scene, int stage) {
    auto& canvas = scene.CreateObject("Canvas");
    Ui::AddCanvas(canvas);
    auto& loader = scene.CreateObject(LoadingGameProgress::kObjectName).AddComponent<LoadingGameProgress>();
    auto& menuObject = scene.CreateObject("GameSelect");
    auto& menu = menuObject.AddComponent<GameSelect>();
    auto& launcher = menuObject.AddComponent<RunGame>();
    launcher.loadingGameProgress = &loader;
    menu.runGameScript = &launcher;
    menu.jsonMapLayout = SceneText(kGameSelectLayoutKey);

    Ui::AddImage(canvas, "Background", {.rect = {.position = {}, .size = kScreen}, .color = MenuColour(stage), .raycastTarget = false});
    menu.titleImage = &Ui::AddImage(canvas, "TitleImage", {.rect = {.position = {0, 420}, .size = {600, 100}}, .raycastTarget = false});

    // The code does two jobs: it is the number handed to OnGameSelect and the case that picks the
    // star display below. Changing it in a row means changing both.
    struct Game {
        const char* object;
        const char* label;
        int code;
        Vector2 at;
        const char* picture;  // tells the games apart without reading
    };
    // Columns are 480 apart for buttons 420 wide, and rows 330 apart for buttons 260 high, leaving
    // gaps of 60 and 70.
    const Game games[] = {
        {"WordBuilderButton", "Word Builder", 0, {-480, 130}, "game_wordbuilder"},
        {"SoundsAndSymbolsButton", "Sounds and Symbols", 1, {0, 130}, "game_soundsandsymbols"},
        {"SoundManipulationButton", "Sound Swap", 2, {480, 130}, "game_soundswap"},
        {"MegaMatchWordsButton", "Mega Match: words", 6, {-480, -200}, "game_megamatch_words"},
        {"MegaMatchSentencesButton", "Mega Match: sentences", 7, {0, -200}, "game_megamatch_sentences"},
        {"HandWritingButton", "Handwriting", 5, {480, -200}, "game_handwriting"},
    };
    // Made outside the loop so that the buttons share the two loaded sprites.
    const StarIcons icons;
    for (const auto& game : games) {
        // Skipping before anything is created leaves the last place in the lower row empty and the
        // menu's hw fields unassigned on stages 2 to 4.
        if (game.code == 5 && stage != 1) continue;  // Handwriting belongs to stage 1
        auto& button = Ui::AddButton(canvas, game.object, {.rect = {.position = game.at, .size = {420, 260}}});
        button.image()->color = Colours::Button;
        Ui::AddImage(button, "Picture", {.rect = {.position = {0, 62}, .size = {180, 120}},
                                         .sprite = SceneSprite(Format("Assets/_PROJECT/Sprites/gameSelect/{0}.png", game.picture)),
                                         .raycastTarget = false})
            .preserveAspect = true;
        Label(button.gameObject(), "Label", game.label, {0, -24}, {400, 56}, 38);
        BindWith(button, menu, &GameSelect::OnGameSelect, game.code);
        GameObject& o = button.gameObject();
        switch (game.code) {
            // The returned groups are dropped, so the object names "wbStar1" to "wbStar3" and
            // "wbDiamond" are the link to the menu; changing the prefix breaks it.
            case 0: AddStars(o, "wb", icons); break;  // found by name when the menu starts
            case 1: Assign(AddStars(o, "ss", icons), menu.ssStar1, menu.ssStar2, menu.ssStar3, menu.ssDiamond); break;
            case 2: Assign(AddStars(o, "swap", icons), menu.swapStar1, menu.swapStar2, menu.swapStar3, menu.swapDiamond); break;
            case 6:
                // Stage 2 has one Mega Match activity, whose stars the menu draws on the sentence
                // activity's display: on stage 2 that display sits on this, the button shown.
                if (stage == 2)
                    Assign(AddStars(o, "MegaSentences", icons), menu.MegaSentencesStar1, menu.MegaSentencesStar2, menu.MegaSentencesStar3,
                           menu.MegaSentencesDiamond);
                else
                    Assign(AddStars(o, "MegaWords", icons), menu.MegaWordsStar1, menu.MegaWordsStar2, menu.MegaWordsStar3, menu.MegaWordsDiamond);
                break;
            case 7:
                // On stage 2 the case for code 6 has already filled these fields. Assigning again
                // here would move the stars to this button and leave the other display
                // unreferenced.
                if (stage != 2)
                    Assign(AddStars(o, "MegaSentences", icons), menu.MegaSentencesStar1, menu.MegaSentencesStar2, menu.MegaSentencesStar3,
                           menu.MegaSentencesDiamond);
                // Set on every stage, stage 2 included, unlike the stars above.
                menu.megamatchSentences = &Ui::AddCanvasGroup(o);
                o.AddComponent<DisableAct2MM>();
                break;
            case 5: Assign(AddStars(o, "hw", icons), menu.hwStar1, menu.hwStar2, menu.hwStar3, menu.hwDiamond); break;
            default: break;
        }
    }
    SceneParts::AddBoundButton(canvas, "BackButton", {-820, 440}, {220, 110}, "Back", menu, &GameSelect::OnBackPressed);
    SceneParts::AddBoundButton(canvas, "ReaderButton", {520, -450}, {300, 100}, "Reader book", menu, &GameSelect::OnReaderPressed);
    SceneParts::AddBoundButton(canvas, "ReplayButton", {820, -450}, {260, 100}, "Replay intro", menu, &GameSelect::OnReplayPressed);

    SceneParts::AddErrorDialog(canvas, menu, &GameSelect::DismissErrorDialog);
}

void BuildSoundSelectScene(Scene& scene) {
    auto& canvas = scene.CreateObject("Canvas");
    Ui::AddCanvas(canvas);
    auto& picker = scene.CreateObject("SoundSelect").AddComponent<SoundSelect>();
    picker.JsonFile = SceneText(kSoundSelectMapKey);
    Ui::AddImage(canvas, "Background", {.rect = {.position = {}, .size = kScreen}, .color = MenuColour(2), .raycastTarget = false});
    Label(canvas, "Title", "Choose a sound", {0, 430}, {900, 120}, 64);

    // Holds pointers to the picker's fields, so one loop can fill four differently named sets. The
    // table is local; the picker keeps just what is written through the pointers.
    struct Layout {
        const char* name;
        Ref<Ui::CanvasGroup>* group;
        SoundSelect::Images* images;
        std::vector<Vector2> at;
        float size;
    };
    // The grid uses smaller buttons: 300 wide at centres 360 apart leaves gaps of 60, and its top
    // edge at 170 + 150 = 320 stays below the title, whose lower edge is at 370.
    Layout layouts[] = {
        {"OneRow", &picker.OneRow, &picker.OneRowImages, {{0, 0}}, 340},
        {"TwoRow", &picker.TwoRow, &picker.TwoRowImages, {{-260, 0}, {260, 0}}, 340},
        {"ThreeRow", &picker.ThreeRow, &picker.ThreeRowImages, {{-450, 0}, {0, 0}, {450, 0}}, 340},
        {"GridLayout", &picker.GridLayout, &picker.GridImages, {{-180, 170}, {180, 170}, {-180, -190}, {180, -190}}, 300},
    };
    for (auto& layout : layouts) {
        auto& object = Ui::AddRect(canvas, layout.name, {.position = {}, .size = kScreen});
        // Hidden layouts let the pointer through to the one in use.
        *layout.group = &Ui::AddCanvasGroup(object, 0, false, false);
        for (std::size_t i = 0; i < layout.at.size(); ++i) {
            auto& button = Ui::AddButton(object, Format("{0}Button{1}", layout.name, static_cast<int>(i) + 1),
                                         {.rect = {.position = layout.at[i], .size = {layout.size, layout.size}}});
            // Images are appended in button order, so an image's index equals the number its press
            // sends. Names count from 1 and presses from 0: "GridLayoutButton3", at (-180, -190),
            // is image 2 and calls OnSoundClick(2).
            layout.images->emplace_back(button.image());
            BindWith(button, picker, &SoundSelect::OnSoundClick, static_cast<int>(i));
        }
    }
    SceneParts::AddBoundButton(canvas, "BackButton", {-820, 440}, {220, 110}, "Back", picker, &SoundSelect::OnBackClicked);
    SceneParts::AddBoundButton(canvas, "ReplayButton", {820, -450}, {260, 100}, "Replay intro", picker, &SoundSelect::OnReplayPressed);
    SceneParts::AddErrorDialog(canvas, picker, &SoundSelect::DismissErrorDialog);
}

void BuildLoadingAssetScene(Scene& scene) {
    auto& canvas = scene.CreateObject("Canvas");
    Ui::AddCanvas(canvas);
    Ui::AddImage(canvas, "Background", {.rect = {.position = {}, .size = kScreen}, .color = {0.93f, 0.95f, 0.99f, 1}, .raycastTarget = false});
    Label(canvas, "Title", "Loading...", {0, 300}, {900, 120}, 64);
    auto& message = Label(canvas, "MessageText", "", {0, 120}, {1400, 160}, 36);

    // The bar: the filled colour, uncovered from the left as the mask over it narrows.
    auto& bar = Ui::AddImage(canvas, "ProgressBar", {.rect = {.position = {0, -100}, .size = {600, 100}}, .color = Colours::Button});
    // This slider is the shared value between two components: ProgressScript is given it as its
    // progress bar, and the mask scaler as its source.
    auto& slider = bar.gameObject().AddComponent<Ui::Slider>();
    // The pivot at the right edge, placed at x = 300, pins the mask to the bar's right end, so a
    // change of width moves its left edge. At 600 wide it covers the whole bar; at 150 it covers
    // 150 to 300 and leaves the left 450, three quarters, showing. A centred pivot would uncover
    // both ends.
    auto& mask = Ui::AddImage(bar, "BarMask", {.rect = {.position = {300, 0}, .size = {600, 100}, .pivot = {1, 0.5f}}, .color = Colours::Lock});
    auto& scaler = mask.gameObject().AddComponent<LoadingBarMaskScaler>();
    scaler.rect = &mask.transform();
    scaler.source = &slider;

    auto& screen = scene.CreateObject("LoadingScreen");
    auto& progress = screen.AddComponent<ProgressScript>();
    progress.progressBar = &slider;
    progress._label = "GameAssets";
    screen.AddComponent<LoadingAssetsScene>().MessageText = &message;
}

// The background and avatar images are made without a sprite, while the component receives both
// atlases and references to both images. The four buttons are bound to that same component, so it
// has to exist before them.
void BuildLogoutScene(Scene& scene) {
    auto& canvas = scene.CreateObject("Canvas");
    Ui::AddCanvas(canvas);
    auto& logOut = scene.CreateObject("LogOut").AddComponent<LogOut>();
    logOut.iconAtlas = SceneSpriteAtlas("Assets/_PROJECT/Sprites/Icons/IconAtlas");
    logOut.backgroundAtlas = SceneSpriteAtlas("Assets/_PROJECT/Sprites/Backgrounds/BackgroundAtlas");
    logOut.backgroundImage = &Ui::AddImage(canvas, "Background", {.rect = {.position = {}, .size = kScreen}, .raycastTarget = false});
    logOut.logOutAvatar = &Ui::AddImage(canvas, "Avatar", {.rect = {.position = {0, 230}, .size = {260, 260}}, .raycastTarget = false});
    SceneParts::AddBoundButton(canvas, "LogOutButton", {0, -20}, {420, 120}, "Sign out", logOut, &LogOut::OnLogOutClicked);
    SceneParts::AddBoundButton(canvas, "BackButton", {-820, 440}, {220, 110}, "Back", logOut, &LogOut::OnBackPressed);
    SceneParts::AddBoundButton(canvas, "SwitchGradesButton", {0, -180}, {420, 120}, "Switch grades", logOut, &LogOut::OnSwitchGradesPressed);
    SceneParts::AddBoundButton(canvas, "ExitButton", {820, 440}, {220, 110}, "Exit", logOut, &LogOut::OnExitClicked);
}

}  // namespace Quendle::Container
