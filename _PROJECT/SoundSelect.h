// The stage-2 sound picker "SoundSelectScene": one picture button per sound of the current
// level, laid out in one, two or three rows or a grid of four. The chosen sound becomes
// User.ChosenSound, which the game menu, the games and the score stores use for every stage-2
// record; the picker also tells the level-score rule how many sounds the level has.
#pragma once
#include "_PROJECT/HubNavigation.h"
#include "_PROJECT/JsonObjects.h"
#include "_PROJECT/SpriteAtlas.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle::Container {

class SoundSelect final : public Engine::Behaviour {
public:
    static constexpr const char* kAtlasKey = "Assets/_PROJECT/Sprites/SoundSelect/SoundSelectAtlas";
    using Images = std::vector<Engine::Ref<Engine::Ui::Image>>;

    // Set in the scene.
    std::shared_ptr<const Engine::Assets::TextAsset> JsonFile;  // the sound map of the levels
    Engine::Ref<Engine::Ui::CanvasGroup> OneRow, TwoRow, ThreeRow, GridLayout;
    Images OneRowImages, TwoRowImages, ThreeRowImages, GridImages;
    Engine::Ref<Engine::Ui::CanvasGroup> errorDialog;
    Engine::Ref<Engine::Ui::Text> errorTitleText;
    Engine::Ref<Engine::Ui::Text> errorText;

    // Filled at run time.
    int currentLevel = 0;
    JsonObjects::JsonSoundSelectMap map;
    std::shared_ptr<SpriteAtlas> soundButtons;
    Engine::Ref<Engine::Ui::CanvasGroup> layout;
    Images layoutImages;

    void Start() override;
    // Reads the sound map and sets the level's sound count; false when it has no usable level.
    bool ReadJson();
    void ShowSoundOptions();
    void DisplayImage(const std::vector<std::string>& imagePath, int soundCount);
    void OnSoundClick(int index);
    void OnBackClicked();
    void OnReplayPressed();
    void ShowErrorDialog(const std::string& error);
    void DismissErrorDialog();

    // The picture code of a sound on a level ("ai_long" for "ai" on level 4); none for a sound
    // the pictures do not cover.
    static std::optional<std::string> PictureCode(const std::string& sound, int level);

private:
    Engine::Routine LoadAtlas();
    void SetPictures();
    void HideLayout();
    const std::vector<std::string>* LevelSounds() const;
    ErrorDialog Dialog() const { return {errorDialog, errorTitleText, errorText}; }

    std::vector<std::string> codes_;
    bool leaving_ = false;
};

}  // namespace Quendle::Container
