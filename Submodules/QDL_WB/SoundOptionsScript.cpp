/*
 * Runs the step in which the learner picks, clap by clap, how many sounds a clap has, and lays out
 * the boxes for them under its bar. StartFunction waits for the word list, then starts the spoken
 * introduction and sets up the first clap. A press goes to Judge: a right number builds the row
 * through ShowSoundBoxes and InstantiateBoxes before the next clap is set up, a wrong one goes to
 * playSoundSelectionError. clapNum counts from 1 and names the clap being answered, so its codes
 * are at clapNum - 1 in sounding. After the last clap the coding step is started and the component
 * destroys itself; coding and spelling later find the boxes by the names and order given here.
 */
#include "Submodules/QDL_WB/SoundOptionsScript.h"

#include <algorithm>

#include "Submodules/QDL_WB/GlobalData.h"
#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/LowMemoryTrigger.h"
#include "Submodules/QDL_WB/SceneScript.h"
#include "Submodules/QDL_WB/ScoringScript.h"
#include "Submodules/QDL_WB/SoundBoxSlotScript.h"
#include "Submodules/QDL_WB/WordAssets.h"
#include "Submodules/QDL_WB/WordImageScript.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/media/ScreenSleep.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Image.h"

namespace Quendle::WordBuilder {

namespace {
// The gap between boxes and also at both ends of a row: two boxes of 100 make a row 230 wide.
constexpr float kBoxSpacing = 10;

std::string SoundsPicture(int num, bool active) {
    return GlobalData::AssetKey(Engine::Format("QDLSprites/Sounds/wordbuildling_sound_blocks_{0}_{1}.png", num,
                                               active ? "active" : "inactive"));
}

}  // namespace

// The more claps a word has, the smaller its rows: 1 clap gives 0.8 and 6 give 0.45. A count
// outside 1 to 6 gives 1, which is no scaling.
float SoundOptionsScript::RowScale(int claps) {
    static const float scales[] = {0.8f, 0.7f, 0.6f, 0.55f, 0.5f, 0.45f};
    return claps >= 1 && claps <= 6 ? scales[claps - 1] : 1.0f;
}

// Uses the same range as RowScale: 3 claps give -90, and a count outside 1 to 6 gives 0.
float SoundOptionsScript::RowPadding(int claps) {
    static const float paddings[] = {-120, -110, -90, -80, -75, -75};
    return claps >= 1 && claps <= 6 ? paddings[claps - 1] : 0.0f;
}

// A line with a slash already names its folder and file, so it is used as a path under Animations;
// a plain name goes through ZovLineKey.
std::string SoundOptionsScript::LineKey(const std::string& line) {
    if (line.find('/') != std::string::npos) return GlobalData::AssetKey("Animations/" + line + ".wav");
    return ZovLineKey(line);
}

// Without a driver the step counts as stage 1, so ButtonCount falls back to 3 buttons.
bool SoundOptionsScript::StageOne() const { return !wordImageScript || wordImageScript->stage == 1; }
int SoundOptionsScript::ButtonCount() const { return StageOne() ? 3 : 5; }

// Empty when the index lies outside the word list; playConnectedAnimations then leaves the word
// clip out.
std::string SoundOptionsScript::WordSound() const {
    return sublevel >= 0 && sublevel < static_cast<int>(words.size()) ? words[sublevel].sound_file : std::string();
}

void SoundOptionsScript::Start() {
    wordImageScript = Engine::FindObjectOfType<WordImageScript>();
    // Has to be filled before disableBtns, which reads it by index.
    btns = {btn1, btn2, btn3, btn4, btn5};
    disableBtns();
    StartRoutine(StartFunction());
}

Engine::Routine SoundOptionsScript::StartFunction() {
    // The word and its codes are read from the driver below, so the list has to be loaded first.
    co_await JSONReader::ReadInJSONWords();
    scoring = Engine::FindObjectOfType<ScoringScript>();
    randomNum = Engine::Runtime::Current().random().RangeInclusive(1, 2);
    FindZov(zov, zovAudio, zovAnim);
    firstBox = true;
    wordImageScript = Engine::FindObjectOfType<WordImageScript>();
    if (auto* driver = wordImageScript.Get()) {
        progressBarContainer = driver->progressBarContainer;
        words = driver->stage1_words;
        sublevel = driver->subLevel;
        if (auto* panel = driver->tutorialPanel.Get()) panel->SetActive(false);
    }
    // Holds until playIntro has spoken its instructions and restores the system setting.
    Engine::Media::KeepScreenAwake();
    StartRoutine(playIntro());
    sounding = sublevel >= 0 && sublevel < static_cast<int>(words.size()) ? Engine::Split(words[sublevel].sounding, ',')
                                                                          : std::vector<std::string>{};
    // The listeners keep a reference that can turn null, because this component destroys itself
    // after the last clap.
    Engine::Ref<SoundOptionsScript> self(this);
    for (int n = 1; n <= ButtonCount(); ++n)
        if (auto* b = btns[n - 1].Get())
            b->onClick.AddListener([self, n] {
                if (auto* s = self.Get()) s->SoundsOnClick(n);
            });
    mistakemake = false;
    clapNum = 0;
    correctOption = 0;
    StartRoutine(GetNextCorrectOption());
}

// Also puts the resting pictures back, which clears the active one that Judge showed.
void SoundOptionsScript::EnableButtons() {
    for (int n = 1; n <= ButtonCount(); ++n)
        if (auto* b = btns[n - 1].Get()) {
            SetTakesPresses(b, true);
            SetPicture(n, false);
        }
}

void SoundOptionsScript::disableBtns() {
    for (int n = 1; n <= ButtonCount(); ++n)
        SetTakesPresses(btns[n - 1].Get(), false);
}

// Hides or shows the buttons together with the progress bar, to clear the view for the tutorial
// video.
void SoundOptionsScript::showBtns(bool show) {
    for (int n = 1; n <= ButtonCount(); ++n)
        if (auto* b = btns[n - 1].Get()) b->gameObject().SetActive(show);
    if (auto* holder = progressBarContainer.Get()) holder->SetActive(show);
}

void SoundOptionsScript::SetPicture(int num, bool active) {
    if (auto* b = btns[num - 1].Get()) LoadPictureInto(b->image(), SoundsPicture(num, active), "button picture");
}

// Speaks the introduction and gives the buttons back only at the end. In stage 1 it may first play
// the tutorial video, then a line with the word; the question itself is spoken only where
// first-word instructions apply.
Engine::Routine SoundOptionsScript::playIntro() {
    if (auto* driver = wordImageScript.Get()) driver->phase = 2;
    disableBtns();
    if (auto* anim = zovAnim.Get()) anim->SetRuntimeAnimatorController(ZovController("zovAnim_sounds"));

    if (JSONReader::Stage() == 1) {
        auto& prefs = Engine::Store::Preferences::Instance();
        // The video plays on level 1 only, and only until PlayVideo has stored "tutorial0".
        if (JSONReader::CurLevel() == 1 && !prefs.HasKey("tutorial0")) {
            if (auto* driver = wordImageScript.Get())
                if (auto* panel = driver->tutorialPanel.Get()) panel->transform().SetAsLastSibling();
            showBtns(false);
            const std::string video = "Assets/Submodules/QDL_WB/Resources_moved/Videos/wordbuilding_tutorial1.mp4";
            Engine::Ref<SoundOptionsScript> self(this);
            LoadVideoThen(video, [self](std::shared_ptr<const Engine::Assets::VideoClip> clip) {
                auto* s = self.Get();
                if (!s) return;
                // Without a clip the buttons come back and "tutorial0" stays unset, so the video
                // is tried again another time.
                if (!clip) {
                    s->showBtns(true);
                    return;
                }
                if (auto* driver = s->wordImageScript.Get())
                    if (auto* player = driver->tutorialVid.Get()) player->SetClip(clip);
                s->StartRoutine(s->PlayVideo());
            });
        }
        // Set before the call, because playConnectedAnimations clears it when it ends; the wait
        // below depends on it.
        playingIntro = true;
        {
            auto call = playConnectedAnimations(NextWordLine(), "", WordSound());
            co_await call;
        }
        // playConnectedAnimations ends by enabling the buttons, so they are locked again until the
        // instructions are over.
        disableBtns();
        Engine::While intro([this] { return playingIntro; });
        co_await intro;
    }
    if (auto* holder = progressBarContainer.Get()) holder->SetActive(true);

    if (JSONReader::PlaysFirstWordInstructions(JSONReader::SubLevel())) {
        const int claps = sublevel >= 0 && sublevel < static_cast<int>(words.size()) ? words[sublevel].claps : 1;
        // With several claps the question is about one clap. With a single clap it is about the
        // whole word, whose clip is played between two halves of a line.
        if (claps >= 2) {
            auto call = playConnectedAnimations(randomNum == 1
                                                    ? "zov_reaction_sounds in clap_instruction_1_how many sounds"
                                                    : "zov_reaction_sounds in clap_instruction_2_say the clap slowly/"
                                                      "sounds in clap_instruction_2_say the clap slowly",
                                                "", "");
            co_await call;
        } else if (randomNum == 1) {
            auto call = playConnectedAnimations("zov_reaction_sounds_say the word_",
                                                "zov_reaction_how many sounds can you hear_", WordSound());
            co_await call;
        } else {
            auto call = playConnectedAnimations("zov_reaction_sounds_say_", "zov_reaction_sounds_slowly_", WordSound());
            co_await call;
        }
    }
    // Needed even after the lines above, since no line is spoken when the instructions do not
    // apply.
    EnableButtons();
    Engine::Media::RestoreScreenSleep(Engine::Media::SleepTimeout::SystemSetting);
    if (auto* s = scoring.Get()) s->soundOptionsTimer.Start();
}

Engine::Routine SoundOptionsScript::PlayVideo() {
    // The wait comes before the preference is written, so "tutorial0" is stored only once
    // playTutorial has ended.
    if (auto* driver = wordImageScript.Get()) co_await driver->playTutorial();
    Engine::Store::Preferences::Instance().SetInt("tutorial0", 1);
    if (auto saved = Engine::Store::Preferences::Instance().Save(); !saved)
        Engine::Log::Warning("Preferences not saved: " + saved.Error());
    showBtns(true);
}

// Each clip is waited for by its own length, one after the other, on Zov's one channel.
Engine::Routine SoundOptionsScript::playConnectedAnimations(std::string path1, std::string path2, std::string word) {
    // Plays the first line, then the word, then the second line, leaving out an empty word or
    // second line. The stopwatches stand still meanwhile, and the buttons are enabled at the end.
    auto tutorial = WhileTutorial(wordImageScript);
    co_await tutorial;
    if (auto* s = scoring.Get()) {
        s->soundOptionsTimer.Stop();
        s->subLevelTimer.Stop();
    }
    HushZov(zovAudio, zovAnim);
    {
        auto call = PlayClip(zovAudio, LineKey(path1), "line of Zov's");
        co_await call;
    }
    if (!word.empty()) {
        auto call = playWordAudio(word);
        co_await call;
    }
    if (!path2.empty()) {
        {
            // The second line is played by the same routine with nothing to follow, so the nesting
            // goes one level deep.
            auto call = playConnectedAnimations(path2, "", "");
            co_await call;
        }
        // The nested call has already restarted the stopwatches and enabled the buttons, so there
        // is nothing left to do.
        if (word.empty()) {
            playingIntro = false;
            co_return;
        }
    }
    if (auto* s = scoring.Get()) {
        s->soundOptionsTimer.Start();
        s->subLevelTimer.Start();
    }
    EnableButtons();
    playingIntro = false;
}

Engine::Routine SoundOptionsScript::playWordAudio(std::string word) {
    {
        // The word's clip name is used as it stands, while Zov's lines go through LineKey.
        auto call = PlayClip(zovAudio, word, "word clip");
        co_await call;
    }
}

// Sets up the next clap, or ends the step when none is left. For "131,12" correctOption is 3 with
// clapNum 1, then 2 with clapNum 2. It counts sounds only; the extra end box of a split vowel is
// added in ShowSoundBoxes.
Engine::Routine SoundOptionsScript::GetNextCorrectOption() {
    const int claps = sublevel >= 0 && sublevel < static_cast<int>(words.size()) ? words[sublevel].claps : 0;
    if (clapNum < claps && clapNum < static_cast<int>(sounding.size())) {
        correctOption = static_cast<int>(sounding[clapNum].size());
        ++clapNum;
        // For the first clap playIntro starts this stopwatch after the instructions; for later
        // ones it was stopped by Judge and goes on here.
        if (clapNum > 1)
            if (auto* s = scoring.Get()) s->soundOptionsTimer.Start();
        co_return;
    }
    // Set before the wait, because Judge reads it right after starting this routine and leaves the
    // buttons locked when it is 0.
    correctOption = 0;
    auto speaking = WhileSpeaking(zovAudio);
    // The controller and unused assets are released next, so a line still playing has to finish
    // first.
    co_await speaking;
    if (auto* anim = zovAnim.Get()) anim->SetRuntimeAnimatorController(nullptr);
    LowMemoryTrigger::ClearUnusedAssets();
    if (auto* driver = wordImageScript.Get()) driver->StartCodingSounds();
    Engine::Destroy(this);
}

void SoundOptionsScript::SoundsOnClick(int num) {
    // Keeps the index into btns valid; stage 1 accepts 1 to 3, other stages 1 to 5.
    if (num < 1 || num > ButtonCount()) return;
    StartRoutine(Judge(num));
}

Engine::Routine SoundOptionsScript::Judge(int num) {
    // Locked before the first wait, so a second tap cannot start another judgement while the
    // picture loads.
    disableBtns();
    {
        auto call = ShowPicture(btns[num - 1] ? btns[num - 1]->image() : nullptr, SoundsPicture(num, true), "button picture");
        co_await call;
    }
    if (num == correctOption) {
        if (auto* s = scoring.Get()) s->soundOptionsTimer.Stop();
        if (auto* driver = wordImageScript.Get()) {
            auto call = driver->playSuccessOrErrorSound("success");
            co_await call;
        }
        {
            // Must finish before GetNextCorrectOption, which moves clapNum on; the row is hung
            // under the bar that clapNum names.
            auto call = ShowSoundBoxes(correctOption);
            co_await call;
        }
        StartRoutine(GetNextCorrectOption());
        // Each clap starts afresh, so its first wrong answer again gets only the error sound.
        mistakemake = false;
        // The buttons come back only once the next clap is set up, so a quick second tap is
        // not judged against the clap just answered.
        if (correctOption > 0) EnableButtons();
        co_return;
    }
    if (auto* s = scoring.Get()) s->incNumSoundOptionsMistakes(clapNum);
    StartRoutine(playSoundSelectionError());
}

// The first wrong answer for a clap plays the error sound and gives the buttons back. Later ones
// get a spoken hint, and playConnectedAnimations gives the buttons back after it.
Engine::Routine SoundOptionsScript::playSoundSelectionError() {
    randomNum = Engine::Runtime::Current().random().RangeInclusive(1, 2);
    if (!mistakemake) {
        mistakemake = true;
        if (auto* driver = wordImageScript.Get()) {
            auto call = driver->playSuccessOrErrorSound("error");
            co_await call;
        }
        EnableButtons();
        co_return;
    }
    // The hints differ as the questions do: by clap when the word has two or more, by whole word
    // otherwise.
    const int claps = sublevel >= 0 && sublevel < static_cast<int>(words.size()) ? words[sublevel].claps : 1;
    if (claps >= 2)
        StartRoutine(playConnectedAnimations(randomNum == 1
                                                 ? "zov_reaction_sounds in clap_mistake_1_tap the clap line"
                                                 : "zov_reaction_sounds in clap_mistake_2_say the clap slowly",
                                             "", ""));
    else if (randomNum == 1)
        StartRoutine(playConnectedAnimations(
            "zov_reaction_sounds in word_mistake_1_1_listen again",
            "zov_reaction_sounds in word_mistake_1_2_how many different sounds/how many different sounds", ""));
    else
        StartRoutine(playConnectedAnimations("zov_reaction_sounds in word_mistake_2_tap the picture", "", ""));
}

// Turns the number of sounds into a number of boxes: a clap with code 3 needs one more for the
// split vowel's end. "131" has 3 sounds and loads "SoundBoxes_4".
Engine::Routine SoundOptionsScript::ShowSoundBoxes(int numSoundBoxes) {
    auto speaking = WhileSpeaking(zovAudio);
    co_await speaking;
    if (clapNum >= 1 && clapNum <= static_cast<int>(sounding.size()) &&
        sounding[clapNum - 1].find('3') != std::string::npos)
        ++numSoundBoxes;
    // Rows go up to six boxes, end box included; above that no row is built and only a log line is
    // written.
    if (numSoundBoxes < 7) {
        auto call = InstantiateBoxes(PrefabKey(Engine::Format("SoundBoxes_{0}", numSoundBoxes)));
        co_await call;
    } else
        Engine::Log::Info("Too many sounds!");
}

// Builds the row for the current clap: load and hang it, scale it, fit it, then mark the end box
// and widen boxes for long keys.
Engine::Routine SoundOptionsScript::InstantiateBoxes(std::string img_path) {
    if (auto* driver = wordImageScript.Get()) driver->transform().SetLocalScale({0.8f, 0.8f, 1});
    auto load = Engine::Assets::Store::Instance().LoadTemplate(img_path);
    auto loaded = Engine::Completion(load);
    co_await loaded;
    // Looked up after the load, since the scene may have changed while waiting.
    auto* bar = Engine::GameObject::Find(Engine::Format("ClapBarContainer/ClapBar_{0}", clapNum));
    if (!load->Succeeded() || !bar || clapNum < 1 || clapNum > static_cast<int>(sounding.size())) {
        // Without its row the word cannot go on: back to where the level was chosen.
        Engine::Log::Error("No row of sound boxes " + img_path + " for clap " + std::to_string(clapNum) +
                           ": back to the menu");
        SceneScript::ReturnToMenu();
        co_return;
    }
    auto* row = Engine::Instantiate(img_path, bar, false);
    if (!row) co_return;
    // Must be set before the calls below; FitRow, accountForSmileBoxes and accountForLargeBoxes
    // all work on go.
    go = row;
    const int claps = sublevel >= 0 && sublevel < static_cast<int>(words.size()) ? words[sublevel].claps : 0;
    const float scale = RowScale(claps);
    if (claps >= 1 && claps <= 6) {
        // Scaled before FitRow, which reads the scale to work out the bar's width and the row's
        // place.
        row->transform().SetLocalScale({scale, scale, 1});
        if (auto* driver = wordImageScript.Get()) driver->soundBoxes = row;
    }
    FitRow();
    // Done for the first row of the word only: spelling begins at its first box, and later turns
    // are passed on from box to box.
    if (claps >= 1 && claps <= 6 && firstBox && !row->children().empty()) {
        if (auto* slot = row->children().front()->GetComponent<SoundBoxSlotScript>()) slot->activateNextBox(true);
        firstBox = false;
    }

    const std::string& group = sounding[clapNum - 1];
    const auto smile = group.find('3');
    // Needs at least one sound after the split vowel. In "131" the 3 is at index 1, so 3 is passed
    // and box 4 becomes the end box.
    if (smile != std::string::npos && group.size() >= smile + 2) accountForSmileBoxes(static_cast<int>(smile) + 2);

    // The word position of the clap's first sound: the sounds of the claps before it.
    std::size_t first = 0;
    // With "131,12" the second clap starts at word position 3.
    for (int c = 0; c < clapNum - 1; ++c) first += sounding[c].size();
    const auto& keys = words[sublevel].word_building;
    for (std::size_t p = 0; p < group.size(); ++p) {
        std::size_t i = first + p;
        // The key list runs over the whole word, one entry for each sound, so it is read at the
        // word position; an entry of more than four characters gets a large box.
        if (i < keys.size() && keys[i].size() > 4) {
            // The sounds after a split vowel's end box sit one box further on.
            int box = static_cast<int>(p) + (smile != std::string::npos && p >= smile + 2 ? 1 : 0);
            // In "1311" the last sound has p = 3 but goes to index 4, because index 3 holds the
            // end box.
            accountForLargeBoxes(box, clapNum);
        }
    }
    co_await Engine::NextFrame();
}

void SoundOptionsScript::accountForSmileBoxes(int posSmile) {
    auto* row = go.Get();
    if (!row) return;
    const std::string wanted = std::to_string(posSmile + 1);
    for (auto* box : row->children()) {
        const auto& name = box->name();
        auto cut = name.find('_');
        // Compares all the text after the first underscore, so "4" matches "SoundBox_4" but not a
        // box already named "SoundBox_4_SmileEnd".
        if (cut == std::string::npos || name.substr(cut + 1) != wanted) continue;
        // Named at once: coding looks the end box up by this name, and the word's progress
        // leaves it out, whether or not its picture ever loads.
        box->SetName(name + "_SmileEnd");
        LoadPictureInto(box->GetComponent<Engine::Ui::Image>(),
                        GlobalData::AssetKey("QDLSprites/Keyboard/extra_vowels_or_grey_textbox.png"), "box picture");
        if (auto* image = box->GetComponent<Engine::Ui::Image>()) image->color = {0.75f, 0.75f, 0.78f, 1};
        return;
    }
}

void SoundOptionsScript::accountForLargeBoxes(int boxIndex, int) {
    auto* row = go.Get();
    if (!row || boxIndex < 0 || boxIndex >= static_cast<int>(row->children().size())) return;
    auto* box = row->children()[boxIndex];
    LoadPictureInto(box->GetComponent<Engine::Ui::Image>(),
                    GlobalData::AssetKey("QDLSprites/Keyboard/large_textbox.png"), "box picture");
    box->transform().sizeDelta = {150, 150};
    // The wider box shifts its neighbours and widens the row, so everything is laid out again.
    FitRow();
}

// Measures the row first and then places the boxes from left to right, centred on the row's
// middle. Boxes of 100 and 150 make a width of 280: x starts at -130, the first centre is at -80
// and the second at 55, leaving a gap of 10 at both ends.
void SoundOptionsScript::FitRow() {
    auto* row = go.Get();
    auto* driver = wordImageScript.Get();
    if (!row || !driver) return;
    float width = kBoxSpacing, height = 0;
    for (auto* box : row->children()) {
        width += box->transform().sizeDelta.x + kBoxSpacing;
        height = std::max(height, box->transform().sizeDelta.y);
    }
    float x = -width / 2 + kBoxSpacing;
    for (auto* box : row->children()) {
        const float w = box->transform().sizeDelta.x;
        box->transform().SetLocalPosition({x + w / 2, 0, 0});
        x += w + kBoxSpacing;
    }
    row->transform().sizeDelta = {width, height};
    const float scale = row->transform().localScale().x;
    // The width so far is in the row's own units, so it is multiplied by the row's scale before it
    // is used for the bar.
    driver->SetClapBarWidth(width * scale, clapNum);
    // Under its bar: the bar's half height, a gap, the row's half height.
    if (auto* bar = row->parent())
        row->transform().SetLocalPosition({0, -(bar->transform().sizeDelta.y / 2 + 12 + height * scale / 2), 0});
    // Comes last, once the bar has its new width, so that the bars are arranged by the size just
    // set.
    driver->ArrangeClapBars();
}

}  // namespace Quendle::WordBuilder
