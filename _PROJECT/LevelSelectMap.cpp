/*
 * Drives the level maps: Start unlocks the user's levels and, on the user's own stage, adds stars
 * and landscape pictures from the score list. Scene objects are found by name, so the bubble names
 * and child paths built here must match the scene. Clicks that leave the map share one leaving
 * flag, which lets a single exit through. Sticker answers are passed to SyncStickers. The rest
 * scrolls the map panel, places the back button and shows stars.
 */
#include "_PROJECT/LevelSelectMap.h"

#include "_PROJECT/MapPictures.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/StickerSync.h"
#include "_PROJECT/User.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "framework/extensions/NumericExtensions.h"

#include <algorithm>
#include <stdexcept>

namespace Quendle::Container {

namespace {

using Engine::Format;
using Engine::GameObject;

// Gives null when the object is missing or has no canvas group; SetAlpha then does nothing, so a
// bubble without a certain child is tolerated.
Engine::Ui::CanvasGroup* GroupAt(const std::string& path) {
    auto* object = GameObject::Find(path);
    return object ? object->GetComponent<Engine::Ui::CanvasGroup>() : nullptr;
}

void SetAlpha(const std::string& path, float alpha) {
    if (auto* group = GroupAt(path)) group->alpha = alpha;
}

void SetAlpha(const Engine::Ref<Engine::Ui::CanvasGroup>& group, float alpha) {
    if (auto* g = group.Get()) g->alpha = alpha;
}

// Switches the picture of a landscape piece; throws when the map has no such piece.
void SwitchPicture(const std::string& name, bool on) {
    // A missing piece throws so that ApplyPictures can abandon the level's remaining switches and
    // log once.
    auto* object = GameObject::Find(name);
    auto* picture = object ? object->GetComponent<Engine::Ui::Image>() : nullptr;
    if (!picture) throw std::runtime_error("no landscape picture " + name);
    picture->SetEnabled(on);
}

}  // namespace

void LevelSelectMap::Start() {
    User& user = User::Instance();
    if (!fileManager) fileManager = Engine::Ref<FileManager>(&FileManager::Instance());

    // Stickers are requested only when the map shown is the user's own stage. The answer goes to
    // the run-wide listener, not to this map, which may be gone by then.
    if (user.ActiveStage == user.Stage)
        StartRoutine(Network::Instance().MakeRequest(
            ApiRequest(user.Username, {}, RequestTypes::GET_STICKERS, ListenerRef(StickerSyncListener::Instance()))));

    GameObject* stickerBook = GameObject::Find("StickerBookButton");
    // More unlocked levels than the map has would name bubbles that are not there.
    const int unlocked = std::clamp(user.UnlockedLevel, 0, LevelCount(mapStage_));

    // On a stage other than the user's own, levels are only unlocked: no stars, no picture changes
    // and no sticker book. The score list is not consulted here.
    if (user.Stage != user.ActiveStage) {
        if (stickerBook) stickerBook->SetActive(false);
        for (int n = 1; n <= unlocked; ++n) EnableLevel(n);
        return;
    }
    if (stickerBook) stickerBook->SetActive(true);
    const auto& scores = user.LevelScore;
    // The index counts from 0 while bubbles and pictures count from 1, hence i + 1 below. A null
    // or short score list yields 0, which unlocks the level without stars.
    for (int i = 0; i < unlocked; ++i) {
        // A level the list has no score for yet counts as unscored.
        const int score = scores && static_cast<std::size_t>(i) < scores->size() ? (*scores)[static_cast<std::size_t>(i)] : 0;
        SetupStars(i + 1, score);
        if (score > 0) ApplyPictures(i + 1);
    }
}

void LevelSelectMap::ApplyPictures(int level) {
    const auto& table = MapPictureTable(mapStage_);
    // Levels without a table row are skipped silently; level 1 uses row 0.
    if (level < 1 || static_cast<std::size_t>(level) > table.size()) return;
    // The catch keeps a bad row from stopping Start, so later levels are still set up. Switches
    // made before the failure stay in effect.
    try {
        const auto& row = table[static_cast<std::size_t>(level - 1)];
        // Off comes before on, so a name in both lists ends up shown.
        for (const auto& name : row.off) SwitchPicture(name, false);
        for (const auto& name : row.on) SwitchPicture(name, true);
    } catch (const std::exception&) {
        Engine::Log::Warning(Format("Failed to load level image {0}", level));
    }
}

// Unlocks the bubble first, then falls through the cases: a score of 3 lights stars 3, 2 and 1,
// and a score of 2 lights stars 2 and 1. A 4 shows the diamond in place of the normal bubble and
// lights no stars. It only adds to what is shown, so a lower score later would not put stars out.
void LevelSelectMap::SetupStars(int level, int score) {
    EnableLevel(level);
    const std::string bubble = Format("LevelBubble{0}", level);
    switch (score) {
        case 3: SetAlpha(bubble + "/Stars/Star3", 1); [[fallthrough]];
        case 2: SetAlpha(bubble + "/Stars/Star2", 1); [[fallthrough]];
        case 1: SetAlpha(bubble + "/Stars/Star1", 1); break;
        case 4:
            SetAlpha(bubble + "/DimondImage", 1);
            SetAlpha(bubble + "/BubbleImage", 0);
            break;
        default: break;
    }
}

void LevelSelectMap::EnableLevel(int level) {
    const std::string bubble = Format("LevelBubble{0}", level);
    if (auto* object = GameObject::Find(bubble))
        if (auto* button = object->GetComponent<Engine::Ui::Button>()) button->interactable = true;
    SetAlpha(bubble + "/LockImage", 0);
    SetAlpha(bubble + "/NumberImage", 1);
}

// Returns true to the first caller only. Nothing here resets the flag, so call it only when an
// exit really follows.
bool LevelSelectMap::Leave() {
    if (leaving_) return false;
    leaving_ = true;
    return true;
}

void LevelSelectMap::OnLevelClicked(int level) {
    // The flag is taken before the connection check starts, so further clicks during the wait
    // cannot open a second scene or change CurrentLevel.
    if (!Leave()) return;
    User& user = User::Instance();
    user.CurrentLevel = level;
    StartRoutine(LevelClicked(user.Stage, level));
}

Engine::Routine LevelSelectMap::LevelClicked(int stage, int level) {
    // CheckConnection reports through this shared flag, which starts as false; it is read only
    // after the wait has ended.
    auto connected = std::make_shared<bool>(false);
    co_await CheckConnection(connected);
    OpenIntroOrLevel(*connected, stage, level);
}

void LevelSelectMap::OnStickerBookClicked() {
    if (Leave()) Engine::SceneManager::LoadScene(Scenes::StickerBook);
}

void LevelSelectMap::OnLogOutClicked() {
    if (Leave()) Engine::SceneManager::LoadScene(Scenes::Logout);
}

// Swaps layers by alpha alone, so both stay active. HideSounds sets the same four groups to the
// opposite values; keep the two in step.
void LevelSelectMap::ShowSounds() {
    SetAlpha(images, 0);
    SetAlpha(sounds, 1);
    SetAlpha(imageButtonOverlay, 1);
    SetAlpha(soundButtonOverlay, 0);
}

void LevelSelectMap::HideSounds() {
    SetAlpha(images, 1);
    SetAlpha(sounds, 0);
    SetAlpha(imageButtonOverlay, 0);
    SetAlpha(soundButtonOverlay, 1);
}

// Does the same work as StickerSyncListener, for requests that name the map itself as their
// listener.
void LevelSelectMap::DataRecieved(RequestTypes type, const std::string&, const ResponseData& data, bool success) {
    if (type != RequestTypes::GET_STICKERS) return;
    SyncStickers(success, data);
}

void LevelSelectMap::SaveStickers(const std::string& username, const Models::StickerData& stickerData, int stage) {
    FileManager::Instance().SaveStickers(username, stickerData, stage);
}

std::optional<std::string> LevelSelectMap::CreatePath(PathTypes type, const std::string& username, int stage) {
    return FileManager::CreatePath(type, username, stage);
}

void StickerSyncListener::DataRecieved(RequestTypes type, const std::string&, const ResponseData& data, bool success) {
    if (type == RequestTypes::GET_STICKERS) SyncStickers(success, data);
}

// ---- stage 1

void Stage1LevelSelect::Start() {
    ReplayBtn = ReplayButton;
    if (auto* button = ReplayBtn.Get()) {
        // The handler holds a Ref and tests it on each click, rather than capturing a bare `this`.
        Engine::Ref<Stage1LevelSelect> self(this);
        button->onClick.AddListener([self] {
            if (auto* map = self.Get()) map->ReplayLevelIntroScene();
        });
    }
    LevelSelectMap::Start();
}

void Stage1LevelSelect::ReplayLevelIntroScene() {
    // Only tests the flag and does not claim it: OpenWhenOnline receives its address along with
    // the dialog, as an offline attempt must not end the use of the map.
    if (!leaving())
        StartRoutine(OpenWhenOnline(Scenes::LevelIntro, "Internet connection required to play Grade R intro video.", Dialog(),
                                    LeavingFlag()));
}

void Stage1LevelSelect::ShowErrorDialog(const std::string& error) { Quendle::Container::ShowErrorDialog(Dialog(), error); }
void Stage1LevelSelect::DismissErrorDialog() { Quendle::Container::DismissErrorDialog(Dialog()); }

// ---- companions

void CameraScroll::OnDrag(Engine::PointerEventData& data) {
    auto* required = activeRequiredObject.Get();
    auto* panel = backgroundPanel.Get();
    // Drags are ignored while the required object is unset or hidden, or when there is no panel.
    if (!required || !required->activeInHierarchy() || !panel) return;
    Engine::Vector3 p = panel->localPosition();
    // With a clampNumber of 200, a panel at 190 dragged by 30 stops at 200. The default of 0 pins
    // it to x = 0.
    p.x = TarnwickCore::Extensions::NumericExtensions::Clamp(p.x + data.delta.x, -clampNumber, clampNumber);
    p.z = 0;
    panel->SetLocalPosition(p);
}

// The absolute value keeps the lower bound -clampNumber from exceeding the upper one.
void CameraScroll::SetClamp(float clamp) { clampNumber = std::abs(clamp); }

void ScaleBackButton::Start() {
    switch (atStart) {
        case StartPlacement::Offset: SetOffset(); break;
        case StartPlacement::NegativeOffset: SetNegativeOffset(); break;
        case StartPlacement::None: break;
    }
}

float ScaleBackButton::ScaledBackgroundWidth() const {
    auto* background = backgroundImage.Get();
    const auto& device = Engine::Runtime::Current().device();
    // Without a usable background the screen width is returned, which makes the spare width 0 in
    // both placements. The height test also prevents a division by zero.
    if (!background || background->transform().sizeDelta.y <= 0) return static_cast<float>(device.screenWidth);
    const auto size = background->transform().sizeDelta;
    // The background is taken as scaled to full screen height: 2000 by 1000 on a screen 800 high
    // becomes 1600 wide.
    return size.x * static_cast<float>(device.screenHeight) / size.y;
}

void ScaleBackButton::SetOffset() {
    const float W = static_cast<float>(Engine::Runtime::Current().device().screenWidth);
    const float spare = W - ScaledBackgroundWidth();
    Engine::Vector3 p = transform().position();
    // Spare width is split evenly between both sides. A 2000 wide screen with a 1600 wide
    // background gives 400 / 2 + 70 = 270; a background as wide as the screen or wider gives 70.
    p.x = spare > 0 ? spare / 2 + 70 : 70;
    p.z = 0;
    transform().SetPosition(p);
}

void ScaleBackButton::SetNegativeOffset() {
    const float W = static_cast<float>(Engine::Runtime::Current().device().screenWidth);
    const float spare = W - ScaledBackgroundWidth();
    const float margin = spare > 0 ? spare / 2 : 0;
    auto* edge = blackSpace.Get();
    Engine::Vector3 p = transform().position();
    // Mirrors SetOffset from the right: with the edge at 2000 and a margin of 200 the button lands
    // at 1730. The screen width stands in when no edge object is set.
    p.x = (edge ? edge->transform().position().x : W) - 70 - margin;
    p.z = 0;
    transform().SetPosition(p);
}

void StarCompletion::DoStars(int stars) {
    GameObject* all[] = {star1.Get(), star2.Get(), star3.Get()};
    // All stars go off first, so a lower count than before shows correctly. Values above 3 show
    // three stars, and 0 or less shows none.
    for (auto* star : all)
        if (star) star->SetActive(false);
    for (int i = 0; i < 3; ++i)
        if (stars >= i + 1 && all[i]) all[i]->SetActive(true);
}

}  // namespace Quendle::Container
