/*
 * Builds the four stand-alone screens and the sticker template, and registers each builder under
 * its key. The pickers come from shared screen builders that are given this module's script types,
 * while the reward screen is put together here from a canvas, a title, a script object and a home
 * button. The sticker row is a template rather than a scene, so the reward script can load it by
 * key and place it itself.
 */
#include "Submodules/QDL_SnS/standalone/Scenes.h"

#include "Submodules/QDL_SnS/GlobalData.h"
#include "Submodules/QDL_SnS/standalone/Menus.h"
#include "_PROJECT/scenes/MenuParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/ui/Build.h"

namespace Quendle::SoundsAndSymbols {

using namespace Engine;
using namespace Quendle::Container::MenuParts;

namespace {

std::string ScenePath(const std::string& name) { return "Assets/" + GlobalData::superProjectString() + name; }

// The sticker row: three sticker buttons, each a frame (first child) and its picture (second).
void BuildStickers(GameObject& root) {
    root.transform().sizeDelta = {1500, 420};
    auto& rewards = root.AddComponent<RewardsScript>();
    // Pointers to the script's own references, in sticker order, so the shared helper works on the
    // fields themselves and not on copies.
    Ref<GameObject>* slots[] = {&rewards.reward1, &rewards.reward2, &rewards.reward3};
    StickerButtons(root, slots, 480);
}

}  // namespace

void BuildStageSelectorScene(Scene& scene) { NumberedStagePickerScreen<StageSelectorScript>(scene, "Sounds and Symbols"); }

void BuildLevelSelectorScene(Scene& scene) {
    // The stage is read while the scene is built, so it must be set before this scene is loaded.
    NumberedLevelPickerScreen(scene, GlobalData::Stage(), "levelImage", &LevelSelectorScript::levelImage);
}

void BuildSoundSelectorScene(Scene& scene) { SoundPickerScreen<SoundSelectorScript>(scene, "SoundSelector"); }

void BuildRewardScene(Scene& scene) {
    auto& canvas = ScreenCanvas(scene);
    Title(canvas, "Well done! Pick a sticker.", 380, 80);
    auto& reward = scene.CreateObject("RewardScene").AddComponent<RewardSceneScript>();
    reward.home = &HomeButton(canvas);
}

void RegisterStandaloneScenes() {
    SceneManager::RegisterScene(ScenePath("Scenes/StageSelectorScene"), BuildStageSelectorScene);
    SceneManager::RegisterScene(ScenePath("Scenes/LevelSelectorScene"), BuildLevelSelectorScene);
    SceneManager::RegisterScene(ScenePath("Scenes/SoundSelectorScene"), BuildSoundSelectorScene);
    SceneManager::RegisterScene(ScenePath("Scenes/RewardScene"), BuildRewardScene);
    Runtime::Current().RegisterTemplate(GlobalData::AssetKey("Prefabs/RewardStickers_x3"), "RewardStickers_x3", BuildStickers);
}

}  // namespace Quendle::SoundsAndSymbols
