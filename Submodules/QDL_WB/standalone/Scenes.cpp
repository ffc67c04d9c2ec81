/*
 * Builds the screens of the stand-alone game and registers them, with the two sticker rows, for
 * loading by name. Each builder lays out a canvas, adds the menu script and fills its references,
 * so the script's Start finds its buttons and pictures in place. The reward scene holds no
 * stickers of its own: its script asks for one of the registered rows when it starts.
 */
#include "Submodules/QDL_WB/standalone/Scenes.h"

#include "Submodules/QDL_WB/GlobalData.h"
#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/standalone/Menus.h"
#include "_PROJECT/scenes/MenuParts.h"
#include "_PROJECT/scenes/SceneAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"

namespace Quendle::WordBuilder {

using namespace Engine;
using namespace Quendle::Container::MenuParts;

namespace {

std::string ScenePath(const std::string& name) { return "Assets/" + GlobalData::superProjectString() + name; }

// A sticker row of `count` buttons, each a frame (first child) and its picture (second).
void BuildStickers(GameObject& root, int count) {
    root.transform().sizeDelta = {1700, 420};
    auto& rewards = root.AddComponent<RewardsScript>();
    // The slots follow the order of the stickers, and only the first `count` are handed over. With
    // three, reward4 stays empty and RewardsScript::Start binds no button for it.
    Ref<GameObject>* slots[] = {&rewards.reward1, &rewards.reward2, &rewards.reward3, &rewards.reward4};
    StickerButtons(root, std::span(slots).first(static_cast<std::size_t>(count)), count == 4 ? 420.0f : 480.0f,
                   [](int n) { return Container::SceneSprite(StickerPictureKey(n)); });
}

}  // namespace

std::string StagePictureKey(int stage) { return GlobalData::AssetKey(Format("QDLSprites/StageSelector/stage{0}.png", stage)); }
std::string StickerPictureKey(int n) { return GlobalData::AssetKey(Format("QDLSprites/Rewards/sticker_{0}.png", n)); }

void BuildStageSelectorScene(Scene& scene) {
    auto& canvas = ScreenCanvas(scene);
    Title(canvas, "Word Builder", 430, 84);
    Title(canvas, "Choose a stage", 320, 56, "Subtitle");
    auto& picker = scene.CreateObject("StageSelector").AddComponent<StageSelectorScript>();
    picker.stageImage = &Button(canvas, "stageImage", {0, -40}, {520, 440}, "");
    // Pushed in stage order, because the picker shows stageImages[stage - 1].
    for (int stage = 1; stage <= 4; ++stage) picker.stageImages.push_back(Container::SceneSprite(StagePictureKey(stage)));
    Arrows(canvas, picker.left, picker.right);
    WarningDialog(canvas);
}

void BuildLevelSelectorScene(Scene& scene) {
    // The stage is read while the scene is built, so it must have been picked before this scene
    // loads.
    NumberedLevelPickerScreen(scene, JSONReader::Stage(), "LevelObject", &LevelSelectorScript::LevelObject);
}

void BuildSoundSelectorScene(Scene& scene) { SoundPickerScreen<SoundSelectorScript>(scene, "SoundSelector"); }

void BuildRewardScene(Scene& scene) {
    auto& canvas = ScreenCanvas(scene);
    Title(canvas, "Well done! Pick a sticker.", 380, 80);
    auto& reward = scene.CreateObject("RewardScene").AddComponent<RewardSceneScript>();
    reward.home = &HomeButton(canvas);
    // The words done so far, shown small under the stickers.
    auto& progress = Ui::AddImage(canvas, "ProgressIcon", {.rect = {.position = {0, -340}, .size = {140, 140}}, .raycastTarget = false});
    auto& icon = progress.gameObject().AddComponent<ProgressBarScript>();
    icon.icon = &progress.gameObject();
    // The text starts empty; ProgressBarScript::Start writes the count into it.
    icon.text = &Ui::AddText(canvas, "ProgressText", "",
                             {.rect = {.position = {0, -450}, .size = {600, 70}}, .fontSize = 48, .raycastTarget = false})
                     .gameObject();
}

void RegisterStandaloneScenes() {
    SceneManager::RegisterScene(ScenePath("Scenes/Stage_Selector"), BuildStageSelectorScene);
    SceneManager::RegisterScene(ScenePath("Scenes/Stage_LevelSelector"), BuildLevelSelectorScene);
    SceneManager::RegisterScene(ScenePath("Scenes/Sound_Selector"), BuildSoundSelectorScene);
    SceneManager::RegisterScene(ScenePath("Scenes/RewardScene"), BuildRewardScene);
    auto& runtime = Runtime::Current();
    // Both keys must stay the same as those RewardSceneScript::Start asks for, or the reward scene
    // gets no stickers.
    runtime.RegisterTemplate(GlobalData::AssetKey("Prefabs/RewardStickers_x4"), "RewardStickers_x4",
                             [](GameObject& root) { BuildStickers(root, 4); });
    runtime.RegisterTemplate(GlobalData::AssetKey("Prefabs/RewardStickers_x3"), "RewardStickers_x3",
                             [](GameObject& root) { BuildStickers(root, 3); });
}

}  // namespace Quendle::WordBuilder
