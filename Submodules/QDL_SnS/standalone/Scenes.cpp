#include "Submodules/QDL_SnS/standalone/Scenes.h"

#include "Submodules/QDL_SnS/GlobalData.h"
#include "Submodules/QDL_SnS/standalone/Menus.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/ui/Build.h"
#include "engine/ui/GridLayoutGroup.h"

namespace Quendle::SoundsAndSymbols {

using namespace Engine;

namespace {

std::string ScenePath(const std::string& name) { return "Assets/" + GlobalData::superProjectString() + name; }

GameObject& Canvas(Scene& scene) {
    auto& canvas = scene.CreateObject("Canvas");
    Ui::AddCanvas(canvas);
    return canvas;
}

GameObject& Background(GameObject& canvas) {
    return Ui::AddImage(canvas, "background", {.rect = {.position = {}, .size = {1920, 1080}}, .raycastTarget = false})
        .gameObject();
}

GameObject& Title(GameObject& canvas, const std::string& text, float y = 400, float size = 72) {
    return Ui::AddText(canvas, "Title", text,
                       {.rect = {.position = {0, y}, .size = {1400, 120}}, .fontSize = size, .raycastTarget = false})
        .gameObject();
}

GameObject& Button(Ui::Parent parent, const std::string& name, Vector2 at, Vector2 size, const std::string& label) {
    return Ui::AddButton(parent, name, {.rect = {.position = at, .size = size}, .label = label}).gameObject();
}

GameObject& Home(GameObject& canvas) { return Button(canvas, "home", {-800, 440}, {220, 110}, "Home"); }

// A big picture button with a caption and a number: the stage or level it stands for.
GameObject& Picture(GameObject& canvas, const std::string& name, const std::string& caption, const std::string& numberName,
                    Ref<GameObject>& number) {
    auto& picture = Button(canvas, name, {0, -40}, {520, 440}, "");
    Ui::AddText(picture, "Caption", caption, {.rect = {.position = {0, 130}, .size = {480, 110}}, .fontSize = 72, .raycastTarget = false});
    number = &Ui::AddText(picture, numberName, "1",
                          {.rect = {.position = {0, -50}, .size = {480, 240}}, .fontSize = 200, .raycastTarget = false})
                  .gameObject();
    return picture;
}

void Arrows(GameObject& canvas, Ref<GameObject>& left, Ref<GameObject>& right) {
    left = &Button(canvas, "left", {-480, -40}, {180, 180}, "<");
    right = &Button(canvas, "right", {480, -40}, {180, 180}, ">");
}

// The warning a small screen shows once, hidden until then.
void WarningDialog(GameObject& canvas) {
    auto& dialog = Ui::AddImage(canvas, "warningDialog", {.rect = {.position = {}, .size = {1100, 520}}}).gameObject();
    Ui::AddText(dialog, "Message", "This screen is small. The game is best played on a tablet or a larger screen.",
                {.rect = {.position = {0, 80}, .size = {1000, 260}}, .fontSize = 48, .raycastTarget = false});
    Button(dialog, "dismissBtn", {0, -160}, {260, 120}, "OK");
    dialog.SetActive(false);
}

// The sticker row: three sticker buttons, each a frame (first child) and its picture (second).
void BuildStickers(GameObject& root) {
    root.transform().sizeDelta = {1500, 420};
    auto& rewards = root.AddComponent<RewardsScript>();
    Ref<GameObject>* slots[] = {&rewards.reward1, &rewards.reward2, &rewards.reward3};
    for (int n = 1; n <= 3; ++n) {
        auto& sticker = Button(root, Format("reward{0}", n), {-480.0f + 480.0f * static_cast<float>(n - 1), 0}, {380, 380}, "");
        Ui::AddImage(sticker, "Frame", {.rect = {.position = {}, .size = {330, 330}}, .raycastTarget = false});
        Ui::AddImage(sticker, "Sticker", {.rect = {.position = {}, .size = {300, 300}}, .raycastTarget = false});
        *slots[n - 1] = &sticker;
    }
}

}  // namespace

void BuildStageSelectorScene(Scene& scene) {
    auto& canvas = Canvas(scene);
    Background(canvas);
    Title(canvas, "Sounds and Symbols", 430, 84);
    Title(canvas, "Choose a stage", 320, 56).SetName("Subtitle");
    auto& picker = scene.CreateObject("StageSelector").AddComponent<StageSelectorScript>();
    picker.stageImage = &Picture(canvas, "stageImage", "Stage", "StageText", picker.StageText);
    Arrows(canvas, picker.left, picker.right);
    WarningDialog(canvas);
}

void BuildLevelSelectorScene(Scene& scene) {
    auto& canvas = Canvas(scene);
    Background(canvas);
    Title(canvas, Format("Stage {0}: choose a level", GlobalData::Stage()), 400, 64);
    auto& picker = scene.CreateObject("LevelSelector").AddComponent<LevelSelectorScript>();
    picker.levelImage = &Picture(canvas, "levelImage", "Level", "LevelText", picker.LevelText);
    Arrows(canvas, picker.left, picker.right);
    picker.home = &Home(canvas);
}

void BuildSoundSelectorScene(Scene& scene) {
    auto& canvas = Canvas(scene);
    auto& picker = scene.CreateObject("SoundSelector").AddComponent<SoundSelectorScript>();
    picker.background = &Background(canvas);
    Title(canvas, "Choose a sound", 400, 72);
    auto& container = Ui::AddRect(canvas, "soundContainer", {.position = {0, -60}, .size = {1500, 620}});
    auto& grid = container.AddComponent<Ui::GridLayoutGroup>();
    grid.cellSize = picker.soundSize;
    grid.spacing = {40, 40};
    picker.soundContainer = &container;
    picker.home = &Home(canvas);
}

void BuildRewardScene(Scene& scene) {
    auto& canvas = Canvas(scene);
    Background(canvas);
    Title(canvas, "Well done! Pick a sticker.", 380, 80);
    auto& reward = scene.CreateObject("RewardScene").AddComponent<RewardSceneScript>();
    reward.home = &Home(canvas);
}

void RegisterStandaloneScenes() {
    SceneManager::RegisterScene(ScenePath("Scenes/StageSelectorScene"), BuildStageSelectorScene);
    SceneManager::RegisterScene(ScenePath("Scenes/LevelSelectorScene"), BuildLevelSelectorScene);
    SceneManager::RegisterScene(ScenePath("Scenes/SoundSelectorScene"), BuildSoundSelectorScene);
    SceneManager::RegisterScene(ScenePath("Scenes/RewardScene"), BuildRewardScene);
    Runtime::Current().RegisterTemplate(GlobalData::AssetKey("Prefabs/RewardStickers_x3"), "RewardStickers_x3", BuildStickers);
}

}  // namespace Quendle::SoundsAndSymbols
