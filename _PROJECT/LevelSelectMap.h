// The level maps "Stage1LevelSelectScene" to "Stage4LevelSelectScene": one numbered bubble per
// level on a landscape. The map unlocks the levels the user may play, shows each level's stars
// or diamond, repairs or completes a piece of the landscape for every scored level, and leads
// from a level click (through the once-per-level intro) to the sound picker or the game menu.
// On the user's own stage it also asks the back-end for his stickers and offers the sticker
// book. The four maps are one design; they differ in their level count and landscape pictures,
// and the stage-1 map also replays the stage-1 introduction and has an error dialog.
//
// Small companions of the map scenes live here too: the drag-to-scroll surface, the back
// button's placement, the star display of a bubble and two empty markers.
#pragma once
#include "_PROJECT/ApiRequest.h"
#include "_PROJECT/FileManager.h"
#include "_PROJECT/HubNavigation.h"
#include "_PROJECT/HubService.h"
#include "_PROJECT/Network.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

#include <optional>
#include <string>

namespace Quendle::Container {

class LevelSelectMap : public Engine::Behaviour, public NetworkListener {
public:
    // The record files of the store, as the map names them for its sticker record.
    using PathTypes = FileManager::PathTypes;

    // Set in the scene.
    Engine::Ref<Engine::Ui::CanvasGroup> images;  // the landscape layer
    Engine::Ref<Engine::Ui::CanvasGroup> sounds;  // the layer naming each level's sounds
    Engine::Ref<Engine::Ui::CanvasGroup> imageButtonOverlay;
    Engine::Ref<Engine::Ui::CanvasGroup> soundButtonOverlay;
    Engine::Ref<FileManager> fileManager;  // taken at start when the scene leaves it unset

    int MapStage() const { return mapStage_; }

    void Start() override;

    void SetupStars(int level, int score);
    void EnableLevel(int level);
    void OnLevelClicked(int level);
    void OnStickerBookClicked();
    void OnLogOutClicked();
    void ShowSounds();
    void HideSounds();

    // The sticker download's outcome; every other kind of request is ignored.
    void DataRecieved(RequestTypes type, const std::string& message, const ResponseData& data, bool success) override;
    void SaveStickers(const std::string& username, const Models::StickerData& stickerData, int stage);
    static std::optional<std::string> CreatePath(PathTypes type, const std::string& username, int stage);

protected:
    explicit LevelSelectMap(int stage) : mapStage_(stage) {}
    // Leaves the map unless it is leaving already: the first way out wins, later input is ignored.
    bool Leave();
    bool leaving() const { return leaving_; }
    bool* LeavingFlag() { return &leaving_; }

private:
    Engine::Routine LevelClicked(int stage, int level);
    void ApplyPictures(int level);

    int mapStage_;
    bool leaving_ = false;
};

class Stage1LevelSelect final : public LevelSelectMap {
public:
    Stage1LevelSelect() : LevelSelectMap(1) {}

    Engine::Ref<Engine::Ui::Button> ReplayButton;  // set in the scene
    Engine::Ref<Engine::Ui::Button> ReplayBtn;     // filled at start
    Engine::Ref<Engine::Ui::CanvasGroup> errorDialog;
    Engine::Ref<Engine::Ui::Text> errorTitleText;
    Engine::Ref<Engine::Ui::Text> errorText;

    void Start() override;
    void ReplayLevelIntroScene();
    void ShowErrorDialog(const std::string& error);
    void DismissErrorDialog();

private:
    ErrorDialog Dialog() const { return {errorDialog, errorTitleText, errorText}; }
};

class Stage2LevelSelect final : public LevelSelectMap {
public:
    Stage2LevelSelect() : LevelSelectMap(2) {}
};

class Stage3LevelSelect final : public LevelSelectMap {
public:
    Stage3LevelSelect() : LevelSelectMap(3) {}
    Engine::Ref<Network> network;  // held, not used
};

class Stage4LevelSelect final : public LevelSelectMap {
public:
    Stage4LevelSelect() : LevelSelectMap(4) {}
    Engine::Ref<Network> network;  // held, not used
};

// Hears the maps' sticker downloads for the whole run, so that a download still updates the
// sticker books when its map has been left before the answer came.
class StickerSyncListener final : public HubService<StickerSyncListener>, public NetworkListener {
public:
    static constexpr const char* kObjectName = "StickerSyncListener";
    void Awake() override { RegisterOnWake(); }
    void DataRecieved(RequestTypes type, const std::string& message, const ResponseData& data, bool success) override;
};

// The map's drag surface: dragging moves the map panel sideways, within the map's edges.
class CameraScroll final : public Engine::Behaviour, public Engine::Ui::IDragHandler {
public:
    Engine::Ref<Engine::Transform> backgroundPanel;
    Engine::Ref<Engine::GameObject> activeRequiredObject;  // scrolling only while it is shown
    float clampNumber = 0;                                 // half the allowed horizontal travel

    void OnDrag(Engine::PointerEventData& data) override;
    void SetClamp(float clamp);
};

// Places the map's back button inside the map background as the screen shows it.
class ScaleBackButton final : public Engine::Behaviour {
public:
    enum class StartPlacement { None, Offset, NegativeOffset };

    Engine::Ref<Engine::GameObject> blackSpace;  // the object at the map's right edge
    Engine::Ref<Engine::Ui::Image> backgroundImage;
    StartPlacement atStart = StartPlacement::None;  // which placement the scene asks for at start

    void Start() override;
    void SetOffset();
    void SetNegativeOffset();

private:
    float ScaledBackgroundWidth() const;
};

// A bubble's three stars.
class StarCompletion final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> star1, star2, star3;
    void DoStars(int stars);
};

// Markers of the map scenes, without behaviour.
class LevelSelect final : public Engine::Behaviour {};
class BackgroundSwap final : public Engine::Behaviour {};

}  // namespace Quendle::Container
