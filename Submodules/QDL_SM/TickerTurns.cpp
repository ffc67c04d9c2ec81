// The ticker's turns: the word pair of each turn, the spoken instruction, listening again, the
// answer check and what follows a right or a wrong answer, and the level's end.
#include <algorithm>

#include "Submodules/QDL_SM/GlobalData.h"
#include "Submodules/QDL_SM/JSONReader.h"
#include "Submodules/QDL_SM/MainSceneScript.h"
#include "Submodules/QDL_SM/ReelRules.h"
#include "Submodules/QDL_SM/SaveScoreScript.h"
#include "Submodules/QDL_SM/ScoreRules.h"
#include "Submodules/QDL_SM/SlotScript.h"
#include "Submodules/QDL_SM/TickerScript.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/User.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/store/Preferences.h"

namespace Quendle::SoundManipulation {

using Engine::Assets::Store;

namespace {

// This key carries no username, unlike the played and resume keys, so the tutorial's mark is
// shared by the learners using the same preferences.
constexpr const char* kTutorialPlayedKey = "SMTutorialPlayed";

void SavePreferences() {
    // A failed save is only logged, and play goes on with the values set in memory.
    if (auto saved = Engine::Store::Preferences::Instance().Save(); !saved)
        Engine::Log::Warning("The preferences could not be saved: " + saved.Error());
}

std::string PlayedKey(int stage, int level) {
    const std::string user = Engine::Store::Preferences::Instance().GetString("CurrentUsername");
    if (stage == 2)
        return Engine::Format("{0}.PlayedS{1}L{2}S{3}SM", user, stage, level, Container::User::Instance().ChosenSound);
    return Engine::Format("{0}.PlayedS{1}L{2}SM", user, stage, level);
}

}  // namespace

bool TickerScript::loadWords() {
    const auto& chain = JSONReader::Questions();
    const int turn = GlobalData::Question();
    // Turn k pairs words k and k + 1, so a chain of 5 has turns 0 to 3. Adding 1 to the turn,
    // rather than subtracting from the size, keeps an empty chain from wrapping the unsigned
    // count.
    if (turn < 0 || static_cast<std::size_t>(turn) + 1 >= chain.size()) {
        Engine::Log::Error(Engine::Format("Turn {0} is not a pair of the level's {1} words", turn, chain.size()));
        return false;
    }
    auto take = [this](const JsonQuestion& question, JsonQuestion& q, std::optional<JsonWord>& w,
                       std::vector<std::string>& sounds) {
        // The question is stored before the lookup, so the log lines below name the word even when
        // no document has it.
        q = question;
        const JsonWord* word = JSONReader::GetWord(question);
        if (!word) {
            Engine::Log::Warning("The word \"" + question.word + "\" is in no words document");
            return false;
        }
        w = *word;
        sounds = ReelCodes(*word, question);
        // The letters are not used here; the call brings the warning about an unknown code at load
        // time instead of at the first check.
        for (const auto& code : sounds) LettersOf(code);
        return true;
    };
    const bool found = take(chain[static_cast<std::size_t>(turn)], starting_question, starting_word, startingSounds);
    Engine::Log::Info("starting_word: " + starting_question.word);
    // Both words are looked up before either result is tested, so one load reports both if both
    // are missing.
    const bool answerFound = take(chain[static_cast<std::size_t>(turn) + 1], answer_question, answer_word, answerSounds);
    Engine::Log::Info("answer_word: " + answer_question.word);
    if (auto* keeper = scoringScript.Get()) keeper->InitializeQuestion(turn, GetNumberOfSlots());
    if (!found || !answerFound) return false;
    StartRoutine(ShowWordImages());
    return true;
}

Engine::Routine TickerScript::ShowWordImages() {
    if (!starting_word || !answer_word) co_return;
    auto& store = Store::Instance();
    // Both loads are started before the wait, so the pictures load side by side and appear
    // together.
    const auto start = store.LoadSprite(starting_word->image_file);
    const auto answer = store.LoadSprite(answer_word->image_file);
    Engine::Until both([start, answer] { return start->IsDone() && answer->IsDone(); });
    co_await both;
    auto show = [](const Engine::Ref<Engine::Ui::Image>& image, const auto& load, const std::string& word) {
        if (!load->Succeeded()) Engine::Log::Warning("The picture of \"" + word + "\" is missing: " + load->Error());
        // A failed load clears the picture, so the one from the turn before does not stay beside a
        // new word.
        if (auto* i = image.Get()) i->SetSprite(load->Succeeded() ? load->Result() : nullptr);
    };
    show(startingImage, start, starting_word->word);
    show(answerImage, answer, answer_word->word);
}

void TickerScript::AllowPlayInput(bool allowed) {
    // The busy flag and the buttons change together here. A routine that closes input has to open
    // it again on the paths that return to play, as playIntro, PlayWord and incorrectAnswer do at
    // their ends.
    guideBusy_ = !allowed;
    std::vector<Engine::Ui::Button*> buttons{submit.Get()};
    if (auto* main = mainSceneScript.Get()) buttons.push_back(main->tutorial.Get());
    for (auto* picture : {startingImage.Get(), answerImage.Get()})
        if (picture) buttons.push_back(picture->GetComponent<Engine::Ui::Button>());
    for (auto* b : buttons) {
        // References that are not set, and pictures without a button, come through as null and are
        // passed over.
        if (!b) continue;
        b->interactable = allowed;
        if (auto* image = b->image()) image->color.a = allowed ? 1.0f : kOffAlpha;
    }
}

bool TickerScript::GuideSpeaking() const {
    auto* main = mainSceneScript.Get();
    auto* source = main ? main->zovAudio.Get() : nullptr;
    return source && source->isPlaying();
}

namespace {
// One line of the guide: her animator's state, then the clip, through the scene's voice.
Engine::Routine Say(Engine::Ref<MainSceneScript> main, std::string state, std::string clip) {
    auto* m = main.Get();
    if (!m) co_return;
    // An empty state leaves the guide's animation as it is; PlayWord uses this to speak a word
    // without a gesture.
    if (auto* guide = m->zov.Get(); guide && !state.empty()) guide->Play(state);
    Engine::Routine spoken = m->playAudio(clip);
    co_await spoken;
}
}  // namespace

Engine::Routine TickerScript::playIntro() {
    // Input stays closed through the tutorial and all four lines, so a submission or picture press
    // cannot cut into the instruction.
    AllowPlayInput(false);
    auto& preferences = Engine::Store::Preferences::Instance();
    if (level == 1 && preferences.GetInt(kTutorialPlayedKey) == 0) {
        if (auto* main = mainSceneScript.Get()) co_await main->playTutorial();
        // Marked only after the tutorial has run to its end, so one broken off by leaving the
        // scene plays again next time.
        Engine::Store::Preferences::Instance().SetInt(kTutorialPlayedKey, 1);
        SavePreferences();
    }
    // Each line is made before it is awaited: g++ 12 destroys twice a temporary with a
    // destructor built inside a co_await expression.
    const std::string startClip = starting_word ? starting_word->sound_file : "";
    const std::string answerClip = answer_word ? answer_word->sound_file : "";
    // The four lines form one sentence: "change", the start word, "to", the answer word. The two
    // word clips share one animator state.
    const std::pair<const char*, std::string> lines[] = {{"instruction_change", "instructions/change.wav"},
                                                        {"instruction_mumble", startClip},
                                                        {"instruction_to", "instructions/to.wav"},
                                                        {"instruction_mumble", answerClip}};
    for (const auto& [state, clip] : lines) {
        Engine::Routine line = Say(mainSceneScript, state, clip);
        co_await line;
    }
    AllowPlayInput(true);
}

void TickerScript::StartingWordOnClick() {
    // Between the lines of an instruction the guide is silent but not done: no listening then.
    if (GuideSpeaking() || guideBusy_ || !starting_word) return;
    // Counted after the checks above, so presses that play nothing do not reach the score keeper.
    if (auto* keeper = scoringScript.Get()) keeper->StartingWordPlayed();
    StartRoutine(PlayWord(starting_question, *starting_word));
}

void TickerScript::AnswerWordOnClick() {
    if (GuideSpeaking() || guideBusy_ || !answer_word) return;
    if (auto* keeper = scoringScript.Get()) keeper->AnswerWordPlayed();
    StartRoutine(PlayWord(answer_question, *answer_word));
}

// The word is taken by value because the routine outlives the click that started it, and the
// members may be replaced by the next pair.
Engine::Routine TickerScript::PlayWord(JsonQuestion /*question*/, JsonWord word) {
    AllowPlayInput(false);
    Engine::Routine line = Say(mainSceneScript, "", word.sound_file);
    co_await line;
    AllowPlayInput(true);
}

void TickerScript::SubmitOnClick() {
    // One submission is handled at a time. incorrectAnswer clears the flag after the reaction,
    // correctAnswer only after the next instruction; after the chain's last pair it stays set, so
    // no further submission is taken while the level closes.
    if (playingAudio) return;
    playingAudio = true;
    // Starts at -1 so that the first changed position has rank 0. If positions 1 and 2 change, a
    // wrong code on position 2 is reported with rank 1.
    int errorCodeNum = -1;
    int skip = -1;
    bool allCorrect = true;
    // The smallest of the four counts bounds the loop, so none of the lists is read past its end.
    const int reels = std::min({GetNumberOfSlots(), static_cast<int>(slots.size()), static_cast<int>(startingSounds.size()),
                                static_cast<int>(answerSounds.size())});
    for (int b = 0; b < reels; ++b) {
        const auto& start = startingSounds[static_cast<std::size_t>(b)];
        const auto& answer = answerSounds[static_cast<std::size_t>(b)];
        const std::string answerLetters = LettersOf(answer);
        // A changed position is ranked among all changed positions, the split vowel's second
        // reel included, so later positions keep their own categories.
        if (LettersOf(start) != answerLetters) errorCodeNum += 1;
        if (b == skip) continue;
        auto* slot = slots[static_cast<std::size_t>(b)].Get();
        const std::string selected = slot ? slot->selectedCode().value_or("") : "";
        // A split vowel on index 1 also fills index 3, which is then not judged on its own; index
        // 2 between them still is.
        if (slot && slot->smileSelected) skip = b + 2;
        // Letters are compared, so a different code with the same letters counts as right.
        if (LettersOf(selected) == answerLetters) continue;
        allCorrect = false;
        auto* keeper = scoringScript.Get();
        if (!keeper) continue;
        // A reel that should have kept its code is reported as a slot mistake, one that should
        // have changed as a wrong sound with its rank. The loop goes on after a mistake, so each
        // wrong reel is reported.
        if (start == answer) keeper->IncorrectSlotSelected(selected, b, answer_question);
        else keeper->IncorrectSoundSelected(selected, b, answer_question, errorCodeNum);
    }
    StartRoutine(allCorrect ? correctAnswer() : incorrectAnswer());
}

Engine::Routine TickerScript::incorrectAnswer() {
    AllowPlayInput(false);
    const int n = Engine::Runtime::Current().random().RangeInclusive(1, 3);
    // The number picks both gesture and clip: 2 gives the state "mistake_2" and the clip
    // "mistake/zov_reaction_mistake_2".
    const std::string state = Engine::Format("mistake_{0}", n);
    Engine::Routine line = Say(mainSceneScript, state, "mistake/zov_reaction_" + state);
    co_await line;
    AllowPlayInput(true);
    // The pair and the reels are left as they are, so the learner goes on from the wrong answer.
    playingAudio = false;
}

void TickerScript::updateProgress() {
    int turn = GlobalData::Question();
    Engine::Log::Info("Update Progress");
    Engine::Log::Info(Engine::Format("Question -> {0}", turn));
    const auto words = JSONReader::Questions().size();
    // With 5 words, turns 0 to 2 move on by one. Turn 3 is the last pair: the index returns to 0,
    // so a finished level starts from its beginning next time.
    if (static_cast<std::size_t>(turn) + 2 < words) {
        turn += 1;
        Engine::Log::Info(Engine::Format("Question -> {0}", turn));
        finalWordAnswered = false;
    } else {
        turn = 0;
        finalWordAnswered = true;
    }
    GlobalData::SetQuestion(turn);
    auto& preferences = Engine::Store::Preferences::Instance();
    preferences.SetInt(ResumeKey(preferences.GetString("CurrentUsername"), GlobalData::Stage(), GlobalData::Level(),
                                 GlobalData::Sound()),
                       turn);
    SavePreferences();
    if (auto* bar = progressBarContainer.Get()) bar->wordComplete();
}

Engine::Routine TickerScript::correctAnswer() {
    AllowPlayInput(false);
    // Must come before ResetOnClick below, which puts the reels on the start cells. Otherwise they
    // would go back to the old start word instead of staying on the answer.
    AdjustStartingPos();
    // Read before updateProgress changes the index; the test for another pair is the same as the
    // one made there.
    const int turn = GlobalData::Question();
    const auto words = JSONReader::Questions().size();
    const bool another = static_cast<std::size_t>(turn) + 2 < words;
    Engine::Log::Info("Correct codes chosen!");
    SetReelsActive(false);
    // From the last answer on the level is being saved and handed over: no way out half-way.
    if (!another)
        if (auto* main = mainSceneScript.Get())
            if (auto* b = main->home.Get()) b->interactable = false;

    Engine::Ref<SaveScoreScript> keeper = scoringScript;
    // The order matters: the answer is recorded first, then updateProgress sets
    // `finalWordAnswered`, which SaveIntoJson needs.
    if (auto* k = keeper.Get()) k->QuestionAnswered();
    updateProgress();
    if (auto* k = keeper.Get()) k->SaveIntoJson(finalWordAnswered);
    ResetOnClick();
    if (Container::User::Instance().UserRole() != "Teacher") {
        // Play goes on once the score keeper sets `savedToDB`, or at once if the keeper is gone. A
        // teacher's play does not wait for it.
        Engine::Until saved([keeper] { return !keeper.Get() || keeper->savedToDB; });
        co_await saved;
    }
    // Cleared for the next turn, whose wait would otherwise end on this turn's save.
    if (auto* k = keeper.Get()) k->savedToDB = false;

    if (another) {
        Engine::Log::Info("Load Next Word");
        loadWords();
        // Awaited here so that the reels open only after both new pictures have loaded or failed.
        co_await ShowWordImages();
        // The reels can be turned during the instruction, while submit stays off until playIntro
        // ends.
        SetReelsActive(true);
        if (auto* b = reset.Get()) b->SetEnabled(true);
        co_await playIntro();
        // Started after the instruction, so the guide's speaking time is not part of the turn's.
        if (auto* k = keeper.Get()) k->StartTimer();
        playingAudio = false;
        co_return;
    }

    // The level's end is stored before the celebration, so nothing of it waits on the
    // celebration's seconds.
    Container::GlobalData::Instance().LastPlayedGame = "SM";
    Engine::Store::Preferences::Instance().SetInt(PlayedKey(stage, level), 1);
    SavePreferences();
    Engine::Log::Info("Load Reward Scene");
    co_await StartAnimation();
    const auto& user = Container::User::Instance();
    // The reward scene is for a learner playing in her own stage; teachers, and learners whose
    // active stage differs from it, get the end screen.
    const bool endScreen = user.UserRole() == "Teacher" || user.ActiveStage != user.Stage;
    Engine::SceneManager::LoadScene(endScreen ? Container::Scenes::GameEnd : Container::Scenes::Reward);
}

std::string TickerScript::AnimationSelector() {
    // The celebration follows the user's own stage, not the stage of the level just played.
    return CelebrationKey(Container::User::Instance().Stage, Engine::Runtime::Current().random());
}

Engine::Routine TickerScript::StartAnimation() {
    const std::string key = AnimationSelector();
    // Taken before the load, so loading counts towards the five seconds: a load of 2 seconds
    // leaves 3 to wait, and one of 5 or more leaves none. A failed load still waits out the rest
    // before the scene changes.
    const double startedAt = Engine::Time::time();
    auto load = Store::Instance().LoadTemplate(key);
    co_await Engine::Completion(load);
    if (load->Succeeded()) Engine::Instantiate(key, Engine::Vector3{25, -4, 2}, 0);
    else Engine::Log::Warning("The celebration could not be shown: " + load->Error());
    // The celebration lasts five seconds from the start of its load.
    const double left = 5 - (Engine::Time::time() - startedAt);
    if (left > 0) co_await Engine::Seconds(left);
}

}  // namespace Quendle::SoundManipulation
