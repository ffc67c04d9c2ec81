/*
 * Builds the menu and reward screens of the game when it runs alone and registers them, with the
 * sticker row, under the module's own paths. The three pickers are shared screens from MenuParts,
 * filled with this module's scripts, while the reward scene is put together here.
 * RegisterStandaloneScenes has to run before one of these scenes is loaded.
 */
#include "Submodules/QDL_SM/standalone/Scenes.h"

#include "Submodules/QDL_SM/GlobalData.h"
#include "Submodules/QDL_SM/standalone/Menus.h"
#include "_PROJECT/scenes/MenuParts.h"
#include "_PROJECT/scenes/SceneAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/media/VideoPlayer.h"

namespace Quendle::SoundManipulation {

using namespace Engine;
using namespace Quendle::Container::MenuParts;

namespace {

// The module prefix is read at the moment of the call, so it has to be settled before the scenes
// are registered.
std::string ScenePath(const std::string& name) { return "Assets/" + GlobalData::superProjectString() + name; }

// The sticker row: three sticker buttons, each a frame (first child) and its picture (second).
void BuildStickers(GameObject& root) {
    root.transform().sizeDelta = {1500, 420};
    auto& rewards = root.AddComponent<RewardsScript>();
    // Pointers to the script's own fields, in sticker order, so that the shared helper can store
    // each button where RewardsScript::Start looks for it.
    Ref<GameObject>* slots[] = {&rewards.reward1, &rewards.reward2, &rewards.reward3};
    StickerButtons(root, slots, 480);
}

}  // namespace

std::string RewardVideoKey() { return "Assets/" + GlobalData::superProjectString() + "Addressable_Resources/Videos/SMReward.mp4"; }

void BuildStageSelectorScene(Scene& scene) { NumberedStagePickerScreen<StageSelectorScript>(scene, "Sound Manipulation"); }

void BuildLevelSelectorScene(Scene& scene) {
    // The stage is read when the scene is built. StagePicked stores it before it loads this scene,
    // so the screen gets the stage just picked. The member pointer names the script field that
    // belongs to the level picture.
    NumberedLevelPickerScreen(scene, GlobalData::Stage(), "levelImage", &LevelSelectorScript::levelImage);
}

void BuildSoundSelectorScene(Scene& scene) { SoundPickerScreen<SoundSelectorScript>(scene, "SoundSelector"); }

void BuildRewardScene(Scene& scene) {
    auto& canvas = ScreenCanvas(scene);
    Title(canvas, "Well done! Pick a sticker.", 380, 80);
    auto& reward = scene.CreateObject("RewardScene").AddComponent<RewardSceneScript>();
    // Stored in the field from which RewardSceneScript::Start takes the button to bind and lock.
    reward.home = &HomeButton(canvas);
    // The reward video plays over the screen before the stickers come.
    auto& video = Ui::AddRect(canvas, "RewardVideo", {.position = {0, -40}, .size = {960, 540}});
    // The player sits on an object of its own because ShowRewards deactivates that object after
    // the video; on the canvas it would take the title and the home button with it.
    auto& player = video.AddComponent<Media::VideoPlayer>();
    player.SetClip(Container::SceneVideoClip(RewardVideoKey()));
    reward.videoPlayer = &player;
}

void RegisterStandaloneScenes() {
    SceneManager::RegisterScene(ScenePath("Scenes/StageSelectorScene"), BuildStageSelectorScene);
    SceneManager::RegisterScene(ScenePath("Scenes/LevelSelectorScene"), BuildLevelSelectorScene);
    SceneManager::RegisterScene(ScenePath("Scenes/SoundSelectorScene"), BuildSoundSelectorScene);
    SceneManager::RegisterScene(ScenePath("Scenes/RewardScene"), BuildRewardScene);
    // The key has to match the path that ShowRewards passes to LoadStickers, letter for letter, or
    // the row is not found. Change the two together.
    Runtime::Current().RegisterTemplate(
        Format("Assets/{0}Addressable_Resources/Prefabs/RewardStickers_x3", GlobalData::superProjectString()), "RewardStickers_x3",
        BuildStickers);
}

}  // namespace Quendle::SoundManipulation
