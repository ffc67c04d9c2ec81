/*
 * Runs one word's clap question from Zov's opening line to the hand-over. Start copies the word
 * list and position from the driver, wires the buttons and starts playIntro, which speaks through
 * playConnectedAnimations. Presses arrive in clapOnClick, which starts RightAnswer,
 * FirstWrongAnswer or another spoken line. The routines do not switch the buttons back on
 * themselves: they raise clearAll and the next Update does it, while disableBtns lowers the flag
 * again, so whichever of the two comes last decides.
 */
#include "Submodules/QDL_WB/ClapOptionsScript.h"

#include "Submodules/QDL_WB/GlobalData.h"
#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/LowMemoryTrigger.h"
#include "Submodules/QDL_WB/ScoringScript.h"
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
// The video shown once at a given stage and level; key is the preference that marks it as already
// shown.
struct TutorialRow {
    int stage, level;
    const char* key;
    const char* video;
};
constexpr TutorialRow kTutorials[] = {
    {2, 1, "tutorial1", "Assets/Submodules/QDL_WB/Resources_moved/Videos/wordbuilding_tutorial2.mp4"},
    {2, 7, "tutorial2", "Assets/Submodules/QDL_WB/Resources_moved/Videos/wordbuilding_tutorial3.mp4"},
    {3, 1, "tutorial3", "Assets/Submodules/QDL_WB/Resources_moved/Videos/wordbuilding_tutorial4.mp4"},
};
}  // namespace

ClapOptionsScript::ClapOptionsScript()
    : clapOptions_path("Assets/" + GlobalData::superProjectString() + "Resources_moved/QDLSprites/Sounds/") {}

int ClapOptionsScript::ButtonCount() const { return JSONReader::Stage() > 2 ? 5 : 2; }

// Gives an empty string when sublevel lies outside the word list; playConnectedAnimations then
// leaves the word out.
std::string ClapOptionsScript::WordSound() const {
    return sublevel >= 0 && sublevel < static_cast<int>(words.size()) ? words[sublevel].sound_file : std::string();
}

void ClapOptionsScript::Start() {
    scoring = Engine::FindObjectOfType<ScoringScript>();
    wordImageScript = Engine::FindObjectOfType<WordImageScript>();
    reaction = Engine::Runtime::Current().random().RangeInclusive(1, 2);
    FindZov(zov, zovAudio, zovAnim);
    clapMistakeMade = false;
    // These are copies taken once, so a later change of the driver's word or position does not
    // reach this object.
    if (auto* driver = wordImageScript.Get()) {
        words = driver->stage1_words;
        sublevel = driver->subLevel;
        progressBarContainer = driver->progressBarContainer;
    }
    // Runs before btns is filled, which is why disableBtns builds its own array from btn1 to btn5.
    disableBtns();
    btns = {btn1, btn2, btn3, btn4, btn5};
    Engine::Ref<ClapOptionsScript> self(this);
    for (int n = 1; n <= ButtonCount(); ++n)
        if (auto* b = btns[n - 1].Get())
            b->onClick.AddListener([self, n] {
                // The listener holds a Ref instead of this, so a press that arrives after the
                // activity is destroyed finds null and does nothing.
                if (auto* s = self.Get()) s->clapOnClick(n);
            });
    // The fallback 0 matches no button, since the buttons are numbered from 1.
    correctOption = sublevel >= 0 && sublevel < static_cast<int>(words.size()) ? words[sublevel].claps : 0;
    clearAll = false;
    if (auto* driver = wordImageScript.Get())
        if (auto* panel = driver->tutorialPanel.Get()) panel->SetActive(false);
    Engine::Media::KeepScreenAwake();
    StartRoutine(playIntro());
}

// Hides or shows the buttons together with the progress bar. It indexes btns, so Start must have
// filled that array first. Whether a visible button takes presses is a separate state, set by
// disableBtns and Update.
void ClapOptionsScript::showBtns(bool show) {
    Engine::Log::Info(Engine::Format("SHOW BUTTONS --> {0}", show ? "True" : "False"));
    const int count = wordImageScript && wordImageScript->stage > 2 ? 5 : 2;
    for (int n = 1; n <= count; ++n)
        if (auto* b = btns[n - 1].Get()) b->gameObject().SetActive(show);
    if (auto* holder = progressBarContainer.Get()) holder->SetActive(show);
}

void ClapOptionsScript::disableBtns() {
    clearAll = false;
    const std::array<Engine::Ref<Engine::Ui::Button>, 5> all{btn1, btn2, btn3, btn4, btn5};
    for (int n = 1; n <= ButtonCount(); ++n)
        SetTakesPresses(all[n - 1].Get(), false);
}

void ClapOptionsScript::SetPicture(int num, bool active) {
    // Inside the hub, button 2 pressed gives
    // "Assets/Submodules/QDL_WB/Resources_moved/QDLSprites/Sounds/wordbuilding_clap_button_2_active.png";
    // outside it the "Submodules/QDL_WB/" part is absent.
    std::string key = active ? Engine::Format("{0}wordbuilding_clap_button_{1}_active.png", clapOptions_path, num)
                             : Engine::Format("{0}wordbuilding_clap_button_{1}_inactive.png", clapOptions_path, num);
    if (auto* b = btns[num - 1].Get()) LoadPictureInto(b->image(), key, "button picture");
}

void ClapOptionsScript::Update() {
    // Carries out a pending request once: the stage's buttons take presses again and lose their
    // active picture, then the flag drops so that the pictures are not loaded anew on each frame.
    if (!clearAll) return;
    for (int n = 1; n <= ButtonCount(); ++n)
        if (auto* b = btns[n - 1].Get()) {
            SetTakesPresses(b, true);
            SetPicture(n, false);
        }
    clearAll = false;
}

Engine::Routine ClapOptionsScript::playIntro() {
    if (auto* anim = zovAnim.Get()) anim->SetRuntimeAnimatorController(ZovController("zovAnim_claps"));
    if (auto* driver = wordImageScript.Get()) driver->phase = 1;

    auto& prefs = Engine::Store::Preferences::Instance();
    for (const auto& row : kTutorials) {
        // The three stage and level pairs differ, so at most one row passes. Stage 2, level 7
        // picks "tutorial2" until that preference exists.
        if (row.stage != JSONReader::Stage() || row.level != JSONReader::CurLevel() || prefs.HasKey(row.key)) continue;
        showBtns(false);
        Engine::Ref<ClapOptionsScript> self(this);
        std::string key = row.key;
        LoadVideoThen(row.video, [self, key](std::shared_ptr<const Engine::Assets::VideoClip> clip) {
            auto* s = self.Get();
            if (!s) return;
            // Without a clip the hidden buttons come back and the preference stays unset, so the
            // tutorial is tried again next time.
            if (!clip) {
                s->showBtns(true);
                return;
            }
            if (auto* driver = s->wordImageScript.Get())
                if (auto* player = driver->tutorialVid.Get()) player->SetClip(clip);
            Engine::Store::Preferences::Instance().SetInt(key, 1);
            if (auto saved = Engine::Store::Preferences::Instance().Save(); !saved)
                Engine::Log::Warning("Preferences not saved: " + saved.Error());
            s->StartRoutine(s->StartTutorial());
        });
    }

    playingIntro = true;
    // Raised before the routine starts, because its end lowers the flag and the wait below watches
    // for exactly that.
    playingInstruction = true;
    disableBtns();
    StartRoutine(playConnectedAnimations(NextWordLine(), "", WordSound()));
    disableBtns();
    Engine::While instruction([this] { return playingInstruction; });
    co_await instruction;
    // Words without the first-word instructions need only the line and the clip just played. Both
    // ways out of this routine give the screen its normal sleep setting back, undoing the call in
    // Start.
    if (!JSONReader::PlaysFirstWordInstructions(JSONReader::SubLevel())) {
        Engine::Media::RestoreScreenSleep(Engine::Media::SleepTimeout::SystemSetting);
        co_return;
    }
    playingIntro = true;
    if (reaction == 1)
        StartRoutine(playConnectedAnimations("zov_reaction_clap the word_", "zov_reaction_how many claps can you hear_",
                                             WordSound()));
    else
        StartRoutine(playConnectedAnimations("zov_reaction_how many claps can you hear in the word_", "", WordSound()));
    // The first spoken line ended by raising clearAll; this withdraws it, so the buttons stay off
    // until the instruction has ended too.
    disableBtns();
    Engine::While intro([this] { return playingIntro; });
    co_await intro;
    Engine::Media::RestoreScreenSleep(Engine::Media::SleepTimeout::SystemSetting);
}

Engine::Routine ClapOptionsScript::StartTutorial() {
    if (auto* driver = wordImageScript.Get()) co_await driver->playTutorial();
    showBtns(true);
}

// Speaks path1, then the word, then path2, leaving out empty parts. With reaction 1 that is "clap
// the word", the clip, "how many claps can you hear"; with reaction 2 one line and the clip. path2
// goes through a nested call with both other arguments empty, so the recursion is one level deep.
Engine::Routine ClapOptionsScript::playConnectedAnimations(std::string path1, std::string path2, std::string word) {
    if (auto* driver = wordImageScript.Get(); driver && driver->tutorialPlaying) {
        auto tutorial = WhileTutorial(wordImageScript);
        co_await tutorial;
        disableBtns();
    }
    // The word's stopwatch stands still while Zov speaks and starts again at the end, together
    // with the clap stopwatch.
    if (auto* s = scoring.Get()) s->subLevelTimer.Stop();
    if (HushZov(zovAudio, zovAnim)) disableBtns();
    {
        auto call = PlayClip(zovAudio, ZovLineKey(path1), "line of Zov's");
        co_await call;
    }
    if (!path2.empty() && !word.empty()) {
        {
            auto call = playWordAudio(word);
            co_await call;
        }
        {
            auto call = playConnectedAnimations(path2, "", "");
            co_await call;
        }
    } else if (!path2.empty()) {
        {
            auto call = playConnectedAnimations(path2, "", "");
            co_await call;
        }
        playingIntro = false;
        playingInstruction = false;
        co_return;
    } else if (!word.empty()) {
        {
            auto call = playWordAudio(word);
            co_await call;
        }
    }
    if (auto* s = scoring.Get()) {
        s->subLevelTimer.Start();
        s->clapTimer.Start();
    }
    clearAll = true;
    playingIntro = false;
    playingInstruction = false;
}

Engine::Routine ClapOptionsScript::playWordAudio(std::string word) {
    {
        auto call = PlayClip(zovAudio, word, "word clip");
        co_await call;
    }
}

void ClapOptionsScript::clapOnClick(int num) {
    // Keeps num - 1 inside the button arrays and refuses buttons the stage does not offer, such as
    // 3 on stage 2.
    if (num < 1 || num > ButtonCount()) return;
    if (auto* s = scoring.Get()) s->clapTimer.Stop();
    disableBtns();
    if (num == correctOption) {
        SetPicture(num, true);
        StartRoutine(RightAnswer(num));
        return;
    }
    // The first mistake counts as well, although it brings only the error sound and no spoken
    // line.
    if (auto* s = scoring.Get()) ++s->numClapMistakes;
    if (!clapMistakeMade) {
        clapMistakeMade = true;
        StartRoutine(FirstWrongAnswer());
        return;
    }
    // A later mistake: Zov's mistake line and the word, while the clap time runs on.
    StopAllRoutines();
    // Follows StopAllRoutines, so no earlier line is still running when the new one starts. The
    // active picture stays until that line ends and Update resets it.
    SetPicture(num, true);
    reaction = Engine::Runtime::Current().random().RangeInclusive(1, 2);
    StartRoutine(playConnectedAnimations(Engine::Format("zov_reaction_claps_mistake_{0}", reaction), "", WordSound()));
    if (auto* s = scoring.Get()) s->clapTimer.Start();
}

Engine::Routine ClapOptionsScript::RightAnswer(int) {
    if (auto* driver = wordImageScript.Get()) {
        auto call = driver->playSuccessOrErrorSound("success");
        co_await call;
    }
    StartRoutine(CorectOptionSelected());
}

Engine::Routine ClapOptionsScript::FirstWrongAnswer() {
    if (auto* driver = wordImageScript.Get()) {
        auto call = driver->playSuccessOrErrorSound("error");
        co_await call;
    }
    clearAll = true;
    if (auto* s = scoring.Get()) s->clapTimer.Start();
}

Engine::Routine ClapOptionsScript::CorectOptionSelected() {
    // Lets Zov finish before his animator controller is taken away.
    auto speaking = WhileSpeaking(zovAudio);
    co_await speaking;
    clearAll = true;
    if (auto* anim = zovAnim.Get()) anim->SetRuntimeAnimatorController(nullptr);
    LowMemoryTrigger::ClearUnusedAssets();
    if (auto* driver = wordImageScript.Get()) driver->AddClaps();
    // Comes last: the driver must already have its clap bars, and after this the Refs held by the
    // button listeners no longer lead here.
    Engine::Destroy(this);
}

}  // namespace Quendle::WordBuilder
