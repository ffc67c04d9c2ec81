#include "Submodules/QDL_SnS/standalone/Menus.h"

#include <algorithm>

#include "Submodules/QDL_SnS/GlobalData.h"
#include "Submodules/QDL_SnS/JSONReader.h"
#include "_PROJECT/User.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Bind.h"
#include "engine/ui/Build.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenFit.h"
#include "engine/ui/Text.h"

namespace Quendle::SoundsAndSymbols {

using namespace Engine;

namespace {
constexpr const char* kStagePicker = "Scenes/StageSelectorScene";
constexpr const char* kLevelPicker = "Scenes/LevelSelectorScene";
constexpr const char* kSoundPicker = "Scenes/SoundSelectorScene";
constexpr const char* kPlay = "Scenes/SnSMainScene";

Store::Preferences& Prefs() { return Store::Preferences::Instance(); }
Container::User& TheUser() { return Container::User::Instance(); }

Ref<Ui::Button> ButtonOf(const Ref<GameObject>& object) {
    return Ref<Ui::Button>(object ? object->GetComponent<Ui::Button>() : nullptr);
}
void Show(const Ref<GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}
void SetLabel(const Ref<GameObject>& object, int number) {
    if (auto* o = object.Get())
        if (auto* text = o->GetComponent<Ui::Text>()) text->SetText(std::to_string(number));
}
void Shrink(const Ref<GameObject>& object, float factor) {
    if (auto* o = object.Get()) Ui::ShrinkToFit(*o, factor);
}

// Puts the picture on the object's image when it arrives; one that cannot be had leaves the
// image as it is, with a warning.
void LoadPictureInto(Ref<GameObject> target, const std::string& key) {
    auto load = Assets::Store::Instance().LoadSprite(key);
    std::weak_ptr<Assets::Load<Assets::Sprite>> weak = load;
    load->OnCompleted([target, weak] {
        auto picture = weak.lock();
        if (!picture) return;
        if (!picture->Succeeded()) {
            Log::Warning(picture->Error());
            return;
        }
        if (auto* o = target.Get())
            if (auto* image = o->GetComponent<Ui::Image>()) image->SetSprite(picture->Result());
    });
}

// The small-screen warning: shown once on a screen under 5.5 inches, ever after remembered.
void WarnOfASmallScreen(StageSelectorScript& picker) {
    if (!(StageSelectorScript::DeviceDiagonalSizeInInches() < 5.5f) || Prefs().HasKey("warning")) return;
    GameObject* canvas = GameObject::Find("Canvas");
    Transform* dialog = canvas ? canvas->transform().Find("warningDialog") : nullptr;
    if (!dialog) return;
    dialog->gameObject().SetActive(true);
    if (Transform* dismiss = dialog->Find("dismissBtn"))
        if (auto* button = dismiss->gameObject().GetComponent<Ui::Button>())
            Ui::Bind(button->onClick, picker, &StageSelectorScript::destroyDialog);
    Prefs().SetString("warning", "shown");
}
}  // namespace

// ---------------------------------------------------------------- stage picker

float StageSelectorScript::DeviceDiagonalSizeInInches() {
    float inches = Ui::ScreenDiagonalInches();
    Log::Info(Format("Getting device inches: {0}", inches));
    return inches;
}

void StageSelectorScript::Start() {
    stage = 1;
    numStages = GlobalData::NumStages();
    SetLabel(StageText, stage);
    btn1 = ButtonOf(left);
    btn2 = ButtonOf(right);
    btn3 = ButtonOf(stageImage);
    if (auto* b = btn1.Get()) Ui::Bind(b->onClick, *this, &StageSelectorScript::LeftOnClick);
    if (auto* b = btn2.Get()) Ui::Bind(b->onClick, *this, &StageSelectorScript::RightOnClick);
    if (auto* b = btn3.Get()) Ui::Bind(b->onClick, *this, &StageSelectorScript::StageImageOnClick);
    WarnOfASmallScreen(*this);
}

void StageSelectorScript::Update() {
    Show(left, stage != 1);
    Show(right, stage != numStages);
}

void StageSelectorScript::LeftOnClick() {
    if (stage <= 1) return;
    --stage;
    SetLabel(StageText, stage);
}

void StageSelectorScript::RightOnClick() {
    if (stage >= numStages) return;
    ++stage;
    SetLabel(StageText, stage);
}

void StageSelectorScript::StageImageOnClick() {
    Log::Info(Format("Stage {0} selected", stage));
    GlobalData::SetStage(stage);
    GlobalData::SetLevel(0);
    // The play scene and the other screens read the stage from the user record; alone, the
    // learner plays the stage she picks.
    auto& user = TheUser();
    user.Stage = stage;
    user.ActiveStage = stage;
    SceneManager::LoadScene(kLevelPicker);
}

void StageSelectorScript::destroyDialog() {
    if (GameObject* canvas = GameObject::Find("Canvas"))
        if (Transform* dialog = canvas->transform().Find("warningDialog")) Engine::Destroy(&dialog->gameObject());
}

// ---------------------------------------------------------------- level picker

void LevelSelectorScript::Start() {
    numLevels = GlobalData::LevelsInStage(GlobalData::Stage());
    // The level she played last, within the stage (the first when there is none).
    level = std::max(1, std::min(TheUser().CurrentLevel, numLevels));
    SetLabel(LevelText, level);
    btn1 = ButtonOf(left);
    btn2 = ButtonOf(right);
    btn3 = ButtonOf(levelImage);
    homeBtn = ButtonOf(home);
    if (auto* b = btn1.Get()) Ui::Bind(b->onClick, *this, &LevelSelectorScript::LeftOnClick);
    if (auto* b = btn2.Get()) Ui::Bind(b->onClick, *this, &LevelSelectorScript::RightOnClick);
    if (auto* b = btn3.Get()) Ui::Bind(b->onClick, *this, &LevelSelectorScript::StageImageOnClick);
    if (auto* b = homeBtn.Get()) Ui::Bind(b->onClick, *this, &LevelSelectorScript::HomeOnClick);
    Shrink(home, Ui::ScreenFactor(7.5f));
}

void LevelSelectorScript::Update() {
    Show(left, level != 1);
    Show(right, level != numLevels);
}

void LevelSelectorScript::LeftOnClick() {
    if (level <= 1) return;
    --level;
    SetLabel(LevelText, level);
}

void LevelSelectorScript::RightOnClick() {
    if (level >= numLevels) return;
    ++level;
    SetLabel(LevelText, level);
}

void LevelSelectorScript::StageImageOnClick() {
    Log::Info(Format("Level {0} selected", level));
    GlobalData::SetLevel(level);
    auto& user = TheUser();
    user.CurrentLevel = level;
    if (GlobalData::Stage() == 2) {
        SceneManager::LoadScene(kSoundPicker);
        return;
    }
    user.ChosenSound.clear();
    SceneManager::LoadScene(kPlay);
}

void LevelSelectorScript::HomeOnClick() { SceneManager::LoadScene(kStagePicker); }

// ---------------------------------------------------------------- sound picker

SoundSelectorScript::SoundSelectorScript()
    : stage_path(GlobalData::AssetKey(Format("Sprites/Stage{0}/", GlobalData::Stage()))) {}

void SoundSelectorScript::Start() {
    stage = TheUser().Stage;
    level = TheUser().CurrentLevel;
    getSounds();
    homeBtn = ButtonOf(home);
    if (auto* b = homeBtn.Get()) Ui::Bind(b->onClick, *this, &SoundSelectorScript::HomeOnClick);
    LoadPictureInto(background, stage_path + "soundsym_bg_1.jpg");
    Shrink(home, Ui::ScreenFactor(7.5f));
}

void SoundSelectorScript::getSounds() {
    auto load = Assets::Store::Instance().LoadText(GlobalData::AssetKey(Format("JSONFiles/questions_stage{0}.json", stage)));
    Ref<SoundSelectorScript> self(this);
    std::weak_ptr<Assets::Load<Assets::TextAsset>> weak = load;
    load->OnCompleted([self, weak] {
        auto document = weak.lock();
        auto* me = self.Get();
        if (!document || !me) return;
        // Without the document there are no sounds to pick: only the home button leads on.
        if (!document->Succeeded()) {
            Log::Error(document->Error());
            return;
        }
        JSONReader::SetJsonFileQuestions(document->Result()->text);
        JSONReader::ReadInSoundsInLevel(me->stage, me->level);
        me->sounds = JSONReader::SoundsInLevel();
        me->MakeSoundButtons();
    });
}

void SoundSelectorScript::MakeSoundButtons() {
    auto* container = soundContainer.Get();
    if (!container) return;
    for (const auto& sound : sounds) {
        auto& button = Ui::AddButton(*container, sound, {.rect = {.position = {}, .size = soundSize}, .label = sound,
                                                          .sprite = soundImage});
        if (auto* image = button.image()) image->preserveAspect = true;
        Ref<SoundSelectorScript> self(this);
        button.onClick.AddListener([self, sound] {
            if (auto* me = self.Get()) me->onSoundClick(sound);
        });
        GameObject& object = button.gameObject();
        Transform* label = object.transform().Find("Text");
        if (auto* text = label ? label->gameObject().GetComponent<Ui::Text>() : nullptr) {
            text->alignment = Ui::TextAlignment::MiddleCenter;
            text->color = {0, 0, 0, 1};
            text->autoSize = true;
            text->fontSizeMax = 72;
            text->font = font;
            textMesh = Ref<GameObject>(&label->gameObject());
        }
        object.transform().SetLocalScale({1, 1, 1});
        Vector3 at = object.transform().localPosition();
        object.transform().SetLocalPosition({at.x, at.y, 0});
        soundObject = Ref<GameObject>(&object);
    }
}

void SoundSelectorScript::onSoundClick(std::string soundString) {
    GlobalData::SetSound(soundString);
    TheUser().ChosenSound = soundString;
    JSONReader::ReadInJSONQuestions(stage, level, soundString);
    SceneManager::LoadScene(kPlay);
}

void SoundSelectorScript::HomeOnClick() { SceneManager::LoadScene(kStagePicker); }

// ---------------------------------------------------------------- reward screen

std::string RewardSceneScript::StickerPicture(int stage, int n) {
    return GlobalData::AssetKey(Format("Sprites/Rewards/Stage{0}/reward_{0}.2.{1}.png", stage, n));
}

void RewardSceneScript::Start() {
    stage = TheUser().Stage;
    level = TheUser().CurrentLevel;
    btn5 = ButtonOf(home);
    if (auto* b = btn5.Get()) Ui::Bind(b->onClick, *this, &RewardSceneScript::HomeOnClick);
    width = Ui::ScreenFactor(1);
    LoadStickers(GlobalData::AssetKey("Prefabs/RewardStickers_x3"), {0, 0, 0});
    Shrink(home, width / 7.5f);
}

void RewardSceneScript::LoadStickers(const std::string& path, Vector3 position) {
    auto load = Assets::Store::Instance().LoadTemplate(path);
    Ref<RewardSceneScript> self(this);
    std::weak_ptr<Assets::Load<Assets::Template>> weak = load;
    load->OnCompleted([self, weak, position] {
        auto sticker = weak.lock();
        auto* me = self.Get();
        if (!sticker || !me) return;
        // Without the template the row stays empty; the home button still leads on.
        if (!sticker->Succeeded()) {
            Log::Error(sticker->Error());
            return;
        }
        me->stickerTemplate = sticker->Key();
        GameObject* row = Instantiate(sticker->Key(), position, 0);
        if (!row) return;
        me->rewards = Ref<GameObject>(row);
        int n = 0;
        for (auto* child : row->children()) {
            ++n;
            if (child->children().size() > 1) LoadPictureInto(Ref<GameObject>(child->children()[1]), StickerPicture(me->stage, n));
        }
        // Within the canvas at the place the template gives it.
        if (GameObject* canvas = GameObject::Find("Canvas")) row->SetParent(canvas, false);
        Vector3 local = row->transform().localPosition();
        if (me->width / 7.5f < 1) row->transform().SetLocalScale({me->width / 7.5f, me->width / 7.5f, 1});
        row->transform().SetLocalPosition(local);
    });
}

void RewardSceneScript::HomeOnClick() { SceneManager::LoadScene(kStagePicker); }

void RewardsScript::Start() {
    btn1 = ButtonOf(reward1);
    btn2 = ButtonOf(reward2);
    btn3 = ButtonOf(reward3);
    for (auto* b : {&btn1, &btn2, &btn3})
        if (auto* button = b->Get()) Ui::Bind(button->onClick, *this, &RewardsScript::RewardOnClick);
}

bool RewardsScript::lastSoundComplete() {
    const auto& sounds = JSONReader::SoundsInLevel();
    if (sounds.empty()) return false;
    return Prefs().HasKey(Format("AttemptsForLevel{0}.{1}.{2}", GlobalData::Stage(), GlobalData::Level(), sounds.back()));
}

void RewardsScript::RewardOnClick() {
    if (GlobalData::Stage() == 2 && !lastSoundComplete()) SceneManager::LoadScene(kSoundPicker);
    else if (GlobalData::Level() < GlobalData::LevelsInStage(GlobalData::Stage())) SceneManager::LoadScene(kLevelPicker);
    else SceneManager::LoadScene(kStagePicker);
}

}  // namespace Quendle::SoundsAndSymbols
