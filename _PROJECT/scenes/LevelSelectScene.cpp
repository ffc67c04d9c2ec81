/*
 * Builds the level map of one stage: a panel wider than the screen that carries a wavy row of
 * level bubbles, the landscape pieces and a layer of sound texts, under a fixed bar of buttons.
 * The stage's map component is made first, because the bubbles and buttons bind their clicks to it
 * and it is handed the layers as they are made. Bubbles, pieces and texts all take their place
 * from one position function, in coordinates relative to the panel's centre, so they move together
 * when the panel is dragged.
 */
#include "_PROJECT/scenes/LevelSelectScene.h"

#include "_PROJECT/GlobalData.h"
#include "_PROJECT/LevelSelectMap.h"
#include "_PROJECT/MapPictures.h"
#include "_PROJECT/OptionsMenu.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/scenes/SceneAssets.h"
#include "_PROJECT/scenes/SceneParts.h"
#include "engine/core/Text.h"
#include "engine/ui/Bind.h"
#include "engine/ui/Build.h"

#include <algorithm>
#include <cmath>

namespace Quendle::Container {

using namespace Engine;
namespace Colours = SceneParts::Colours;

namespace {

constexpr float kScreenWidth = 1920, kScreenHeight = 1080;
// Both are measured on the bubbles themselves: 260 from centre to centre and 150 across leave a
// gap of 110 between neighbours.
constexpr float kBubbleSpacing = 260, kBubbleSize = 150;

// The landscape and sky colours of each stage's placeholder map.
Color LandColour(int stage) {
    switch (stage) {
        case 1: return {0.55f, 0.78f, 0.42f, 1};  // the farm
        case 2: return {0.93f, 0.70f, 0.75f, 1};  // the fair
        case 3: return {0.85f, 0.74f, 0.45f, 1};  // the savanna
        default: return {0.55f, 0.75f, 0.90f, 1};  // the journey
    }
}

// The text of a level on the sound layer: its stage-2 sounds, else its number.
std::string SoundLabel(int stage, int level) {
    if (stage != 2) return Format("Level {0}", level);
    const GlobalData& settings = GlobalData::Instance();
    // Pointers, so that picking one level's list copies none of the fourteen.
    const std::vector<std::string>* lists[] = {&settings.soundsLevel1,  &settings.soundsLevel2,  &settings.soundsLevel3,
                                               &settings.soundsLevel4,  &settings.soundsLevel5,  &settings.soundsLevel6,
                                               &settings.soundsLevel7,  &settings.soundsLevel8,  &settings.soundsLevel9,
                                               &settings.soundsLevel10, &settings.soundsLevel11, &settings.soundsLevel12,
                                               &settings.soundsLevel13, &settings.soundsLevel14};
    // Keeps the index below inside the array; a level outside 1 to 14 gets an empty text.
    if (level < 1 || level > 14) return {};
    std::string text;
    // The space goes in front of every sound but the first, so "a" and "b" give "a b" and an empty
    // list gives an empty text.
    for (const auto& sound : *lists[level - 1]) text += (text.empty() ? "" : " ") + sound;
    return text;
}

Ui::CanvasGroup& Group(GameObject& object, float alpha) { return Ui::AddCanvasGroup(object, alpha); }

// The star and padlock pictures every bubble of a map shares, read once per map.
struct BubbleIcons {
    std::shared_ptr<const Assets::Sprite> star = SceneSprite(kStarPicture);
    std::shared_ptr<const Assets::Sprite> lock = SceneSprite(kLockPicture);
};

// Makes a bubble in its locked state: not clickable, with the round picture and the padlock at
// alpha 1 and the diamond, the number and the three stars at alpha 0. Each part has a canvas group
// of its own, so it can be shown or hidden without touching the others.
void AddBubble(GameObject& panel, LevelSelectMap& map, int stage, int level, const BubbleIcons& icons) {
    const Vector2 at = BubblePosition(stage, level);
    auto& bubble = Ui::AddButton(panel, Format("LevelBubble{0}", level),
                                 {.rect = {.position = at, .size = {kBubbleSize, kBubbleSize}}, .interactable = false});
    // The button's own image is clear and the child pictures give the bubble its look. The
    // children take no raycasts, so a click on any of them falls through to the button.
    bubble.image()->color = Colours::Clear;
    // The listener holds a Ref and asks it at each click, so a click after the map component is
    // gone does nothing instead of using a dead reference.
    Ref<LevelSelectMap> target(map);
    bubble.onClick.AddListener([target, level] {
        if (auto* m = target.Get()) m->OnLevelClicked(level);
    });
    const Ui::RectPlacement whole{.position = {}, .size = {kBubbleSize, kBubbleSize}};
    Group(Ui::AddImage(bubble, "BubbleImage", {.rect = whole, .color = Colours::Bubble, .raycastTarget = false}).gameObject(), 1);
    Group(Ui::AddImage(bubble, "DimondImage", {.rect = whole, .color = Colours::Diamond, .raycastTarget = false}).gameObject(), 0);
    auto& lock = Ui::AddImage(bubble, "LockImage",
                              {.rect = {.position = {}, .size = {80, 90}}, .sprite = icons.lock, .color = Colours::Lock,
                               .raycastTarget = false});
    Group(lock.gameObject(), 1);
    auto& number = Ui::AddText(bubble, "NumberImage", std::to_string(level),
                               {.rect = whole, .fontSize = 64, .color = Colours::White, .raycastTarget = false});
    Group(number.gameObject(), 0);
    auto& stars = Ui::AddRect(bubble, "Stars", {.position = {0, 108}, .size = {170, 50}});
    // The stars sit at x = -58, 0 and 58; being 46 wide, they leave gaps of 12 and span 162 of the
    // row's 170.
    for (int n = 1; n <= 3; ++n)
        Group(Ui::AddImage(stars, Format("Star{0}", n),
                           {.rect = {.position = {-58.0f + 58.0f * static_cast<float>(n - 1), 0}, .size = {46, 46}},
                            .sprite = icons.star, .color = Colours::Star, .raycastTarget = false})
                  .gameObject(),
              0);
}

// The landscape pieces of one level, on the other side of its bubble: the broken ones shown,
// the completed ones waiting for the level's score.
void AddPictures(GameObject& layer, int stage, int level, const LevelPictures& row) {
    const Vector2 at = BubblePosition(stage, level);
    // A bubble above the middle gets its pieces 230 below it, any other 230 above, which keeps
    // them near the middle of the screen. Level 1 lies at about y = 77, so its pieces go to about
    // -153. Both are 150 high, so 80 stays free between them, enough for the stars or the sound
    // text.
    const float y = at.y > 0 ? at.y - 230 : at.y + 230;
    auto place = [&](const std::vector<std::string>& names, bool shown) {
        const float count = static_cast<float>(names.size());
        // Shrinks the pieces so that a level keeps to its own 260 of the map: one piece is 200
        // wide, two are 120 each (250 with the gap), three are 80 each (260 with the gaps). The
        // inner maximum avoids a division by zero for an empty list, which then places nothing.
        const float width = std::min(200.0f, 240.0f / std::max(1.0f, count));
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Centres the row on the bubble: two pieces of 120 lie 65 to the left and 65 to the
            // right of it.
            const float x = at.x + (static_cast<float>(i) - (count - 1) / 2) * (width + 10);
            auto& picture = Ui::AddImage(layer, names[i],
                                         {.rect = {.position = {x, y}, .size = {width, 150}},
                                          .sprite = SceneSprite(MapPictureKey(stage, names[i])),
                                          .raycastTarget = false});
            picture.SetEnabled(shown);
        }
    };
    // Both lists are laid out around the same centre, so lists of equal length cover each other
    // piece for piece.
    place(row.off, true);
    place(row.on, false);
}

template <typename Map>
Map& AddMapComponent(GameObject& object) {
    auto& map = object.AddComponent<Map>();
    // Decided at compile time for each map type: one with a `network` member gets the shared
    // Network, and one without it still compiles because the assignment is dropped.
    if constexpr (requires { map.network; }) map.network = &Network::Instance();
    return map;
}

// Returns the base type, so the rest of the builder need not know the stage. Any stage but 1, 2 or
// 3 gets the stage-4 map.
LevelSelectMap& AddMap(GameObject& object, int stage) {
    switch (stage) {
        case 1: return AddMapComponent<Stage1LevelSelect>(object);
        case 2: return AddMapComponent<Stage2LevelSelect>(object);
        case 3: return AddMapComponent<Stage3LevelSelect>(object);
        default: return AddMapComponent<Stage4LevelSelect>(object);
    }
}

}  // namespace

std::string MapPictureKey(int stage, const std::string& picture) {
    return Format("Assets/_PROJECT/Sprites/stage {0}/{1}.png", stage, picture);
}

// The lower bound leaves at least 480 to scroll and counts only for six levels or fewer. Eleven
// levels give 11 x 260 + 720 = 3580, with a margin of 360 at each end.
float MapPanelWidth(int stage) {
    // The margins put each edge of the screen between two levels' pieces when the map is
    // scrolled to either end (1920 = 360 + 130 + 5 x 260 + 130), so no piece is cut in half.
    return std::max(kScreenWidth + 480, static_cast<float>(LevelCount(stage)) * kBubbleSpacing + 720);
}

Vector2 BubblePosition(int stage, int level) {
    const float count = static_cast<float>(LevelCount(stage));
    // Spreads the row evenly about the panel's centre: of 11 levels, level 1 is at -1300, level 6
    // at 0 and level 11 at 1300.
    const float x = (static_cast<float>(level - 1) - (count - 1) / 2) * kBubbleSpacing;
    // The sine takes radians and swings the bubbles between -190 and 110, a wave that does not
    // repeat exactly from level to level.
    const float y = 150 * std::sin(static_cast<float>(level) * 0.9f) - 40;
    return {x, y};
}

void BuildLevelSelectScene(Scene& scene, int stage) {
    auto& canvas = scene.CreateObject("Canvas");
    Ui::AddCanvas(canvas);
    auto& mapObject = scene.CreateObject("LevelSelect");
    LevelSelectMap& map = AddMap(mapObject, stage);
    mapObject.AddComponent<LevelSelect>();
    mapObject.AddComponent<BackgroundSwap>();
    auto& options = mapObject.AddComponent<OptionsMenuTrigger>();

    Ui::AddImage(canvas, "Background", {.rect = {.position = {}, .size = {kScreenWidth, kScreenHeight}}, .color = LandColour(stage), .raycastTarget = false});

    // The map panel: the drag surface, holding the landscape, the sound layer and the bubbles.
    const float width = MapPanelWidth(stage);
    // Half of what the panel has beyond the screen, and so its furthest shift to either side.
    // Starting at +clamp puts the panel's left edge on the screen's: for a width of 3580 the clamp
    // is 830, and 830 - 1790 = -960. The map therefore opens at level 1.
    const float clamp = (width - kScreenWidth) / 2;
    auto& panelImage = Ui::AddImage(canvas, "MapPanel", {.rect = {.position = {clamp, 0}, .size = {width, kScreenHeight}}, .color = LandColour(stage)});
    GameObject& panel = panelImage.gameObject();
    auto& scroll = panel.AddComponent<CameraScroll>();
    scroll.backgroundPanel = &panel.transform();
    scroll.clampNumber = clamp;

    auto& images = Ui::AddRect(panel, "Images", {.position = {}, .size = {width, kScreenHeight}});
    // The pictures layer starts visible and the sounds layer hidden. The map keeps plain pointers
    // to both groups, which belong to their objects in the scene.
    map.images = &Group(images, 1);
    auto& sounds = Ui::AddRect(panel, "Sounds", {.position = {}, .size = {width, kScreenHeight}});
    map.sounds = &Group(sounds, 0);
    const auto& table = MapPictureTable(stage);
    const BubbleIcons icons;
    for (int level = 1; level <= LevelCount(stage); ++level) {
        // A picture table shorter than the level count leaves the later levels without landscape,
        // but they still get their text and bubble.
        if (static_cast<std::size_t>(level) <= table.size()) AddPictures(images, stage, level, table[static_cast<std::size_t>(level - 1)]);
        const Vector2 at = BubblePosition(stage, level);
        Ui::AddText(sounds, Format("SoundsLevel{0}", level), SoundLabel(stage, level),
                    {.rect = {.position = {at.x, at.y - 120}, .size = {240, 60}}, .fontSize = 34, .color = Colours::Ink, .raycastTarget = false});
        // The bubbles are children of the panel and not of either layer, so hiding a layer leaves
        // them visible.
        AddBubble(panel, map, stage, level, icons);
    }
    // Centred on the panel's right edge and a child of it, so it marks the end of the map wherever
    // the panel is dragged.
    auto& blackSpace = Ui::AddRect(panel, "BlackSpace", {.position = {width / 2, 0}, .size = {10, kScreenHeight}});

    // The map's own buttons live in its view; the options menu hides them while it is open.
    auto view = SceneParts::AddOptionsView(canvas, "Level");
    options.levelOptionsTrigger = view.optionsTrigger;
    options.levelBackTrigger = view.backTrigger;
    scroll.activeRequiredObject = view.view;
    // The bar hangs on the canvas and not on the panel, so its buttons stay in place while the map
    // moves.
    GameObject& bar = *view.view;

    // Grades run one behind the stages: stage 2 shows "Grade 1" and stage 4 "Grade 3".
    Ui::AddText(bar, "Title", stage == 1 ? "Grade R" : Format("Grade {0}", stage - 1),
                {.rect = {.position = {0, 460}, .size = {600, 100}}, .fontSize = 56, .color = Colours::Ink, .raycastTarget = false});
    auto& logOut = SceneParts::AddBoundButton(bar, "LogOutButton", {-860, 440}, {140, 140}, "", map, &LevelSelectMap::OnLogOutClicked);
    logOut.image()->color = Colours::White;
    auto& avatar = logOut.gameObject().AddComponent<LogOutButtonLogic>();
    avatar.logOutImage = logOut.image();
    auto& placement = logOut.gameObject().AddComponent<ScaleBackButton>();
    placement.backgroundImage = &panelImage;
    placement.blackSpace = &blackSpace;
    placement.atStart = ScaleBackButton::StartPlacement::Offset;

    SceneParts::AddBoundButton(bar, "OptionsButton", {-660, 440}, {200, 100}, "Options", options, &OptionsMenuTrigger::OptionsClicked);
    // Made in steps because the click goes to a component on the button itself, which cannot exist
    // before the button does. The button is built on every stage, whoever is signed in.
    auto& grades = Ui::AddButton(bar, "TeacherBackButton", {.rect = {.position = {-420, 440}, .size = {220, 100}}, .label = "Grades"});
    SceneParts::Style(grades);
    auto& teacherBack = grades.gameObject().AddComponent<TeacherBackButton>();
    teacherBack.button = &grades.gameObject();
    Ui::Bind(grades.onClick, teacherBack, &TeacherBackButton::OnClick);
    SceneParts::AddBoundButton(bar, "StickerBookButton", {800, 440}, {260, 110}, "Sticker book", map, &LevelSelectMap::OnStickerBookClicked);

    // The options menu: the two layer switches, each with an overlay that dims the one in use.
    GameObject& panelOfOptions = *view.panel;
    auto& pictures = SceneParts::AddBoundButton(panelOfOptions, "ImagesButton", {-160, 40}, {260, 120}, "Pictures", map, &LevelSelectMap::HideSounds);
    map.imageButtonOverlay = &Group(Ui::AddImage(pictures, "Overlay", {.rect = {.position = {}, .size = {260, 120}}, .color = Colours::Dim, .raycastTarget = false}).gameObject(), 0);
    auto& soundButton = SceneParts::AddBoundButton(panelOfOptions, "SoundsButton", {160, 40}, {260, 120}, "Sounds", map, &LevelSelectMap::ShowSounds);
    map.soundButtonOverlay = &Group(Ui::AddImage(soundButton, "Overlay", {.rect = {.position = {}, .size = {260, 120}}, .color = Colours::Dim, .raycastTarget = false}).gameObject(), 1);
    Ui::Bind(view.close->onClick, options, &OptionsMenuTrigger::BackClicked);

    // The cast gives null for the other stages' maps, so only stage 1 gets the replay button and
    // the error dialog. The dialog hangs on the canvas, outside the bar, and so is not hidden
    // along with it.
    if (auto* first = dynamic_cast<Stage1LevelSelect*>(&map)) {
        auto& replay = Ui::AddButton(bar, "ReplayButton", {.rect = {.position = {800, -450}, .size = {260, 100}}, .label = "Replay intro"});
        SceneParts::Style(replay);
        first->ReplayButton = &replay;
        SceneParts::AddErrorDialog(canvas, *first, &Stage1LevelSelect::DismissErrorDialog);
    }
}

}  // namespace Quendle::Container
