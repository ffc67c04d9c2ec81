/*
 * Runs the menus around the play: picking a stage, a level and, in stage 2, a sound, and then the
 * reward. Each choice is kept in GlobalData or the user record, or both, because the next scene
 * starts with new components and reads it back from there. The level picker loads the JSON
 * documents into JSONReader before it opens the next scene; the sound picker relies on that and
 * only reads the questions for its sound. After the reward video, the sticker buttons use the
 * stored question, level and stage to decide where to go.
 */
#include "Submodules/QDL_SM/standalone/Menus.h"

#include <algorithm>

#include "Submodules/QDL_SM/GlobalData.h"
#include "Submodules/QDL_SM/JSONReader.h"
#include "Submodules/QDL_SM/ScoreRules.h"
#include "_PROJECT/User.h"
#include "_PROJECT/scenes/MenuParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/media/VideoPlayer.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Bind.h"
#include "engine/ui/Button.h"
#include "engine/ui/PictureLoad.h"
#include "engine/ui/ScreenFit.h"
#include "engine/ui/Text.h"

namespace Quendle::SoundManipulation {

using namespace Engine;
using Container::MenuParts::ButtonOf;
using Container::MenuParts::SetNumber;
using Container::MenuParts::SetShown;
using Container::MenuParts::ShowArrows;
using Container::MenuParts::Shrink;

namespace {
Store::Preferences& Prefs() { return Store::Preferences::Instance(); }
Container::User& TheUser() { return Container::User::Instance(); }

std::string Prefixed(const std::string& scene) { return GlobalData::superProjectString() + scene; }
// No slash is added after the prefix, so a prefix that is not empty must end in one. For "words"
// and stage 2 the file name is words_stage2.json.
std::string DocumentKey(const char* kind, int stage) {
    return Format("Assets/{0}Addressable_Resources/JSONFiles/{1}_stage{2}.json", GlobalData::superProjectString(), kind, stage);
}

// The turn stored for the level (and sound), else 0.
int StoredTurn(int stage, int level, const std::string& sound) {
    // The user's name is part of the lookup, so players on one device keep separate turns.
    return GlobalData::StoredTurn(Prefs().GetString("CurrentUsername"), stage, level, sound).value_or(0);
}
}  // namespace

// ---------------------------------------------------------------- stage picker

int StageSelectorScript::StageCount() const { return 4; }

void StageSelectorScript::StagePicked() {
    GlobalData::SetStage(stage);
    // Levels count from 1, so 0 stands for none picked yet; LevelImageOnClick sets the real one.
    GlobalData::SetLevel(0);
    SceneManager::LoadScene(Prefixed("Scenes/LevelSelectorScene"));
}

// ---------------------------------------------------------------- level picker

void LevelSelectorScript::Start() {
    SetShown(loading, false);
    stage = TheUser().Stage;
    // Needed before the clamp below. With 5 levels, a stored 7 becomes 5 and a stored 0 becomes 1.
    // The lower bound is applied last, so the result is at least 1 even for a stage without
    // levels.
    numLevels = GlobalData::LevelsInStage(stage);
    // The level she played last, within the stage (the first when there is none).
    level = std::max(1, std::min(TheUser().CurrentLevel, numLevels));
    SetNumber(LevelText, level);
    btn1 = ButtonOf(left);
    btn2 = ButtonOf(right);
    btn3 = ButtonOf(levelImage);
    homeBtn = ButtonOf(home);
    // The handlers are bound only where a button was found, so a scene object without one is
    // passed over.
    if (auto* b = btn1.Get()) Ui::Bind(b->onClick, *this, &LevelSelectorScript::LeftOnClick);
    if (auto* b = btn2.Get()) Ui::Bind(b->onClick, *this, &LevelSelectorScript::RightOnClick);
    if (auto* b = btn3.Get()) Ui::Bind(b->onClick, *this, &LevelSelectorScript::LevelImageOnClick);
    if (auto* b = homeBtn.Get()) Ui::Bind(b->onClick, *this, &LevelSelectorScript::HomeOnClick);
    Shrink(home, Ui::ScreenFactor(7.5f));
}

void LevelSelectorScript::Update() {
    // The arrow at either end of the range is hidden in any case. The others are brought back only
    // when nothing is loading; without that test, the arrows hidden by LevelImageOnClick would
    // return on the next frame.
    const bool busy = Container::MenuParts::TurnLoadingRing(loading);
    if (level == 1) SetShown(left, false);
    else if (!busy) SetShown(left, true);
    if (level == numLevels) SetShown(right, false);
    else if (!busy) SetShown(right, true);
}

void LevelSelectorScript::LeftOnClick() {
    // Checked here too, since the arrow is hidden only at the next Update and a second click may
    // come first.
    if (level > 1) --level;
    SetNumber(LevelText, level);
}

void LevelSelectorScript::RightOnClick() {
    if (level < numLevels) ++level;
    SetNumber(LevelText, level);
}

void LevelSelectorScript::HomeOnClick() { SceneManager::LoadScene("Scenes/StageSelectorScene"); }

// Undoes LevelImageOnClick after a failed load. The arrows are left to Update, which shows them
// again once the ring is gone.
void LevelSelectorScript::ShowLevel() {
    SetShown(loading, false);
    SetShown(levelImage, true);
}

void LevelSelectorScript::LevelImageOnClick() {
    SetShown(loading, true);
    for (auto* o : {&left, &right, &levelImage}) SetShown(*o, false);
    Log::Info(Format("Level {0} selected", level));
    GlobalData::SetLevel(level);
    auto& user = TheUser();
    user.CurrentLevel = level;
    // In stage 2 the stored turn depends on the sound, so both wait for onSoundClick. In other
    // stages the sound is cleared, so that one chosen earlier in stage 2 does not carry over.
    if (stage != 2) {
        GlobalData::SetQuestion(StoredTurn(stage, level, ""));
        user.ChosenSound.clear();
    }
    StartRoutine(loadJsonFiles());
}

Routine LevelSelectorScript::loadJsonFiles() {
    auto& store = Assets::Store::Instance();
    auto questions = store.LoadText(DocumentKey("questions", stage));
    auto sounds = store.LoadText(DocumentKey("sounds", stage));
    // Both loads are already under way, so the wait lasts as long as the slower one. The condition
    // holds its own copies of the two handles.
    Until both([questions, sounds] { return questions->IsDone() && sounds->IsDone(); });
    co_await both;
    // A document that cannot be had is said, and the level can be picked again (or home).
    for (const auto& load : {questions, sounds})
        if (!load->Succeeded()) {
            Log::Error("The level's documents could not be loaded: " + load->Error());
            ShowLevel();
            co_return;
        }
    // The text must be set before it is read. In stage 2 the questions are only set here, because
    // they are read per sound; onSoundClick reads them later from this same text.
    JSONReader::SetJsonFileQuestions(*questions->Result());
    if (stage != 2) JSONReader::ReadInJSONQuestions(stage, level, std::nullopt);
    JSONReader::SetJsonFileSounds(*sounds->Result());
    JSONReader::ReadInJSONSounds(stage, level);
    // Stage 3 loads the words of stages 1, 2 and 3, one after another. Each document is read
    // before the next is set. If one fails, the routine stops before the scene changes, and a new
    // pick starts again from the questions.
    for (int k = 1; k <= stage; ++k) {
        auto words = store.LoadText(DocumentKey("words", k));
        co_await Completion(words);
        if (!words->Succeeded()) {
            Log::Error("The level's documents could not be loaded: " + words->Error());
            ShowLevel();
            co_return;
        }
        JSONReader::SetJsonFileWords(*words->Result());
        JSONReader::ReadInJSONWords(k);
    }
    SceneManager::LoadScene(Prefixed(stage == 2 ? "Scenes/SoundSelectorScene" : "Scenes/SMMainScene"));
}

// ---------------------------------------------------------------- sound picker

SoundSelectorScript::SoundSelectorScript()
    : stage_path(Format("Assets/{0}Addressable_Resources/Sprites/Stage{1}/", GlobalData::superProjectString(), GlobalData::Stage())) {}

void SoundSelectorScript::Start() {
    stage = TheUser().Stage;
    level = TheUser().CurrentLevel;
    getSounds();
    homeBtn = ButtonOf(home);
    if (auto* b = homeBtn.Get()) Ui::Bind(b->onClick, *this, &SoundSelectorScript::HomeOnClick);
    Ui::LoadPictureInto(background, stage_path + "Backgrounds/soundman_bg_1.jpg");
    const float f = Ui::ScreenFactor(7.5f);
    if (GameObject* zov = GameObject::Find("ZovBottom")) Ui::ShrinkToFit(*zov, f);
    Shrink(home, f);
}

void SoundSelectorScript::getSounds() {
    // Read before the container is checked, so the list is filled even when there is nowhere to
    // put the buttons.
    sounds = JSONReader::ReadInSoundsInLevel(stage, level);
    auto* container = soundContainer.Get();
    if (!container) return;
    // The click handler goes through a Ref and checks it, so a click does nothing once this
    // component is gone.
    Ref<SoundSelectorScript> self(this);
    Container::MenuParts::AddSoundButtons(*container, sounds, soundSize, soundImage, font, [self](const std::string& s) {
        if (auto* me = self.Get()) me->onSoundClick(s);
    }, soundObject, textMesh);
}

void SoundSelectorScript::onSoundClick(std::string soundString) {
    GlobalData::SetSound(soundString);
    TheUser().ChosenSound = soundString;
    // Completes what the level picker left open for stage 2: the questions of this sound and its
    // stored turn, both before the play opens.
    JSONReader::ReadInJSONQuestions(stage, level, soundString);
    GlobalData::SetQuestion(StoredTurn(GlobalData::Stage(), GlobalData::Level(), soundString));
    SceneManager::LoadScene("Scenes/SMMainScene");
}

void SoundSelectorScript::HomeOnClick() { SceneManager::LoadScene("Scenes/StageSelectorScene"); }

// ---------------------------------------------------------------- reward scene

std::string RewardSceneScript::StickerPicture(int stage, int level, const std::string& sound, int n) {
    // Stage 2 has stickers per sound: level 3, sound "sh", number 1 gives stage2_level3_sh_1.png.
    // In stage 1 the same level and number give stage1_level3_1.png, and the sound is ignored.
    std::string file = stage == 2 ? Format("stage{0}_level{1}_{2}_{3}.png", stage, level, sound, n)
                                  : Format("stage{0}_level{1}_{2}.png", stage, level, n);
    return Format("Assets/{0}Addressable_Resources/Sprites/Rewards/Stage{1}/", GlobalData::superProjectString(), stage) + file;
}

void RewardSceneScript::Start() {
    stage = TheUser().Stage;
    level = TheUser().CurrentLevel;
    btn5 = ButtonOf(home);
    if (auto* b = btn5.Get()) {
        Ui::Bind(b->onClick, *this, &RewardSceneScript::HomeOnClick);
        // Stays off until ShowRewards has finished with the video.
        b->interactable = false;
    }
    // Set before the routine starts, because LoadStickers passes it on to size the row.
    width = Ui::ScreenFactor(1);
    Shrink(home, width / 7.5f);
    StartRoutine(ShowRewards());
}

Routine RewardSceneScript::ShowRewards() {
    if (auto* v = videoPlayer.Get()) v->Play();
    // Until the video has begun and stopped. One that cannot start, or does not end within its
    // length and two seconds more, counts as over: the stickers and home never stay out of reach.
    const double limit = Time::unscaledTime() + (videoPlayer ? videoPlayer->length() : 0) + 2.0;
    // The player is fetched anew each frame, as it may vanish during the wait. The loop ends when
    // there is no player, when it has stopped after showing a frame, or when it is neither playing
    // nor starting. For a video of 12 seconds, the time limit falls 14 seconds after the start.
    for (;;) {
        auto* v = videoPlayer.Get();
        if (!v || (v->frame() > 0 && !v->isPlaying()) || (!v->isPlaying() && !v->isStarting())) break;
        if (Time::unscaledTime() >= limit) {
            Log::Warning("The reward video did not end: going on");
            v->Pause();
            break;
        }
        co_await NextFrame();
    }
    // Its last picture would stand behind the stickers.
    if (auto* v = videoPlayer.Get()) v->gameObject().SetActive(false);
    LoadStickers(Format("Assets/{0}Addressable_Resources/Prefabs/RewardStickers_x3", GlobalData::superProjectString()), {0, 0, 0});
    // Home does not wait for the stickers: the routine awaits nothing after the video.
    if (auto* b = btn5.Get()) b->interactable = true;
}

void RewardSceneScript::LoadStickers(const std::string& path, Vector3 position) {
    Ref<RewardSceneScript> self(this);
    Container::MenuParts::LoadStickerRow(path, position, width, [self, path](GameObject& row) {
        auto* me = self.Get();
        if (!me) return;
        me->stickerTemplate = path;
        me->rewards = Ref<GameObject>(&row);
        // Stage and level are copied into the callback, so it does not need this component to name
        // a picture. The sound is read from GlobalData when the callback runs.
        Container::MenuParts::LoadStickerPictures(row, [stage = me->stage, level = me->level](int n) {
            return StickerPicture(stage, level, GlobalData::Sound(), n);
        });
    });
}

void RewardSceneScript::HomeOnClick() { SceneManager::LoadScene("Scenes/StageSelectorScene"); }

void RewardsScript::Start() {
    btn1 = ButtonOf(reward1);
    btn2 = ButtonOf(reward2);
    btn3 = ButtonOf(reward3);
    // The three stickers share one handler, so it makes no difference which is pressed; one
    // without a button is skipped.
    for (auto* b : {&btn1, &btn2, &btn3})
        if (auto* button = b->Get()) Ui::Bind(button->onClick, *this, &RewardsScript::RewardOnClick);
}

void RewardsScript::RewardOnClick() {
    // The order of the tests matters. A question other than 0 leads back into the play. At 0, the
    // last level of a stage leads to the stage picker, even in stage 2. Only before the last level
    // does stage 2 go to its sound picker and any other stage to the level picker.
    if (GlobalData::Question() != 0) SceneManager::LoadScene("Scenes/SMMainScene");
    else if (GlobalData::Level() >= GlobalData::LevelsInStage(GlobalData::Stage())) SceneManager::LoadScene("Scenes/StageSelectorScene");
    else if (GlobalData::Stage() == 2) SceneManager::LoadScene("Scenes/SoundSelectorScene");
    else SceneManager::LoadScene("Scenes/LevelSelectorScene");
}

}  // namespace Quendle::SoundManipulation
