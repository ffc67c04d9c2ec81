// Sound Manipulation's own screens when it runs alone, without the hub: the stage picker, the
// level picker (which reads the level's documents before the play opens), the stage-2 sound
// picker and the reward scene with its video and sticker buttons. They write the module
// settings and the content reader, and the signed-in user record too: the play scene takes its
// stage, level and sound from that record, and without the hub nothing else fills it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "_PROJECT/scenes/NumberedStagePicker.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {
class GameObject;
namespace Ui {
class Button;
}  // namespace Ui
namespace Media {
class VideoPlayer;
}  // namespace Media
}  // namespace Engine

namespace Quendle::SoundManipulation {

// The stage picker "Scenes/StageSelectorScene": the stage's number between two arrows.
class StageSelectorScript final : public Container::MenuParts::NumberedStagePicker {
protected:
    int StageCount() const override;
    void StagePicked() override;
    bool SavesWarningAtOnce() const override { return true; }
};

// The level picker "Scenes/LevelSelectorScene" of the stage picked.
class LevelSelectorScript final : public Engine::Behaviour {
public:
    int stage = 0, level = 1, numLevels = 0;
    Engine::Ref<Engine::GameObject> left, right, levelImage, home;  // set in the scene
    Engine::Ref<Engine::GameObject> LevelText, loading;
    Engine::Ref<Engine::Ui::Button> btn1, btn2, btn3, homeBtn;

    void Start() override;
    void Update() override;
    void LeftOnClick();
    void RightOnClick();
    void LevelImageOnClick();
    void HomeOnClick();
    // Reads the stage's questions and sounds and the words of stages 1 up to it, then opens
    // the sound picker (stage 2) or the play.
    Engine::Routine loadJsonFiles();

private:
    void ShowLevel();
};

// The stage-2 sound picker "Scenes/SoundSelectorScene": one button per sound of the level.
class SoundSelectorScript final : public Engine::Behaviour {
public:
    SoundSelectorScript();

    Engine::Ref<Engine::GameObject> home, background, soundContainer;  // set in the scene
    std::shared_ptr<const Engine::Assets::Sprite> soundImage;
    std::string font;
    Engine::Vector2 soundSize{220, 160};
    int stage = 0, level = 0;
    std::vector<std::string> sounds;
    Engine::Ref<Engine::GameObject> soundObject, textMesh;  // the button and label made last
    Engine::Ref<Engine::Ui::Button> homeBtn;
    std::string stage_path;  // the stage's picture folder, fixed when the component is made

    void Start() override;
    void getSounds();
    void onSoundClick(std::string soundString);
    void HomeOnClick();
};

// The reward scene "RewardScene": its video first, then the sticker row of the level.
class RewardSceneScript final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> home;                   // set in the scene
    Engine::Ref<Engine::Media::VideoPlayer> videoPlayer;    // the reward video
    std::string stickerTemplate;
    Engine::Ref<Engine::GameObject> rewards;
    Engine::Ref<Engine::Ui::Button> btn5;
    int stage = 0, level = 0;
    float width = 0;

    void Start() override;
    Engine::Routine ShowRewards();
    void LoadStickers(const std::string& path, Engine::Vector3 position);
    void HomeOnClick();

    // "Assets/{prefix}Addressable_Resources/Sprites/Rewards/Stage{s}/stage{s}_level{l}[_{sound}]_{n}.png".
    static std::string StickerPicture(int stage, int level, const std::string& sound, int n);
};

// On the sticker template: each sticker leads on to the next choice.
class RewardsScript final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> reward1, reward2, reward3;  // set in the template
    Engine::Ref<Engine::Ui::Button> btn1, btn2, btn3;

    void Start() override;
    void RewardOnClick();
};

}  // namespace Quendle::SoundManipulation
