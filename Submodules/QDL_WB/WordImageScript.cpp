/*
 * Drives one word from loading to spelling. Start takes stage, level and sound from the user, and
 * Setup then reads the word list and the keyboard and puts up the first activity, or returns to
 * the menu when either is unusable. AddClaps, StartCodingSounds and StartWordBuilding each replace
 * the current activity with the next one through DestroyActivity and Create, which fills
 * soundOptions once its template has loaded. Around these steps it plays feedback jingles with the
 * stopwatches held, and runs the tutorial video with game time stopped. The tutorialPlaying flag
 * is what WhileTutorial and the help button go by.
 */
#include "Submodules/QDL_WB/WordImageScript.h"

#include <algorithm>

#include "Submodules/QDL_WB/ClapBarContainerScript.h"
#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/SceneScript.h"
#include "Submodules/QDL_WB/ScoringScript.h"
#include "Submodules/QDL_WB/SoundBoxSlotScript.h"
#include "Submodules/QDL_WB/WordAssets.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/User.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/media/ScreenSleep.h"
#include "engine/ui/Image.h"

namespace Quendle::WordBuilder {

namespace {
// Zov's figure: her own picture and the one she stands on.
void ShowZov(Engine::GameObject* zov, bool show) {
    if (!zov) return;
    // Only the images are switched off; the object stays active, so her audio source and animator
    // can still be found and used.
    if (auto* image = zov->GetComponent<Engine::Ui::Image>()) image->SetEnabled(show);
    if (auto* parent = zov->parent())
        if (auto* image = parent->GetComponent<Engine::Ui::Image>()) image->SetEnabled(show);
}

// Stages 1 and 4 have consonant keyboards of their own; the remaining stages share
// ConsonantKeyboard_2.
const char* ConsonantKeyboardFor(int stage) {
    if (stage == 1) return "ConsonantKeyboard_1";
    return stage == 4 ? "ConsonantKeyboard_4" : "ConsonantKeyboard_2";
}

// Plays one of Zov's lines on her channel (a free routine: its parameters are held by value).
Engine::Routine SayLine(Engine::Ref<Engine::Media::AudioSource> channel, std::string line) {
    {
        auto call = PlayClip(channel, ZovLineKey(line), "line of Zov's");
        co_await call;
    }
}
}  // namespace

// Clears the keys noted by an earlier scene, so an asset still missing is reported again in this
// one.
void WordImageScript::Awake() { ForgetMissingWarnings(); }

void WordImageScript::Start() {
    const auto& user = Container::User::Instance();
    // These fields must be set before Setup starts, since reading the word, choosing templates and
    // choosing keyboards all go by them.
    stage = user.Stage;
    level = user.CurrentLevel;
    chosenSound = user.ChosenSound;
    if (auto* s = skip.Get()) {
        s->SetActive(false);
        ApplyShrink(*s, 7.5f);
    }
    StartRoutine(Setup());
}

const JsonWord* WordImageScript::CurrentWord() const {
    // subLevel is used as a position in the list, so an empty list or an index outside it gives
    // null. The pointer returned leads into stage1_words and is good only until ReadTheWord fills
    // that list again.
    if (subLevel < 0 || subLevel >= static_cast<int>(stage1_words.size())) return nullptr;
    return &stage1_words[subLevel];
}

Engine::Routine WordImageScript::Setup() {
    if (auto* l = loading.Get()) l->SetActive(true);
    // The word list has to be in before ReadTheWord chooses from it; the loading sign stays up
    // until that is done.
    co_await JSONReader::ReadInJSONWords();
    scoring = Engine::FindObjectOfType<ScoringScript>();
    FindZov(zov, zovAudio, zovAnim);
    phase = 1;
    if (!JSONReader::JsonFileWords()) Engine::Log::Error("Failed to load json stage file");

    ReadTheWord();
    if (auto* l = loading.Get()) l->SetActive(false);
    if (!CurrentWord()) {
        // Nothing to play: the reader has said why; back to where the level was chosen.
        Engine::Log::Error(
            Engine::Format("Word Builder has no word to play at stage {0} level {1}: back to the menu", stage, level));
        SceneScript::ReturnToMenu();
        co_return;
    }
    // This comes after the word check, so the keyboard is read only when there is a word to spell.
    if (!CountTheGroups()) {
        // Without its keys the word could be counted and coded but never spelled.
        Engine::Log::Error(Engine::Format(
            "Word Builder cannot read the keyboard of stage {0}: back to the menu", stage));
        SceneScript::ReturnToMenu();
        co_return;
    }
    // Reached only when both the word and the keyboard were read; the two returns above skip it.
    ready = true;
    // Stage 1 goes straight to counting sounds and needs its clap bars now. The other stages begin
    // with a clapping activity, which AddClaps later replaces when it lays out the bars.
    if (stage == 1) {
        Create("SoundOptions", {0, 0, 0}, false, true);
        AddClaps();
    } else {
        Create(stage == 2 ? "ClapOptions_2" : "ClapOptions_4", {0, 0, 0}, false, true);
    }
    LoadThePicture();
}

void WordImageScript::ReadTheWord() {
    // The reader gets the stage and level before it is asked to select a sub level, and its
    // results are taken over only after that.
    JSONReader::SetStage(stage);
    JSONReader::SetCurLevel(level);
    Engine::Log::Info("Chosen sound: " + chosenSound);
    JSONReader::SelectSubLevel(chosenSound);
    subLevel = JSONReader::SubLevel();
    curLevel = level;
    Engine::Log::Info(Engine::Format("Sub Level -> {0}", subLevel));
    stage1_words = JSONReader::Words();
    activeKeys = JSONReader::ActiveKeys();
    // Starts from zero so that a word without a matching entry gets no bars. The match is by id,
    // whereas CurrentWord goes by position, so both mean the same word only while ids equal
    // positions in the list.
    NumClaps = 0;
    for (const auto& w : stage1_words)
        if (w.id == subLevel) NumClaps = w.claps;
}

bool WordImageScript::CountTheGroups() {
    // The hub's copy of the stage's keyboard document when it has one; otherwise the copy the
    // reader has just loaded (the hub's may still be loading, or the game runs alone).
    if (auto* hub = Container::GlobalData::Registered()) {
        const auto& files = hub->keyboardJsonFiles;
        // Stages count from 1 and the files from 0, so stage 2 reads files[1]. A stage out of
        // range or an empty entry leaves the reader's own copy in use.
        if (stage >= 1 && stage <= static_cast<int>(files.size()) && files[stage - 1])
            JSONReader::SetJsonFileKeyboard(files[stage - 1]->text);
    }
    const bool read = JSONReader::ReadInJSONKeyboard();
    consonants = JSONReader::Consonants();
    // Cleared first so that a second call does not add to old counts. Three consonants, two of
    // them in one group, give that group 2 and the other group 1.
    groupCount.clear();
    for (const auto& c : consonants) ++groupCount[c.group];
    return read;
}

void WordImageScript::LoadThePicture() {
    JSONReader::SetCurLevel(level);
    const JsonWord* word = CurrentWord();
    if (!word) return;
    Engine::Log::Info("This is the path --> " + word->image_file);
    auto load = Engine::Assets::Store::Instance().LoadSprite(word->image_file);
    std::weak_ptr<Engine::Assets::Load<Engine::Assets::Sprite>> weak = load;
    // The key is copied for the callback, which may run after the word list has changed.
    std::string key = word->image_file;
    load->OnCompleted([weak, key] {
        auto done = weak.lock();
        if (!done || !done->Succeeded()) {
            WarnMissing(key, "word picture");
            return;
        }
        // The frame is looked up when the picture arrives, not when it is asked for. Its image is
        // enabled only after the sprite is set, so a missing picture does not switch it on.
        if (auto* frame = Engine::FindObjectOfType<SceneScript>())
            if (auto* image = frame->wordImage.Get()) {
                image->SetSprite(done->Result());
                image->SetEnabled(true);
            }
    });
}

// Returns without waiting for the template, so a caller cannot count on the copy being there yet.
// With activity set, the copy is remembered in soundOptions for DestroyActivity to remove;
// keyboards are created without it and so are left standing by that method.
void WordImageScript::Create(const std::string& name, Engine::Vector3 position, bool keyboardScale, bool activity) {
    std::string key = PrefabKey(name);
    auto load = Engine::Assets::Store::Instance().LoadTemplate(key);
    std::weak_ptr<Engine::Assets::Load<Engine::Assets::Template>> weak = load;
    Engine::Ref<WordImageScript> self(this);
    load->OnCompleted([weak, self, key, position, keyboardScale, activity] {
        auto done = weak.lock();
        auto* driver = self.Get();
        // If this script was destroyed during the load, nothing is put on the canvas.
        if (!driver) return;
        if (!done || !done->Succeeded()) {
            Engine::Log::Error("Failed to load the template " + key + (done ? ": " + done->Error() : std::string()));
            return;
        }
        auto* canvas = Engine::GameObject::FindWithTag("Canvas");
        auto* copy = Engine::Instantiate(key, canvas, false);
        if (!copy) return;
        copy->transform().SetLocalPosition(position);
        if (keyboardScale) ApplyShrink(*copy, 9);
        if (activity) {
            driver->soundOptions = copy;
            driver->soundOptionsTemplate = key;
        }
    });
}

// Call this before Create, as the methods below do: the other way round, a template that completes
// at once would be destroyed as the old activity. Calling it with no activity does nothing more
// than clear the fields.
void WordImageScript::DestroyActivity() {
    if (auto* activity = soundOptions.Get()) Engine::Destroy(activity);
    soundOptions.Reset();
    soundOptionsTemplate.clear();
}

// Returns bar centres spread evenly about 0 and, as a side effect, sets clapWidth, which AddClaps
// reads straight afterwards. On a screen 1920 wide, two claps get (640 - 120) / 2 = 260 each and,
// with a gap of 20, centres at -140 and 140. One clap would get 520 and is held at 300.
std::vector<float> WordImageScript::GetClapBarPositions() {
    const float screenWidth = static_cast<float>(Engine::Runtime::Current().device().screenWidth);
    // At least 1 for the division below; with no claps the loop adds nothing and the result is
    // empty.
    const int claps = std::max(NumClaps, 1);
    clapWidth = std::min(300.0f, (screenWidth / 3.0f - 120.0f) / static_cast<float>(claps));
    std::vector<float> positions;
    for (int k = 0; k < NumClaps; ++k)
        positions.push_back((static_cast<float>(k) - static_cast<float>(NumClaps - 1) / 2.0f) * (clapWidth + 20.0f));
    return positions;
}

// barNum counts from 1. A number outside the bars found still changes clapWidth but resizes none
// of them. Neighbouring bars are not moved; ArrangeClapBars closes the gaps.
void WordImageScript::SetClapBarWidth(float newWidth, int barNum) {
    clapWidth = newWidth;
    auto bars = Engine::GameObject::FindGameObjectsWithTag("ClapBar");
    if (barNum >= 1 && barNum <= static_cast<int>(bars.size())) bars[barNum - 1]->transform().sizeDelta.x = newWidth;
}

void WordImageScript::ArrangeClapBars() {
    auto bars = Engine::GameObject::FindGameObjectsWithTag("ClapBar");
    // Starts at -20 because there is one gap fewer than there are bars. Widths 100 and 200 give a
    // total of 320, so the row starts at -160 and the centres land at -110 and 60, with 20 between
    // the edges.
    float total = -20;
    for (auto* bar : bars) total += bar->transform().sizeDelta.x + 20;
    float x = -total / 2;
    // The bars are placed in the order the tag search returns them, and only x changes.
    for (auto* bar : bars) {
        const float w = bar->transform().sizeDelta.x;
        auto p = bar->transform().localPosition();
        bar->transform().SetLocalPosition({x + w / 2, p.y, p.z});
        x += w + 20;
    }
}

void WordImageScript::AddClaps() {
    if (stage >= 2) {
        // From stage 2 on, the clapping activity is still up and makes way here; in stage 1 Setup
        // has just asked for the counting activity, which must stay.
        DestroyActivity();
        Create("SoundOptions2", {0, 0, 0}, false, true);
    }
    auto positions = GetClapBarPositions();
    // Copied because clapWidth may be changed by SetClapBarWidth before the template has loaded;
    // the bars must have the width their positions were worked out for.
    const float width = clapWidth;
    // One load, then the bars in order, so that bar k is the k-th child from the left.
    std::string key = PrefabKey("ClapBar");
    auto load = Engine::Assets::Store::Instance().LoadTemplate(key);
    std::weak_ptr<Engine::Assets::Load<Engine::Assets::Template>> weak = load;
    load->OnCompleted([weak, key, positions, width] {
        auto done = weak.lock();
        if (!done || !done->Succeeded()) {
            Engine::Log::Error("Failed to load the template " + key);
            return;
        }
        auto* container = Engine::GameObject::Find("ClapBarContainer");
        if (!container) return;
        for (std::size_t k = 0; k < positions.size(); ++k) {
            auto* bar = Engine::Instantiate(key, container, false);
            if (!bar) return;
            bar->transform().SetLocalPosition({positions[k], 10, 0});
            // Names count from 1, so the first bar on the left is ClapBar_1.
            bar->SetName(Engine::Format("ClapBar_{0}", static_cast<int>(k + 1)));
            bar->transform().sizeDelta.x = width;
        }
    });
}

void WordImageScript::StartCodingSounds() {
    DestroyActivity();
    // Stage 1 has its own coding template; all later stages share SoundCodes_4.
    Create(stage == 1 ? "SoundCodes_1" : "SoundCodes_4", {0, 0, 0}, false, true);
}

void WordImageScript::StartWordBuilding() {
    // The phase also picks the success jingle, so right answers in spelling play correct_4.wav.
    phase = 4;
    DestroyActivity();
    Create(ConsonantKeyboardFor(stage), {0, -110, 0}, true, false);
    if (stage == 1)
        Create("VowelKeyboard_1", {0, 295, 0}, true, false);
    else
        Create("VowelKeyboard", {0, 300, 0}, true, false);
    if (auto* s = scoring.Get()) {
        // The stopwatch of the whole spelling and that of the first sound start together, as soon
        // as the keyboards are asked for; an empty perSoundTimer leaves just the first.
        s->wordBuildingTimer.Start();
        if (!s->perSoundTimer.empty()) s->perSoundTimer[0].Start();
    }
    if (JSONReader::PlaysFirstWordInstructions(JSONReader::SubLevel())) {
        int n = Engine::Runtime::Current().random().RangeInclusive(1, 2);
        std::string line = Engine::Format("zov_reaction_adding letters_instruction_{0}", n);
        // Through a sound box, as every line of the spelling phase: the keys wait for it.
        if (auto* box = Engine::FindObjectOfType<SoundBoxSlotScript>()) box->StartRoutine(box->playAnimations(line, line));
        else StartRoutine(SayLine(zovAudio, line));
    }
}

Engine::Routine WordImageScript::playSound(std::optional<std::string> keySound) {
    Engine::Ref<Engine::Media::AudioSource> channel;
    if (auto* z = Engine::GameObject::Find("ZovBottomImage")) channel = z->GetComponent<Engine::Media::AudioSource>();
    auto* source = channel.Get();
    // A clip already playing is not interrupted: the request is dropped, not queued.
    if (!source || source->isPlaying()) co_return;
    if (!keySound) {
        Engine::Log::Info("Couldn't find audio");
        {
            auto call = Engine::Seconds(source->clipLength());
            co_await call;
        }  // no clip on the channel: no wait
        co_return;
    }
    {
        auto call = PlayClip(channel, *keySound, "clip");
        co_await call;
    }
}

// Pressing the picture while Zov's channel is busy has no effect, because playSound gives up then.
void WordImageScript::OnImageClick() { StartRoutine(playSound(JSONReader::GetWordSound())); }

// Plays the jingle for an answer with the running stopwatches stopped, so that the feedback does
// not count as the learner's time, and afterwards starts them again unless the word's finish has
// begun.
Engine::Routine WordImageScript::playSuccessOrErrorSound(std::string type) {
    const bool success = type == "success";
    auto* bars = Engine::FindObjectOfType<ClapBarContainerScript>();
    const int codesDone = bars ? bars->codesDone : 0;
    if (auto* s = scoring.Get()) {
        s->subLevelTimer.Stop();
        if (s->codingTimer.IsRunning()) {
            // After a right answer codesDone already includes the code just given; after a wrong
            // one it does not. For the third code that is 3 - 1 or plain 2, so both cases reach
            // the stopwatch at index 2.
            int index = success ? codesDone - 1 : codesDone;
            if (index >= 0 && index < static_cast<int>(s->perCodeTimer.size()) && s->perCodeTimer[index].IsRunning()) {
                s->perCodeTimer[index].Stop();
                resumePerCodeTimer = true;
            }
            s->codingTimer.Stop();
            resumeCodeTimer = true;
        } else if (s->wordBuildingTimer.IsRunning()) {
            s->wordBuildingTimer.Stop();
            resumePerSoundTimer = true;
        }
    }
    // The jingle uses Zov's own channel, so a line still playing there is cut and her figure set
    // back to idle first.
    HushZov(zovAudio, zovAnim);

    auto load = Engine::Assets::Store::Instance().LoadAudio(JingleKey(type, phase));
    auto loaded = Engine::Completion(load);
    co_await loaded;
    auto* channel = zovAudio.Get();
    if (load->Succeeded() && load->Result() && channel) {
        channel->SetClip(load->Result());
        channel->Play();
        {
            auto call = Engine::Seconds(load->Result()->length);
            co_await call;
        }
    } else {
        // Without a jingle there is no wait, but the routine still goes on to restart the
        // stopwatches.
        Engine::Log::Info(success ? "Couldn't find correct audio" : "Couldn't find incorrect audio");
    }

    // Once the word's finish has begun its stopwatches stay stopped: a jingle of the last
    // answer must not run them on through the celebration.
    bars = Engine::FindObjectOfType<ClapBarContainerScript>();
    const bool finishing = bars && bars->finishedAnimationStarted;
    if (auto* s = scoring.Get(); s && !finishing) {
        s->subLevelTimer.Start();
        // After a wrong answer the same code is still open, so its stopwatch runs on. After a
        // right one it stays stopped, keeping the time that code took.
        if (!success && resumePerCodeTimer) {
            int index = bars ? bars->codesDone : codesDone;
            if (index >= 0 && index < static_cast<int>(s->perCodeTimer.size())) s->perCodeTimer[index].Start();
        }
        if (resumeCodeTimer) s->codingTimer.Start();
        if (resumePerSoundTimer) s->wordBuildingTimer.Start();
    }
    resumeCodeTimer = false;
    resumePerCodeTimer = false;
    co_await Engine::NextFrame();
}

Engine::Routine WordImageScript::playTutorial() {
    const int userStage = Container::User::Instance().Stage;
    std::shared_ptr<const Engine::Assets::VideoClip> clip;
    // Stages count from 1 and the clips from 0; a stage without an entry leaves the clip null and
    // ends the routine below.
    if (userStage >= 1 && userStage <= static_cast<int>(tutorialClips.size())) clip = tutorialClips[userStage - 1];
    auto* player = tutorialVid.Get();
    if (!clip || !player) {
        // Without a clip the game would wait, paused, for a video that never comes.
        Engine::Log::Warning(Engine::Format("No tutorial video for stage {0}", userStage));
        co_return;
    }
    // Set before anything is hidden, so waits made with WhileTutorial hold from the start and the
    // help button is turned off at the next Update.
    tutorialPlaying = true;
    if (auto* c = canvas.Get()) c->alpha = 0;
    ShowZov(zov.Get(), false);
    if (auto* c = tutorialCanvas.Get()) c->alpha = 1;
    if (auto* p = tutorialPanel.Get()) p->SetActive(true);
    if (auto* s = skip.Get()) s->SetActive(true);
    // Stops scaled time, which also holds waits such as the one in PlayClip. The loop below
    // therefore measures unscaled time and moves on by frames.
    Engine::Time::SetTimeScale(0);
    Engine::Media::KeepScreenAwake();
    player->SetClip(clip);
    player->Play();

    // Until the player reports itself paused (the end or the skip button); a clip that never
    // starts or never ends gives way after its length and two seconds more.
    const double limit = Engine::Time::unscaledTime() + clip->length + 2.0;
    for (;;) {
        auto* p = tutorialVid.Get();
        // A player that is still starting is not playing yet, and must not be taken for one that
        // has finished.
        if (!p || p->isPaused() || (!p->isPlaying() && !p->isStarting())) break;
        // A clip of 30 seconds is given up after 32 seconds of real time, so a stuck player cannot
        // leave the game paused.
        if (Engine::Time::unscaledTime() >= limit) {
            Engine::Log::Warning("The tutorial video did not end: going on");
            p->Pause();
            break;
        }
        co_await Engine::NextFrame();
    }

    // Both ways out of the loop lead here, so the canvas, Zov, screen sleep and time scale are put
    // back whether the video ended, was skipped or ran out of time.
    if (auto* p = tutorialPanel.Get()) p->SetActive(false);
    if (auto* c = canvas.Get()) c->alpha = 1;
    ShowZov(zov.Get(), true);
    if (auto* c = tutorialCanvas.Get()) c->alpha = 0;
    if (auto* s = skip.Get()) s->SetActive(false);
    Engine::Media::RestoreScreenSleep(Engine::Media::SleepTimeout::SystemSetting);
    Engine::Time::SetTimeScale(1);
    // Cleared last, so that whatever waits on the tutorial goes on only when time is running and
    // the scene is visible again.
    tutorialPlaying = false;
}

void WordImageScript::SkipOnClick() {
    // Only pauses the player; the loop in playTutorial notices this and does all the restoring.
    if (auto* p = tutorialVid.Get()) p->Pause();
}

void WordImageScript::Update() {
    if (auto* l = loading.Get(); l && l->activeInHierarchy()) {
        auto scale = l->transform().localScale();
        float step = scale.x < 2 ? 0.01f : -0.01f;
        l->transform().SetLocalScale({scale.x + step, scale.y + step, scale.z});
    }
    if (auto* help = tutorialBtn.Get()) {
        auto* channel = zovAudio.Get();
        // Help is off while Zov speaks, so the tutorial is not started over her line, and while
        // the tutorial itself runs. With no channel found, only the tutorial turns it off.
        help->interactable = !(channel && channel->isPlaying()) && !tutorialPlaying;
    }
}

// The driver is held by Ref and checked each time, so the wait ends if the script is destroyed
// instead of holding its caller for good.
Engine::While WhileTutorial(Engine::Ref<WordImageScript> driver) {
    return Engine::While([driver] {
        auto* d = driver.Get();
        return d && d->tutorialPlaying;
    });
}

}  // namespace Quendle::WordBuilder
