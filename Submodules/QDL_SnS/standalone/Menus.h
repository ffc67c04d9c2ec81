// Sounds and Symbols' own screens when it runs alone, without the hub: the stage picker, the
// level picker, the stage-2 sound picker and the reward screen with its sticker buttons. They
// write the module settings and the content reader, and the signed-in user record too: the
// play scene takes its stage, level and sound from that record, and without the hub nothing
// else fills it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "_PROJECT/scenes/NumberedStagePicker.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
namespace Ui {
class Button;
class Text;
}  // namespace Ui
}  // namespace Engine

namespace Quendle::SoundsAndSymbols {

// The stage picker "Scenes/StageSelectorScene": a stage picture between two arrows.
class StageSelectorScript final : public Container::MenuParts::NumberedStagePicker {
protected:
    int StageCount() const override;
    void StagePicked() override;
};

// The level picker "Scenes/LevelSelectorScene" of the stage picked.
class LevelSelectorScript final : public Engine::Behaviour {
public:
    int level = 1;
    int numLevels = 0;
    Engine::Ref<Engine::GameObject> left, right, levelImage, home;  // set in the scene
    Engine::Ref<Engine::GameObject> LevelText;
    Engine::Ref<Engine::Ui::Button> btn1, btn2, btn3, homeBtn;

    void Start() override;
    void Update() override;
    void LeftOnClick();
    void RightOnClick();
    void StageImageOnClick();  // the level picture
    void HomeOnClick();
};

// The stage-2 sound picker "Scenes/SoundSelectorScene": one button per sound of the level.
class SoundSelectorScript final : public Engine::Behaviour {
public:
    SoundSelectorScript();

    Engine::Ref<Engine::GameObject> home, background, soundContainer;  // set in the scene
    std::shared_ptr<const Engine::Assets::Sprite> soundImage;          // the sound buttons' picture
    std::string font;                                                  // the labels' font ("" the default)
    Engine::Vector2 soundSize{220, 160};                               // a sound button's size
    int stage = 0, level = 0;
    Engine::Ref<Engine::GameObject> soundObject, textMesh;  // the button and label made last
    std::vector<std::string> sounds;
    Engine::Ref<Engine::Ui::Button> homeBtn;
    std::string stage_path;  // the stage's picture folder, fixed when the component is made

    void Start() override;
    void getSounds();
    void onSoundClick(std::string soundString);
    void HomeOnClick();

private:
    void MakeSoundButtons();
};

// The reward screen "RewardScene": the sticker row of the finished level and a home button.
class RewardSceneScript final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> home;  // set in the scene
    std::string stickerTemplate;           // the loaded template's key
    Engine::Ref<Engine::GameObject> rewards;
    Engine::Ref<Engine::Ui::Button> btn5;
    int stage = 0, level = 0;
    float width = 0;

    void Start() override;
    // Loads the sticker template and makes its copy at the position, with the level's pictures.
    void LoadStickers(const std::string& path, Engine::Vector3 position);
    void HomeOnClick();

    // "Assets/{prefix}Addressable_Resources/Sprites/Rewards/Stage{s}/reward_{s}.2.{n}.png".
    static std::string StickerPicture(int stage, int n);
};

// On the sticker template: each sticker leads on to the next choice.
class RewardsScript final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> reward1, reward2, reward3;  // set in the template
    Engine::Ref<Engine::Ui::Button> btn1, btn2, btn3;

    void Start() override;
    void RewardOnClick();
    // The preference "AttemptsForLevel{stage}.{level}.{last sound of the level}" exists; false
    // when the level has no sounds.
    static bool lastSoundComplete();
};

}  // namespace Quendle::SoundsAndSymbols
