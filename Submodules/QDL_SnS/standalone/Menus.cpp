/*
 * Leads the player from a stage to a level, in stage 2 also to a sound, then into play, and from
 * the reward back to the picker that comes next. The scripts hand nothing to each other directly:
 * choices travel between scenes in GlobalData, the user and JSONReader. Question files and sticker
 * rows arrive through callbacks, which hold a Ref or weak pointer and check it first, because the
 * player may have left the scene by then.
 */
#include "Submodules/QDL_SnS/standalone/Menus.h"

#include <algorithm>

#include "Submodules/QDL_SnS/GlobalData.h"
#include "Submodules/QDL_SnS/JSONReader.h"
#include "_PROJECT/User.h"
#include "_PROJECT/scenes/MenuParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Bind.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureLoad.h"
#include "engine/ui/ScreenFit.h"
#include "engine/ui/Text.h"

namespace Quendle::SoundsAndSymbols {

using namespace Engine;
using Container::MenuParts::ButtonOf;
using Container::MenuParts::Shrink;
using Container::MenuParts::SetNumber;
using Container::MenuParts::SetShown;
using Container::MenuParts::ShowArrows;
using Engine::Ui::LoadPictureInto;

namespace {
constexpr const char* kStagePicker = "Scenes/StageSelectorScene";
constexpr const char* kLevelPicker = "Scenes/LevelSelectorScene";
constexpr const char* kSoundPicker = "Scenes/SoundSelectorScene";
constexpr const char* kPlay = "Scenes/SnSMainScene";

Store::Preferences& Prefs() { return Store::Preferences::Instance(); }
Container::User& TheUser() { return Container::User::Instance(); }


}  // namespace

// ---------------------------------------------------------------- stage picker

int StageSelectorScript::StageCount() const { return GlobalData::NumStages(); }

void StageSelectorScript::StagePicked() {
    GlobalData::SetStage(stage);
    // Level 0 means none is picked yet, as the level picker counts from 1.
    GlobalData::SetLevel(0);
    SceneManager::LoadScene(kLevelPicker);
}

// ---------------------------------------------------------------- level picker

void LevelSelectorScript::Start() {
    // Bounds both the starting level and the right arrow. With 5 levels, a stored level of 9 opens
    // on 5 and a stored 0 or -1 opens on 1; the outer max gives 1 even for a stage without levels.
    numLevels = GlobalData::LevelsInStage(GlobalData::Stage());
    // The level she played last, within the stage (the first when there is none).
    level = std::max(1, std::min(TheUser().CurrentLevel, numLevels));
    SetNumber(LevelText, level);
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
    // Refreshed on every frame from the current level, so the click handlers need only change the
    // number.
    ShowArrows(left, right, level, numLevels);
}

void LevelSelectorScript::LeftOnClick() {
    // Keeps the level in range even if a click arrives before Update has refreshed the arrows.
    if (level <= 1) return;
    --level;
    SetNumber(LevelText, level);
}

void LevelSelectorScript::RightOnClick() {
    if (level >= numLevels) return;
    ++level;
    SetNumber(LevelText, level);
}

void LevelSelectorScript::StageImageOnClick() {
    Log::Info(Format("Level {0} selected", level));
    // The choice goes to GlobalData and to the user because later screens read both: the sound
    // picker takes the level from the user, RewardsScript from GlobalData.
    GlobalData::SetLevel(level);
    auto& user = TheUser();
    user.CurrentLevel = level;
    if (GlobalData::Stage() == 2) {
        SceneManager::LoadScene(kSoundPicker);
        return;
    }
    // Outside stage 2 there is no sound to pick. One left from an earlier stage 2 game would
    // otherwise be copied into the play context by SaveScoreScript::Start.
    user.ChosenSound.clear();
    SceneManager::LoadScene(kPlay);
}

void LevelSelectorScript::HomeOnClick() { SceneManager::LoadScene(kStagePicker); }

// ---------------------------------------------------------------- sound picker

SoundSelectorScript::SoundSelectorScript()
    : stage_path(GlobalData::AssetKey(Format("Sprites/Stage{0}/", GlobalData::Stage()))) {}

void SoundSelectorScript::Start() {
    // Stage and level must be set before getSounds, which names the question file by stage and
    // filters by both once it has loaded.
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
    // The callback is kept by the load itself, so a shared pointer in it would make the load own
    // itself and never be freed.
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
        // The order matters: the text must be in JSONReader before the level's sounds can be read
        // from it. That list also stays there for RewardsScript::lastSoundComplete.
        JSONReader::SetJsonFileQuestions(document->Result()->text);
        JSONReader::ReadInSoundsInLevel(me->stage, me->level);
        me->sounds = JSONReader::SoundsInLevel();
        me->MakeSoundButtons();
    });
}

void SoundSelectorScript::MakeSoundButtons() {
    auto* container = soundContainer.Get();
    if (!container) return;
    Ref<SoundSelectorScript> self(this);
    Container::MenuParts::AddSoundButtons(*container, sounds, soundSize, soundImage, font, [self](const std::string& s) {
        // The buttons' handler goes through the Ref, so a click that comes after this script is
        // gone does nothing.
        if (auto* me = self.Get()) me->onSoundClick(s);
    }, soundObject, textMesh);
}

void SoundSelectorScript::onSoundClick(std::string soundString) {
    GlobalData::SetSound(soundString);
    // SaveScoreScript takes the sound from the user, so setting it in GlobalData alone would not
    // be enough.
    TheUser().ChosenSound = soundString;
    JSONReader::ReadInJSONQuestions(stage, level, soundString);
    SceneManager::LoadScene(kPlay);
}

void SoundSelectorScript::HomeOnClick() { SceneManager::LoadScene(kStagePicker); }

// ---------------------------------------------------------------- reward screen

std::string RewardSceneScript::StickerPicture(int stage, int n) {
    // The stage is used twice: stage 2 and n 3 give "Sprites/Rewards/Stage2/reward_2.2.3.png".
    return GlobalData::AssetKey(Format("Sprites/Rewards/Stage{0}/reward_{0}.2.{1}.png", stage, n));
}

void RewardSceneScript::Start() {
    stage = TheUser().Stage;
    level = TheUser().CurrentLevel;
    btn5 = ButtonOf(home);
    if (auto* b = btn5.Get()) Ui::Bind(b->onClick, *this, &RewardSceneScript::HomeOnClick);
    width = Ui::ScreenFactor(1);
    // Comes after stage and width are set, since the row is sized by width and its pictures are
    // chosen by stage.
    LoadStickers(GlobalData::AssetKey("Prefabs/RewardStickers_x3"), {0, 0, 0});
    Shrink(home, width / 7.5f);
}

void RewardSceneScript::LoadStickers(const std::string& path, Vector3 position) {
    Ref<RewardSceneScript> self(this);
    Container::MenuParts::LoadStickerRow(path, position, width, [self, path](GameObject& row) {
        auto* me = self.Get();
        if (!me) return;
        me->stickerTemplate = path;
        me->rewards = Ref<GameObject>(&row);
        Container::MenuParts::LoadStickerPictures(row, [stage = me->stage](int n) { return StickerPicture(stage, n); });
    });
}

void RewardSceneScript::HomeOnClick() { SceneManager::LoadScene(kStagePicker); }

void RewardsScript::Start() {
    btn1 = ButtonOf(reward1);
    btn2 = ButtonOf(reward2);
    btn3 = ButtonOf(reward3);
    // All three stickers share one handler, so it makes no difference which is tapped.
    for (auto* b : {&btn1, &btn2, &btn3})
        if (auto* button = b->Get()) Ui::Bind(button->onClick, *this, &RewardsScript::RewardOnClick);
}

// Looks only at the last sound of the level and only at whether its key exists, whatever the
// value. For stage 2, level 1 and a last sound "s" the key is "AttemptsForLevel2.1.s". An empty
// sound list counts as not complete.
bool RewardsScript::lastSoundComplete() {
    const auto& sounds = JSONReader::SoundsInLevel();
    if (sounds.empty()) return false;
    return Prefs().HasKey(Format("AttemptsForLevel{0}.{1}.{2}", GlobalData::Stage(), GlobalData::Level(), sounds.back()));
}

// Stage 2 returns to the sound picker until the last sound has its key. After that, as in other
// stages, a level below the stage's last leads to the level picker and the last one to the stage
// picker: with 5 levels, 4 goes to the levels and 5 to the stages.
void RewardsScript::RewardOnClick() {
    if (GlobalData::Stage() == 2 && !lastSoundComplete()) SceneManager::LoadScene(kSoundPicker);
    else if (GlobalData::Level() < GlobalData::LevelsInStage(GlobalData::Stage())) SceneManager::LoadScene(kLevelPicker);
    else SceneManager::LoadScene(kStagePicker);
}

}  // namespace Quendle::SoundsAndSymbols
