/*
 * Takes the player from stage to level to word, and after a reward on to the next word or back to
 * a picker. Each screen's Start wires its buttons, and a choice is passed to the next screen
 * through JSONReader's shared stage, level and word and through the user record. The stage must be
 * set before the level picker loads its document, and a level must be read before its words or
 * stored keys are used. Preferences hold a done flag for each finished word and an index to resume
 * at; every write to them here is saved at once.
 */
#include "Submodules/QDL_WB/standalone/Menus.h"

#include <algorithm>

#include "Submodules/QDL_WB/GlobalData.h"
#include "Submodules/QDL_WB/JSONReader.h"
#include "_PROJECT/User.h"
#include "_PROJECT/scenes/MenuParts.h"
#include "_PROJECT/scenes/NumberedStagePicker.h"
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

namespace Quendle::WordBuilder {

using namespace Engine;
using Container::MenuParts::ButtonOf;
using Container::MenuParts::Shrink;
using Container::MenuParts::SetNumber;
using Container::MenuParts::SetShown;
using Container::MenuParts::ShowArrows;

namespace {
// Each name must match the end of a path the scenes are registered under, or the move to that
// screen finds nothing.
constexpr const char* kStagePicker = "Scenes/Stage_Selector";
constexpr const char* kLevelPicker = "Scenes/Stage_LevelSelector";
constexpr const char* kSoundPicker = "Scenes/Sound_Selector";
constexpr const char* kWordScene = "Scenes/Stage1_scene";

Store::Preferences& Prefs() { return Store::Preferences::Instance(); }
Container::User& TheUser() { return Container::User::Instance(); }
// A failed save is only logged: play goes on and the caller is not told.
void SavePrefs() {
    if (auto saved = Prefs().Save(); !saved) Log::Warning("Preferences not saved: " + saved.Error());
}


// The reader takes the level picked from the stage's word document it holds.
bool ReadLevel(int level) {
    // The level is set first because SelectLevel takes no argument and works on the current one.
    // Its result goes back to the caller, and WordImageOnClick stays on the picker when it is
    // false.
    JSONReader::SetCurLevel(level);
    return JSONReader::SelectLevel();
}

// Where the picked word starts: the reader's word and the stored index the word scene reads.
void StartAt(int index, const std::string& sound) {
    // Both places get the same index, so the running session and the next visit agree. The key is
    // built from the reader's stage and level, which must therefore be set before this is called.
    JSONReader::SetSubLevel(index);
    Prefs().SetInt(JSONReader::CurrentWordKey(JSONReader::UserName(), JSONReader::Stage(), JSONReader::CurLevel(), sound), index);
    SavePrefs();
}

bool Done(const JsonWord& word) {
    // Only a stored 1 counts as done. The key depends on the reader's current user, stage and
    // level, so the answer for the same word changes with them.
    return Prefs().GetInt(JSONReader::CompletionKey(JSONReader::UserName(), JSONReader::Stage(), JSONReader::CurLevel(), word)) == 1;
}

// The position of the first word of the level (with the sound, when given) that is not done;
// none when all are.
std::optional<int> FirstUndone(const std::optional<std::string>& sound) {
    // The index returned counts through the whole level, not through the sound's words alone. With
    // sounds a, b, b and the first b done, asking for b gives 2.
    const auto& words = JSONReader::Words();
    for (std::size_t i = 0; i < words.size(); ++i)
        if ((!sound || words[i].sound_type == *sound) && !Done(words[i])) return static_cast<int>(i);
    return std::nullopt;
}
// Gives 0 also when no word has the sound or the level is empty, so the result need not name an
// existing word.
int FirstOf(const std::optional<std::string>& sound) {
    const auto& words = JSONReader::Words();
    for (std::size_t i = 0; i < words.size(); ++i)
        if (!sound || words[i].sound_type == *sound) return static_cast<int>(i);
    return 0;
}

}  // namespace

bool AdvanceAfterReward(int subLevel) {
    const auto& words = JSONReader::Words();
    // Beyond stage 1 the words counted are those of the finished word's sound (the stored index
    // names the sound on stage 2 only).
    std::optional<std::string> sound;
    // An index outside the list leaves the sound unset, and the search then covers the whole level
    // instead of reading past the end.
    if (JSONReader::Stage() != 1 && subLevel >= 0 && subLevel < static_cast<int>(words.size()))
        sound = words[subLevel].sound_type;
    const std::string keySound = sound.value_or("");
    // The search starts from the front of the level, so a word skipped earlier comes before later
    // ones. The finished word must already be marked done, or it can be picked again.
    if (auto next = FirstUndone(sound)) {
        StartAt(*next, keySound);
        return true;
    }
    StartAt(FirstOf(sound), keySound);
    return false;
}

// ---------------------------------------------------------------- stage picker

float StageSelectorScript::DeviceDiagonalSizeInInches() {
    return Container::MenuParts::NumberedStagePicker::DeviceDiagonalSizeInInches();
}

void StageSelectorScript::Start() {
    // The learner's own stage first; one within the four when the record holds none.
    stage = std::clamp(TheUser().Stage, 1, 4);
    // With 5 here the highest stage is 4: there 4 + 1 equals numStages, and the right arrow is
    // hidden.
    numStages = 5;
    ShowStagePicture();
    btn1 = ButtonOf(left);
    btn2 = ButtonOf(right);
    btn3 = ButtonOf(stageImage);
    if (auto* b = btn1.Get()) Ui::Bind(b->onClick, *this, &StageSelectorScript::LeftOnClick);
    if (auto* b = btn2.Get()) Ui::Bind(b->onClick, *this, &StageSelectorScript::RightOnClick);
    if (auto* b = btn3.Get()) Ui::Bind(b->onClick, *this, &StageSelectorScript::StageImageOnClick);
    // The dialog calls back later, when this script may be gone, so the callback keeps a Ref and
    // checks it before use.
    Ref<StageSelectorScript> self(this);
    Container::MenuParts::ShowSmallScreenWarning(DeviceDiagonalSizeInInches(), [self] {
        if (auto* me = self.Get()) me->destroyDialog();
    });
}

void StageSelectorScript::Update() {
    // The arrows are set from the stage on each update, so the click handlers only need to change
    // the number and the picture.
    SetShown(left, stage != 1);
    SetShown(right, stage + 1 != numStages);
}

void StageSelectorScript::ShowStagePicture() {
    auto* o = stageImage.Get();
    auto* image = o ? o->GetComponent<Ui::Image>() : nullptr;
    // Stages count from 1 and the pictures from 0, so stage 3 shows stageImages[2]. A stage
    // without a picture leaves the current one in place.
    if (image && stage >= 1 && stage <= static_cast<int>(stageImages.size())) image->SetSprite(stageImages[stage - 1]);
}

void StageSelectorScript::LeftOnClick() {
    // The arrow disappears only at the next Update, so a further press before that has to be
    // stopped here.
    if (stage <= 1) return;
    --stage;
    ShowStagePicture();
}

void StageSelectorScript::RightOnClick() {
    if (stage + 1 >= numStages) return;
    ++stage;
    ShowStagePicture();
}

void StageSelectorScript::StageImageOnClick() {
    // Set before the scene loads, because the level picker names its document from it: stage 2
    // loads stage2.json.
    JSONReader::SetStage(stage);
    // The word scene reads the stage from the user record; alone, she plays the one she picks.
    auto& user = TheUser();
    user.Stage = stage;
    user.ActiveStage = stage;
    SceneManager::LoadScene(kLevelPicker);
}

void StageSelectorScript::destroyDialog() { Container::MenuParts::DestroyWarningDialog(); }

// ---------------------------------------------------------------- level picker

void LevelSelectorScript::Start() {
    // One level of one until the document arrives, so the updates that run during the load have no
    // step to offer either way.
    level = 1;
    numLevels = 1;
    SetShown(loading, true);
    for (auto* o : {&left, &right, &LevelObject, &home}) SetShown(*o, false);
    btn1 = ButtonOf(left);
    btn2 = ButtonOf(right);
    btn3 = ButtonOf(LevelObject);
    homeBtn = ButtonOf(home);
    Shrink(home, Ui::ScreenFactor(7.5f));
    auto load = Assets::Store::Instance().LoadText(GlobalData::AssetKey(Format("stage{0}.json", JSONReader::Stage())));
    Ref<LevelSelectorScript> self(this);
    // The callback is handed to the load itself, so a strong pointer in it could keep the load
    // alive through its own callback. Script and load may both be gone when it runs, hence the two
    // checks.
    std::weak_ptr<Assets::Load<Assets::TextAsset>> weak = load;
    load->OnCompleted([self, weak] {
        auto document = weak.lock();
        if (auto* me = self.Get(); me && document) me->OnDocument(*document);
    });
}

void LevelSelectorScript::OnDocument(const Assets::Load<Assets::TextAsset>& document) {
    if (!document.Succeeded()) {
        // No levels to show: the error is said and the way home is open.
        Log::Error("Failed to load json stage file: " + document.Error());
        SetShown(loading, false);
        if (auto* b = homeBtn.Get()) Ui::Bind(b->onClick, *this, &LevelSelectorScript::HomeOnClick);
        SetShown(home, true);
        return;
    }
    // The text goes in before ReadLevel, which picks a level out of it. The buttons are bound only
    // after that, so a press during the load does nothing.
    JSONReader::SetJsonFileWords(document.Result()->text);
    ReadLevel(level);
    if (auto* b = btn1.Get()) Ui::Bind(b->onClick, *this, &LevelSelectorScript::LeftOnClick);
    if (auto* b = btn2.Get()) Ui::Bind(b->onClick, *this, &LevelSelectorScript::RightOnClick);
    if (auto* b = btn3.Get()) Ui::Bind(b->onClick, *this, &LevelSelectorScript::WordImageOnClick);
    if (auto* b = homeBtn.Get()) Ui::Bind(b->onClick, *this, &LevelSelectorScript::HomeOnClick);
    SetShown(loading, false);
    for (auto* o : {&left, &right, &LevelObject, &home}) SetShown(*o, true);
    numLevels = JSONReader::NumLevels();
}

void LevelSelectorScript::Update() {
    Container::MenuParts::TurnLoadingRing(loading);
    ShowArrows(left, right, level, numLevels);
}

void LevelSelectorScript::LeftOnClick() {
    // At level 1 the number stays put, yet the reader and the label are still written, which keeps
    // all three in step.
    if (level > 1) --level;
    JSONReader::SetCurLevel(level);
    SetNumber(LevelText, level);
}

void LevelSelectorScript::RightOnClick() {
    // numLevels is the last level itself, not one past it as in the stage picker, so the step is
    // allowed up to and including it.
    if (level < numLevels) ++level;
    JSONReader::SetCurLevel(level);
    SetNumber(LevelText, level);
}

void LevelSelectorScript::HomeOnClick() { SceneManager::LoadScene(kStagePicker); }

void LevelSelectorScript::WordImageOnClick() {
    // The words of the level picked, not of the one read when the picker opened.
    if (!ReadLevel(level)) return;
    words = JSONReader::Words();
    auto& user = TheUser();
    user.CurrentLevel = level;
    // Stage 2 needs a sound before a word can be chosen, so the resume index is left to
    // onSoundClick.
    if (JSONReader::Stage() == 2) {
        SceneManager::LoadScene(kSoundPicker);
        return;
    }
    // A sound left over from an earlier stage 2 visit must not reach the word scene, which takes
    // its sound from this record.
    user.ChosenSound.clear();
    FindNextWord();
    SceneManager::LoadScene(kWordScene);
}

void LevelSelectorScript::FindNextWord() {
    subLevel = 0;
    const std::string key = JSONReader::CurrentWordKey(JSONReader::UserName(), JSONReader::Stage(), JSONReader::CurLevel(), "");
    // A stored index wins over the done flags. HasKey is asked because 0 is a valid index and
    // could not be told from a missing one by its value. subLevel stays 0 on this path; only the
    // reader gets the index.
    if (Prefs().HasKey(key)) {
        JSONReader::SetSubLevel(Prefs().GetInt(key));
        return;
    }
    // The first word not done yet; a level done throughout starts again at its first word.
    subLevel = FirstUndone(std::nullopt).value_or(0);
    // Stored at once, so the next visit to this level takes the branch above.
    StartAt(subLevel, "");
}

// ---------------------------------------------------------------- sound picker

SoundSelectorScript::SoundSelectorScript()
    : stage_path(GlobalData::AssetKey(Format("QDLSprites/WordBuildingPictures/Stage{0}/", JSONReader::Stage()))) {}

void SoundSelectorScript::Start() {
    // No sound is chosen yet, so the reader waits at the first word until onSoundClick sets
    // another.
    JSONReader::SetSubLevel(0);
    getSounds();
    homeBtn = ButtonOf(home);
    if (auto* b = homeBtn.Get()) Ui::Bind(b->onClick, *this, &SoundSelectorScript::HomeOnClick);
    Ui::LoadPictureInto(background, stage_path + "wordbuilding_bg_1.jpg");
    Shrink(home, Ui::ScreenFactor(7.5f));
}

void SoundSelectorScript::getSounds() {
    words = JSONReader::Words();
    // Cleared first so that a second call does not double the list. Sounds keep the order in which
    // they first appear: a, b, a gives the buttons a and b, and words without a sound add none.
    sounds.clear();
    for (const auto& word : words)
        if (!word.sound_type.empty() && std::find(sounds.begin(), sounds.end(), word.sound_type) == sounds.end())
            sounds.push_back(word.sound_type);
    auto* container = soundContainer.Get();
    if (!container) return;
    Ref<SoundSelectorScript> self(this);
    Container::MenuParts::AddSoundButtons(*container, sounds, soundSize, soundImage, font, [self](const std::string& s) {
        if (auto* me = self.Get()) me->onSoundClick(s);
    }, soundObject, textMesh);
}

void SoundSelectorScript::onSoundClick(std::string soundString) {
    subLevel = 0;
    TheUser().ChosenSound = soundString;
    // With the sound in the key, each sound of the level keeps its own place to resume.
    const std::string key =
        JSONReader::CurrentWordKey(JSONReader::UserName(), JSONReader::Stage(), JSONReader::CurLevel(), soundString);
    if (Prefs().HasKey(key)) {
        JSONReader::SetSubLevel(Prefs().GetInt(key));
    } else {
        // The sound's first word not done yet; a sound done throughout starts again at its first.
        subLevel = FirstUndone(soundString).value_or(FirstOf(soundString));
        StartAt(subLevel, soundString);
    }
    SceneManager::LoadScene(kWordScene);
}

void SoundSelectorScript::HomeOnClick() {
    // Only the reader goes back to 0. The stored indexes stay, so a sound still resumes where it
    // was left.
    JSONReader::SetSubLevel(0);
    SceneManager::LoadScene(kStagePicker);
}

// ---------------------------------------------------------------- reward scene

void RewardSceneScript::Start() {
    // Taken when the scene opens, because AdvanceAfterReward needs the finished word's index and
    // then moves the reader on to another.
    subLevel = JSONReader::SubLevel();
    btn5 = ButtonOf(home);
    if (auto* b = btn5.Get()) Ui::Bind(b->onClick, *this, &RewardSceneScript::HomeOnClick);
    // Has to be set before LoadStickers, which passes it on with the row.
    width = Ui::ScreenFactor(1);
    LoadStickers(GlobalData::AssetKey(JSONReader::Stage() == 1 ? "Prefabs/RewardStickers_x4" : "Prefabs/RewardStickers_x3"),
                 {0, 0, 0});
    // Only a small screen shrinks the parts: a width of 6 gives the scale 0.8, while 9 gives 1.2
    // and leaves them as built.
    if (width / 7.5f < 1) {
        if (GameObject* zov = GameObject::Find("ZovBottom")) Ui::ShrinkToFit(*zov, width / 7.5f);
        Shrink(home, width / 7.5f);
    }
}

void RewardSceneScript::LoadStickers(const std::string& path, Vector3 position) {
    // The row is recorded in the callback, so rewards stays empty until the row has been made.
    Ref<RewardSceneScript> self(this);
    Container::MenuParts::LoadStickerRow(path, position, width, [self, path](GameObject& row) {
        if (auto* me = self.Get()) {
            me->stickerTemplate = path;
            me->rewards = Ref<GameObject>(&row);
        }
    });
}

bool RewardSceneScript::IncrSubLevel() { return AdvanceAfterReward(subLevel); }

void RewardSceneScript::HomeOnClick() {
    // Leaving by the home button still moves the resume point on. The result is not needed, as
    // this button leads to the stage picker either way.
    IncrSubLevel();
    SceneManager::LoadScene(kStagePicker);
}

void RewardsScript::Start() {
    stage = JSONReader::Stage();
    subLevel = JSONReader::SubLevel();
    btn1 = ButtonOf(reward1);
    btn2 = ButtonOf(reward2);
    btn3 = ButtonOf(reward3);
    btn4 = ButtonOf(reward4);
    for (auto* b : {&btn1, &btn2, &btn3})
        if (auto* button = b->Get()) Ui::Bind(button->onClick, *this, &RewardsScript::RewardOnClick);
    // The three-sticker row leaves reward4 unset. The test matches the choice of row in
    // RewardSceneScript::Start.
    if (stage == 1)
        if (auto* button = btn4.Get()) Ui::Bind(button->onClick, *this, &RewardsScript::RewardOnClick);
}

bool RewardsScript::IncrSubLevel() { return AdvanceAfterReward(subLevel); }

void RewardsScript::RewardOnClick() {
    if (IncrSubLevel()) {
        SceneManager::LoadScene(kWordScene);
        return;
    }
    // Beyond stage 1 a false result speaks only for the finished word's sound, so the level's
    // totals decide. On stage 2, 8 done of 12 leads back to the sound picker, 12 of 12 to the
    // stage picker.
    auto [done, total] = JSONReader::NumCompleteInLevel();
    if (done == total) {
        JSONReader::SetSubLevel(0);
        SceneManager::LoadScene(kStagePicker);
    } else if (stage == 2) {
        SceneManager::LoadScene(kSoundPicker);
    } else {
        SceneManager::LoadScene(kLevelPicker);
    }
}

// ---------------------------------------------------------------- progress icon

void ProgressBarScript::Start() {
    if (auto* o = icon.Get()) Ui::ShrinkToFit(*o, Ui::ScreenFactor(8));
    stage = JSONReader::Stage();
    level = JSONReader::CurLevel();
    subLevel = JSONReader::SubLevel();
    numSubLevels = JSONReader::NumSubLevels();
    numCompletedLevels = 0;
    const auto& words = JSONReader::Words();
    const std::string user = JSONReader::UserName();
    // The prefix and an index must together give the key that wordComplete writes. For word 4 of
    // stage 2, level 3 and sound "sh" that key ends in ".WB.2.3.sh.4".
    std::string prefix = Format("{0}.WB.{1}.{2}.", user, stage, level);
    if (stage != 1 && subLevel >= 0 && subLevel < static_cast<int>(words.size()))
        prefix = Format("{0}.WB.{1}.{2}.{3}.", user, stage, level, words[subLevel].sound_type);
    // This tries every index of the level, but beyond stage 1 the prefix holds the sound, so only
    // words finished under that sound are counted.
    for (int i = 0; i < numSubLevels; ++i)
        if (Prefs().GetInt(prefix + std::to_string(i)) == 1) ++numCompletedLevels;
    // The total shown depends on the stage, not on numSubLevels. The cap keeps label and picture
    // within it: 14 words done on stage 1 show as 12 of 12.
    const int most = stage == 1 || stage == 2 ? 12 : 20;
    numCompletedLevels = std::min(numCompletedLevels, most);
    if (auto* o = text.Get())
        if (auto* label = o->GetComponent<Ui::Text>()) label->SetText(Format("{0} of {1}", numCompletedLevels, most));
    // Both numbers are part of the file name, so 3 done on stage 1 asks for
    // "icon_progess_3of12.png". The spelling belongs to the asset key and has to match the file.
    Ui::LoadPictureInto(icon, GlobalData::AssetKey(Format("QDLSprites/Progress/icon_progess_{0}of{1}.png", numCompletedLevels, most)));
}

// Uses the stage, level and index taken in Start, so the flag goes to the word this icon was
// opened for even if the reader has moved on. The label is not redrawn here; the count is made in
// Start.
void ProgressBarScript::wordComplete() {
    const auto& words = JSONReader::Words();
    std::string key = Format("{0}.WB.{1}.{2}.{3}", JSONReader::UserName(), stage, level, subLevel);
    if (stage != 1 && subLevel >= 0 && subLevel < static_cast<int>(words.size()))
        key = Format("{0}.WB.{1}.{2}.{3}.{4}", JSONReader::UserName(), stage, level, words[subLevel].sound_type, subLevel);
    Prefs().SetInt(key, 1);
    SavePrefs();
}

}  // namespace Quendle::WordBuilder
