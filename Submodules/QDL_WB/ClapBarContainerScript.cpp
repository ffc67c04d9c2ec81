/*
 * Takes a word from its first box to the next scene. Start copies the user's stage, level and
 * sound and runs Setup, and Update does nothing until Setup has read the words and set ready_.
 * From then on Update counts the filled boxes each frame, and soundsDone, which it raises, is also
 * the index the key lookups use. The last box starts playAnimtion once, which saves the scores and
 * hands over to RewardScreen. The place in the level is held both by JSONReader and in the
 * preferences, so the two have to be moved together.
 */
#include "Submodules/QDL_WB/ClapBarContainerScript.h"

#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/WordAssets.h"
#include "Submodules/QDL_WB/ProgressBar.h"
#include "Submodules/QDL_WB/SaveScoreScript.h"
#include "Submodules/QDL_WB/SceneScript.h"
#include "Submodules/QDL_WB/ScoringScript.h"
#include "Submodules/QDL_WB/SoundBoxSlotScript.h"
#include "Submodules/QDL_WB/WordImageScript.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/User.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/store/Preferences.h"

namespace Quendle::WordBuilder {

namespace {
Engine::Store::Preferences& Prefs() { return Engine::Store::Preferences::Instance(); }

// A failed save is only logged, and the play goes on with the values in memory.
void SavePrefs() {
    if (auto saved = Prefs().Save(); !saved) Engine::Log::Warning("Preferences not saved: " + saved.Error());
}

// Matches the part anywhere in the name, so a prefix or suffix around it does no harm.
bool Has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// The first entry wins if several share a code. The pointer refers into the list passed in, so it
// must not be kept beyond a change to that list.
const JsonKey* FirstKey(const std::vector<JsonKey>& keys, const std::string& code) {
    for (const auto& k : keys)
        if (k.key == code) return &k;
    return nullptr;
}
}  // namespace

// The result narrows JSONReader::GetLastWord to one sound. With "sh" chosen, stage 2 gives "sh",
// while stage 3 gives no value and so the last word of the whole level.
std::optional<std::string> ClapBarContainerScript::LevelSound(int stage, const std::string& chosenSound) {
    // A sound chosen for a stage-2 level stays on the user afterwards; on the other stages the
    // level's own last word ends it.
    if (stage == 2) return chosenSound;
    return std::nullopt;
}

void ClapBarContainerScript::Start() {
    const auto& user = Container::User::Instance();
    stage = user.Stage;
    currentLevel = user.CurrentLevel;
    chosenSound = user.ChosenSound;
    StartRoutine(Setup());
}

Engine::Routine ClapBarContainerScript::Setup() {
    Engine::Log::Info("Start Function");
    // Everything below that asks JSONReader for words or progress depends on this read, so it
    // comes first.
    co_await JSONReader::ReadInJSONWords();
    scoring = Engine::FindObjectOfType<ScoringScript>();
    saveScore = Engine::FindObjectOfType<SaveScoreScript>();
    FindZov(zov, zovAudio, zovAnim);
    wordImageScript = Engine::FindObjectOfType<WordImageScript>();
    sceneScript = Engine::FindObjectOfType<SceneScript>();
    soundsDone = 0;
    finished = false;
    words = JSONReader::Words();
    progressBarContainer = Engine::FindObjectOfType<ProgressBarContainer>(true);
    if (auto* holder = progressBarContainer.Get()) {
        holder->show();
        if (stage == 2) {
            // The pair comes as done, then total, while initialize takes the total first.
            auto [done, total] = JSONReader::NumCompleteInSound(chosenSound);
            holder->initialize(total, done);
        } else {
            // The sub-level counts from 0, so it equals the number of words already done: at index
            // 3, three are complete.
            holder->initialize(static_cast<int>(words.size()), JSONReader::SubLevel());
        }
    }
    // Set last, because Update may run while the words are still being read and would otherwise
    // work on unset references.
    ready_ = true;
}

// Searches the children anew on each call. Objects marked for destruction are skipped, since they
// can still be among the children and would add an old word's boxes. The order matters: Update
// takes the last element as the word's last box.
std::vector<SoundBoxSlotScript*> ClapBarContainerScript::CountedBoxes() const {
    std::vector<SoundBoxSlotScript*> boxes;
    for (auto* bar : gameObject().children()) {
        if (!Has(bar->name(), "ClapBar") || bar->IsMarkedForDestroy()) continue;
        for (auto* row : bar->children()) {
            if (!Has(row->name(), "SoundBoxes_") || row->IsMarkedForDestroy()) continue;
            for (auto* box : row->children()) {
                // An end box's name also contains "SoundBox", so it needs its own exclusion.
                if (!Has(box->name(), "SoundBox") || Has(box->name(), "SmileEnd")) continue;
                if (auto* slot = box->GetComponent<SoundBoxSlotScript>()) boxes.push_back(slot);
            }
        }
    }
    return boxes;
}

void ClapBarContainerScript::Update() {
    if (!ready_) return;
    auto boxes = CountedBoxes();
    int filled = 0, coded = 0;
    for (auto* box : boxes) {
        if (box->beenPlaced) ++filled;
        if (box->codePlaced) ++coded;
    }
    // The last box alone decides. With no boxes the flag keeps its value, which also avoids
    // calling back() on an empty list.
    if (!boxes.empty()) finished = boxes.back()->beenPlaced;
    // Acts only when the count has grown. Going from 1 to 2 filled boxes stops timer 1 and starts
    // timer 2; after the last box no further timer starts.
    if (soundsDone < filled) {
        if (auto* s = scoring.Get()) {
            auto& timers = s->perSoundTimer;
            if (soundsDone < static_cast<int>(timers.size())) timers[soundsDone].Stop();
            if (!finished && filled < static_cast<int>(timers.size())) timers[filled].Start();
        }
        soundsDone = filled;
    }
    // Unlike soundsDone, this count is simply overwritten and can go down again.
    codesDone = coded;

    // finished stays true on the following frames, so the second flag keeps the routine from being
    // started once per frame.
    if (finished && !finishedAnimationStarted) {
        finishedAnimationStarted = true;
        if (auto* s = scoring.Get()) {
            s->subLevelTimer.Stop();
            s->wordBuildingTimer.Stop();
            Engine::Log::Info("Time to complete the sublevel: " + s->subLevelTimer.Elapsed().ToString());
            Engine::Log::Info("Time to complete the word Building: " + s->wordBuildingTimer.Elapsed().ToString());
        }
        SoundBoxSlotScript::toggleKeys(false);
        StartRoutine(playAnimtion());
    }
}

// The number of filled boxes is the index of the next key: in a word of three, 2 gives the third
// key and 3 gives an empty string, as does having no current word.
std::string ClapBarContainerScript::GetNextValidKey() const {
    const JsonWord* word = JSONReader::CurrentWord();
    if (!word || soundsDone < 0 || soundsDone >= static_cast<int>(word->word_building.size())) return {};
    return word->word_building[soundsDone];
}

// The fallback text is returned both for a consonant and when no key is expected. The four lookups
// below follow the same pattern with their own fallbacks.
std::string ClapBarContainerScript::getNextValidVowel() const {
    const JsonKey* k = FirstKey(JSONReader::Vowels(), GetNextValidKey());
    return k ? k->type : "not Vowel";
}

// A result of -1 means that the expected key is not among the consonants.
int ClapBarContainerScript::getValidConsonantGroup() const {
    const JsonKey* k = FirstKey(JSONReader::Consonants(), GetNextValidKey());
    return k ? k->group : -1;
}

int ClapBarContainerScript::getValidCVowelGroup() const {
    const JsonKey* k = FirstKey(JSONReader::Vowels(), GetNextValidKey());
    return k ? k->group : -1;
}

std::string ClapBarContainerScript::getValidPosition() const {
    const JsonKey* k = FirstKey(JSONReader::Vowels(), GetNextValidKey());
    return k ? k->position : "No key found";
}

std::string ClapBarContainerScript::getValidValue() const {
    const JsonKey* k = FirstKey(JSONReader::Vowels(), GetNextValidKey());
    return k ? k->value : "No valid value";
}

// Runs in a fixed order: tutorial over, scores saved, upload confirmed, then the reward. Leaving
// for another scene earlier would overtake the save.
Engine::Routine ClapBarContainerScript::playAnimtion() {
    auto tutorial = WhileTutorial(wordImageScript);
    co_await tutorial;
    if (auto* s = scoring.Get()) {
        s->subLevelTimer.Stop();
        s->wordBuildingTimer.Stop();
    }
    if (auto* holder = progressBarContainer.Get()) holder->wordComplete();

    const int last = JSONReader::GetLastWord(LevelSound(stage, chosenSound));
    const int current = JSONReader::SubLevel();
    // From the level's last answer on there is no way out but the hand-over to the hub.
    if (current == last) HoldHomeOff();
    Engine::Log::Info(Engine::Format("lastSubLevel {0}", last));
    Engine::Log::Info(Engine::Format("curSubLevel {0}", current));
    // The argument is true only for the level's last word.
    if (auto* s = scoring.Get()) co_await s->SaveScores(last == current);

    if (Container::User::Instance().UserRole() != "Teacher") {
        // The wait also ends if the saver no longer exists. Otherwise it lasts until savedToDB is
        // set, and it has no time limit of its own.
        Engine::Until saved([this] {
            auto* saver = saveScore.Get();
            return !saver || saver->savedToDB;
        });
        co_await saved;
    }
    // Cleared after use, so that a later wait cannot pass on this word's confirmation.
    if (auto* saver = saveScore.Get()) saver->savedToDB = false;
    co_await RewardScreen();
}

Engine::Routine ClapBarContainerScript::StartAnimation() {
    static const char* const kinds[] = {"Bounce", "Explosion", "LtR", "TtB"};
    auto& random = Engine::Runtime::Current().random();
    const int kind = random.RangeInclusive(0, 3);
    // Kinds 0 and 2 have two variants, the others three. Kind 1 with variant 3 on stage 1 gives
    // "Stage1_Explosion_3".
    const int variant = random.RangeInclusive(1, kind == 0 || kind == 2 ? 2 : 3);
    const double started = Engine::Time::time();
    std::string key = Engine::Format("Stage{0}_{1}_{2}", Container::User::Instance().Stage, kinds[kind], variant);
    auto load = Engine::Assets::Store::Instance().LoadTemplate(key);
    auto loaded = Engine::Completion(load);
    co_await loaded;
    if (load->Succeeded()) Engine::Instantiate(key, Engine::Vector3{25, -4, 2}, 0);
    else Engine::Log::Warning("No celebration " + key + ": " + load->Error());
    // The celebration takes seven seconds including loading: a load of 1.5 seconds leaves 5.5 to
    // wait, one of 8 leaves none. A failed load still waits out the rest.
    const double left = 7.0 - (Engine::Time::time() - started);
    if (left > 0) co_await Engine::Seconds(left);
}

Engine::Routine ClapBarContainerScript::RewardScreen() {
    const auto& user = Container::User::Instance();
    // The level's first and last word come from the document (on stage 2 those of the chosen
    // sound), so levels of any size end at their last word and start again at their first.
    const int first = stage == 2 ? JSONReader::GetFirstWord(chosenSound) : 0;
    const int last = JSONReader::GetLastWord(LevelSound(stage, chosenSound));
    // The word just played is the reader's, checked against the words to play: the stored index
    // the scene frame read is absent before a stage-2 sound's first word is done and may point
    // past the sound's words, and taken for the word played it would move on past the sound's
    // last word instead of ending the level.
    const int currentWord = JSONReader::SubLevel();
    Engine::Log::Info(Engine::Format("Current word -> {0}", currentWord));
    Engine::Log::Info(Engine::Format("Max -> {0}", last + 1));
    // Both are indexes from the document: with last at 5, word 4 moves on to 5, and word 5 ends
    // the level.
    if (currentWord != last) {
        // The next word's place is stored before the celebration: Home pressed during it then
        // leads back to the next word, not to the one just saved.
        const int next = StoreNextWord();
        co_await StartAnimation();
        LoadNextWord(next);
        co_return;
    }

    HoldHomeOff();
    const JsonWord* word = JSONReader::CurrentWord();
    // On stage 2 the word's own sound names the stored place, with the chosen sound as the
    // fallback if there is no current word.
    std::string sound = stage == 2 && word ? word->sound_type : chosenSound;
    // Puts the place back to the first word, here and in the reader, so the level starts from its
    // beginning when opened again.
    Prefs().SetInt(JSONReader::CurrentWordKey(JSONReader::UserName(), stage, currentLevel, sound), first);
    JSONReader::SetSubLevel(first);
    Container::GlobalData::Instance().LastPlayedGame = "WB";
    // On stage 2 each sound has its own mark: level 3 with "sh" ends in "PlayedS2L3SshWB", while
    // stage 1, level 4 ends in "PlayedS1L4WB".
    std::string played = user.Stage == 2 ? Engine::Format("{0}.PlayedS{1}L{2}S{3}WB", JSONReader::UserName(), user.Stage,
                                                          user.CurrentLevel, user.ChosenSound)
                                         : Engine::Format("{0}.PlayedS{1}L{2}WB", JSONReader::UserName(), user.Stage,
                                                          user.CurrentLevel);
    Prefs().SetInt(played, 1);
    // One save covers both the place and the played mark, and it comes before the celebration so
    // that neither depends on it finishing.
    SavePrefs();
    co_await StartAnimation();
    // The reward scene is for a user who isn't a teacher and plays the active stage. Playing stage
    // 1 while stage 3 is active leads to the end screen.
    const bool endScreen = user.UserRole() == "Teacher" || user.ActiveStage != user.Stage;
    Engine::SceneManager::LoadScene(endScreen ? Container::Scenes::GameEnd : Container::Scenes::Reward);
}

void ClapBarContainerScript::IncrSubLevel() { LoadNextWord(StoreNextWord()); }

// Changes only the preferences. The reader stays on the finished word until LoadNextWord, so the
// celebration still runs with that word current.
int ClapBarContainerScript::StoreNextWord() {
    // Every finished word that is not the level's last moves on to the next one.
    const int next = JSONReader::SubLevel() + 1;
    Prefs().SetInt(JSONReader::CurrentWordKey(JSONReader::UserName(), stage, currentLevel, chosenSound), next);
    SavePrefs();
    return next;
}

// The reader is moved before the scene loads, because the new scene's Setup takes its progress
// from it. The same scene is loaded whatever the stage.
void ClapBarContainerScript::LoadNextWord(int next) {
    JSONReader::SetSubLevel(next);
    Engine::Log::Info("Load Next Word");
    Engine::SceneManager::LoadScene("Stage1_scene");
}

// Does nothing if the scene script or its button is gone. Nothing in this class turns the button
// on again, so call it only when the level is ending.
void ClapBarContainerScript::HoldHomeOff() {
    if (auto* frame = sceneScript.Get())
        if (auto* home = frame->home.Get()) home->interactable = false;
}

}  // namespace Quendle::WordBuilder
