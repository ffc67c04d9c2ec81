/*
 * Runs one handwriting level as a chain of asynchronous steps: Start requests the letters
 * document, its arrival prepares the first letter, and that letter's template yields three named
 * copies, the first of which is activated. A traced copy calls Complete, which moves on to the
 * next copy, then the next letter, and finally stores the result and opens the reward scene.
 * currentLetter and currentLetterNumber together form the name by which DragDrop finds the active
 * copy, so they must change in step with the copies. level, sublevel and the copy numbers count
 * from 1, while list lookups subtract one.
 */
#include "Submodules/QDL_HW/HandwritingScript.h"

#include "Submodules/QDL_HW/LetterRules.h"
#include "Submodules/QDL_HW/LetterScript.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/User.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/media/AudioSource.h"
#include "engine/store/Preferences.h"

namespace Quendle::HandWriting {

using namespace Engine;

namespace {
Store::Preferences& Prefs() { return Store::Preferences::Instance(); }

// A load's callbacks hold it weakly (it keeps them, so a strong hold would keep it alive) and
// the controller by a checked handle: a scene left before the load ends is not touched.
template <typename T, typename F>
void WhenLoaded(const std::shared_ptr<Assets::Load<T>>& load, HandwritingScript& owner, F then) {
    std::weak_ptr<Assets::Load<T>> weak = load;
    Ref<HandwritingScript> ref(&owner);
    load->OnCompleted([weak, ref, then] {
        auto done = weak.lock();
        HandwritingScript* self = ref.Get();
        // Failed loads arrive here too, so each handler has to test Succeeded() before it uses the
        // result.
        if (done && self) then(*self, *done);
    });
}
}  // namespace

HandwritingScript* HandwritingScript::Find() { return FindObjectOfType<HandwritingScript>(); }

std::string HandwritingScript::CopyName(int number) const { return Format("Letter{0}{1}", currentLetter, number); }

int HandwritingScript::LettersInLevel() const {
    // Tested first so that level - 1 cannot wrap to a huge index. A level of 0 or one past the
    // list gives 0 letters, which OnDocument treats as an error; an entry with 4 letters gives
    // min(6, 4) = 4.
    if (level < 1 || level > static_cast<int>(letters.levels.size())) return 0;
    return std::min(kLettersPerLevel, static_cast<int>(letters.levels[static_cast<std::size_t>(level - 1)].letters.size()));
}

GameObject* HandwritingScript::Copy(int number) const {
    switch (number) {
    case 1: return letter1.Get();
    case 2: return letter2.Get();
    case 3: return letter3.Get();
    default: return nullptr;
    }
}

void HandwritingScript::Start() {
    sublevel = 1;
    // Must be set before the document arrives, since OnDocument picks the letter list by it.
    level = Container::User::Instance().CurrentLevel;
    WhenLoaded(Assets::Store::Instance().LoadText("Letters"), *this,
               [](HandwritingScript& self, const Assets::Load<Assets::TextAsset>& load) { self.OnDocument(load); });
}

void HandwritingScript::OnDocument(const Assets::Load<Assets::TextAsset>& load) {
    // Without the document's letters there is nothing to trace: back to the game menu, nothing
    // recorded.
    if (!load.Succeeded()) {
        LeaveWith("The letters document could not be loaded: " + load.Error());
        return;
    }
    auto parsed = Json::FromJson<::Letters>(load.Result()->text);
    if (!parsed) {
        LeaveWith("The letters document could not be read: " + parsed.Error());
        return;
    }
    // Kept as a member because Complete picks the later letters from it. LettersInLevel reads the
    // same member, so the move has to come before the count.
    letters = std::move(*parsed);
    const int count = LettersInLevel();
    if (count == 0) {
        LeaveWith(Format("The letters document lists no letters for level {0}", level));
        return;
    }
    if (count < kLettersPerLevel)
        Log::Warning(Format("The letters document lists {0} letters for level {1}; the level plays those", count, level));
    PrepareLetter(letters.levels[static_cast<std::size_t>(level - 1)].letters[0]);
}

void HandwritingScript::PrepareLetter(const std::string& letter) {
    Log::Info("InitializeLetters " + letter);
    // Both are set before anything is requested: CopyName and the copies' own Letter() read them
    // once the template has arrived.
    currentLetter = letter;
    currentLetterNumber = 1;
    // The template and the sound load independently, and neither callback relies on the other
    // having run. The letter is captured by value, so the copies are named after the letter that
    // was requested.
    WhenLoaded(Assets::Store::Instance().LoadTemplate("Letter" + letter), *this,
               [letter](HandwritingScript& self, const Assets::Load<Assets::Template>& load) { self.OnTemplate(load, letter); });
    const std::string sound = LetterSoundKey(letter);
    WhenLoaded(Assets::Store::Instance().LoadAudio(sound), *this,
               [sound](HandwritingScript& self, const Assets::Load<Assets::AudioClip>& load) {
                   // A missing sound costs only the spoken prompt; tracing goes on. The empty key,
                   // given for text that is not one capital letter, is passed over without a
                   // warning.
                   if (!load.Succeeded()) {
                       if (!sound.empty()) Log::Warning(load.Error());
                       return;
                   }
                   self.letterAudio = load.Result();
                   self.StartRoutine(self.PlayAudio(2));
                   Log::Info("Successfully instantiated object.");
               });
}

void HandwritingScript::OnTemplate(const Assets::Load<Assets::Template>& load, const std::string& letter) {
    // A template that arrives after the scene change was requested must not create copies any
    // more.
    if (leaving_) return;
    // Without the letter's template there is nothing to trace: back to the game menu, nothing
    // recorded, as without the document.
    if (!load.Succeeded()) {
        LeaveWith(Format("The letter {0} could not be made: {1}", letter, load.Error()));
        return;
    }
    Log::Info("Successfully loaded object.");
    for (int i = 1; i <= 3; ++i) {
        GameObject* copy = Instantiate(load.Result()->key, Vector3(), 0, container.Get());
        if (!copy) {
            LeaveWith(Format("The letter {0} could not be made from its template", letter));
            return;
        }
        // Has to match CopyName exactly: copy 2 of A is "LetterA2", and DragDrop::ActiveCopy finds
        // it by that name.
        copy->SetName(Format("Letter{0}{1}", letter, i));
        // DragDrop::ToLocal divides by the same scale. At a canvas factor of 1, 45 pixels of
        // finger travel become 45 / 0.45 = 100 local units; another scale here would part the
        // marker from the finger.
        copy->transform().SetLocalScale({kCopyScale, kCopyScale, 0});
        copy->transform().sizeDelta = {640, 742};
        instantiatedObject = copy;
        (i == 1 ? letter1 : i == 2 ? letter2 : letter3) = copy;
    }
    // Only copy 1 is opened here; Complete activates copies 2 and 3 in turn.
    if (auto* first = letter1.Get())
        if (auto* script = first->GetComponent<LetterScript>()) script->activate();
}

void HandwritingScript::Play(const std::shared_ptr<const Assets::AudioClip>& clip) {
    auto* source = audioPlayer.Get();
    if (!source || !clip) return;
    source->SetClip(clip);
    source->Play();
}

// Speaks one of two sequences: 2 is the writing prompt followed by the letter's sound, 1 is the
// practice prompt alone. Other numbers play nothing.
Routine HandwritingScript::PlayAudio(int clips) {
    if (clips == 2) {
        Log::Info("play");
        Play(timeToWrite);
        // Play replaces the source's clip, so the prompt has to end first or it would be cut
        // short. A source that is gone ends the wait as well, and the following Play then does
        // nothing.
        co_await Until([this] { return !audioPlayer || !audioPlayer->isPlaying(); });
        Play(letterAudio);
    } else if (clips == 1) {
        Log::Info("play");
        Play(letsPracticeAgain);
    }
}

// Called by LetterScript::NextStep when a copy's last step is done. A level of six letters takes
// 18 calls: 12 open the next copy, 5 prepare the next letter and the last one records the result.
void HandwritingScript::Complete() {
    Log::Info("Complete");
    if (currentLetterNumber <= 2) {
        // Raising the number makes DragDrop::ActiveCopy resolve to the next copy, so the markers
        // of the finished one no longer count as active.
        ++currentLetterNumber;
        Log::Info(Format("Current letter Number ---> {0}", currentLetterNumber));
        if (GameObject* next = Copy(currentLetterNumber))
            if (auto* script = next->GetComponent<LetterScript>()) script->activate();
        if (currentLetterNumber == 2) StartRoutine(PlayAudio(1));
        return;
    }
    // Done while letter1 to letter3 still refer to the old copies; the next template's arrival
    // overwrites those references.
    for (int i = 1; i <= 3; ++i) Destroy(Copy(i));
    ++sublevel;
    // sublevel has just been raised: after the first letter it is 2 and picks index 1, and in a
    // level of six the value 7 ends the level.
    if (sublevel <= LettersInLevel()) {
        PrepareLetter(letters.levels[static_cast<std::size_t>(level - 1)].letters[static_cast<std::size_t>(sublevel - 1)]);
        Log::Info("Letter Complete");
        return;
    }
    RecordResult(kStars);
    leaving_ = true;
    SceneManager::LoadScene(Container::Scenes::Reward);
}

void HandwritingScript::RecordResult(int stars) {
    auto& hub = Container::GlobalData::Instance();
    hub.LastPlayedGame = "HW";
    // The reward scene's level-score upkeep reads the game's stars here.
    hub.HWLevelScore = stars;
    const std::string user = Prefs().GetString("CurrentUsername");
    // The keys are per user and level, and a replay overwrites them: finishing level 3 sets
    // PlayedS1L3HW to 1 and StarsS1L3HW to 4 under the user's name.
    Prefs().SetInt(Format("{0}.PlayedS1L{1}HW", user, level), 1);
    Prefs().SetInt(Format("{0}.StarsS1L{1}HW", user, level), stars);
    // A failed save is only logged. GlobalData already holds the stars, so the reward scene still
    // opens with them.
    if (auto saved = Prefs().Save(); !saved) Log::Warning("Preferences not saved: " + saved.Error());
    Log::Info(Format("Saved score for user {0} on level {1} for handwriting game: {2} stars", user, level, stars));
}

// Starts the current letter again from copy 1; sublevel and the loaded copies stay as they are.
void HandwritingScript::ResetLetters() {
    currentLetterNumber = 1;
    if (GameObject* first = letter1.Get())
        if (auto* script = first->GetComponent<LetterScript>()) {
            script->Reset(script->GetStartPosition(1));
            script->activate();
        }
    for (int i = 2; i <= 3; ++i)
        if (GameObject* copy = Copy(i))
            if (auto* script = copy->GetComponent<LetterScript>()) {
                script->Reset(script->GetStartPosition(1));
                // Comes after Reset, which shows step 1 again on letters with several steps; in
                // the other order the waiting copies would display it.
                script->HideAllSteps();
                script->deactivate();
            }
}

void HandwritingScript::LeaveWith(const std::string& error) {
    Log::Error(error);
    leaving_ = true;
    SceneManager::LoadScene(Container::Scenes::GameSelect(Container::User::Instance().Stage));
}

void HandwritingScript::OnHomeClick() {
    // Ignores a second click, and one made after the level has already asked for another scene.
    if (leaving_) return;
    leaving_ = true;
    SceneManager::LoadScene(Container::Scenes::GameSelect(Container::User::Instance().Stage));
}

}  // namespace Quendle::HandWriting
