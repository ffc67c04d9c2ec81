// Word Builder's own screens when it runs alone, without the hub: the stage picker, the level
// picker, the stage-2 sound picker, the reward scene with its sticker buttons and the small
// progress icon. They write the content reader's stage, level and word, the stored word to
// resume at, and the signed-in user record: the word scene takes its stage, level and sound
// from that record, and without the hub nothing else fills it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Submodules/QDL_WB/JsonLevels.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
namespace Ui {
class Button;
}  // namespace Ui
}  // namespace Engine

namespace Quendle::WordBuilder {

// The stage picker "Scenes/Stage_Selector": the stage's picture between two arrows.
class StageSelectorScript final : public Engine::Behaviour {
public:
    int stage = 1;
    int numStages = 5;  // one past the last stage
    Engine::Ref<Engine::GameObject> left, right, stageImage;                  // set in the scene
    std::vector<std::shared_ptr<const Engine::Assets::Sprite>> stageImages;  // one per stage
    Engine::Ref<Engine::Ui::Button> btn1, btn2, btn3;

    void Start() override;
    void Update() override;
    void LeftOnClick();
    void RightOnClick();
    void StageImageOnClick();
    void destroyDialog();
    static float DeviceDiagonalSizeInInches();

private:
    void ShowStagePicture();
};

// The level picker "Scenes/Stage_LevelSelector" of the stage picked.
class LevelSelectorScript final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> left, right, LevelObject, home;  // set in the scene
    Engine::Ref<Engine::GameObject> LevelText, loading;
    Engine::Ref<Engine::Ui::Button> btn1, btn2, btn3, homeBtn;
    std::vector<JsonWord> words;
    int level = 1, numLevels = 1, subLevel = 0;

    void Start() override;
    void Update() override;
    void LeftOnClick();
    void RightOnClick();
    void WordImageOnClick();
    void HomeOnClick();
    // The word to start the level at (stages other than 2), into the reader and the stored index.
    void FindNextWord();

private:
    void OnDocument(const Engine::Assets::Load<Engine::Assets::TextAsset>& document);
};

// The stage-2 sound picker "Scenes/Sound_Selector": one button per sound of the level.
class SoundSelectorScript final : public Engine::Behaviour {
public:
    SoundSelectorScript();

    Engine::Ref<Engine::GameObject> home, background, soundContainer;  // set in the scene
    std::shared_ptr<const Engine::Assets::Sprite> soundImage;
    std::string font;
    Engine::Vector2 soundSize{220, 160};
    Engine::Ref<Engine::GameObject> soundObject, textMesh;  // the button and label made last
    std::vector<std::string> sounds;
    Engine::Ref<Engine::Ui::Button> homeBtn;
    std::vector<JsonWord> words;
    int subLevel = 0;
    std::string stage_path;  // the stage's picture folder, fixed when the component is made

    void Start() override;
    void getSounds();
    void onSoundClick(std::string soundString);
    void HomeOnClick();
};

// The reward scene "RewardScene": a sticker row (four on stage 1, three on the others).
class RewardSceneScript final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> home;  // set in the scene
    std::string stickerTemplate;
    Engine::Ref<Engine::GameObject> rewards;
    Engine::Ref<Engine::Ui::Button> btn5;
    int subLevel = 0;
    float width = 0;

    void Start() override;
    void LoadStickers(const std::string& path, Engine::Vector3 position);
    void HomeOnClick();
    // The step after the reward: true when words of the level (on stage 2 of its sound) are
    // still to be done, which the reader and the stored index then point at.
    bool IncrSubLevel();
};

// On the sticker templates: each sticker leads on to the next word or the next choice.
class RewardsScript final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> reward1, reward2, reward3, reward4;  // set in the template
    Engine::Ref<Engine::Ui::Button> btn1, btn2, btn3, btn4;
    int stage = 0, subLevel = 0;

    void Start() override;
    void RewardOnClick();
    bool IncrSubLevel();
};

// A small icon of the words done in the level: "{0} of 12" (stages 1 and 2) or "{0} of 20".
class ProgressBarScript final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> icon, text;  // set in the scene: the picture and its label
    int stage = 0, level = 0, subLevel = 0, numSubLevels = 0, numCompletedLevels = 0;

    void Start() override;
    void wordComplete();
};

// The resume step after a reward, shared by the reward scene and its stickers: after the level
// played (beyond stage 1, the finished word's sound in it), true when some of its words are not
// done yet, and the reader's word and the stored index then name the first of them; else both
// name its first word, where the next visit starts again. The preferences are saved.
bool AdvanceAfterReward(int subLevel);

}  // namespace Quendle::WordBuilder
