/*
 * Runs a level from the scene start to the reward scene as a chain of routines. Start fills the
 * shared context and launches Setup, which reads the document, shows the stored question and
 * speaks the instruction. LoadNextQuestion then carries the level from one question to the next,
 * or into EndLevel and ExitGame. The routines share a few flags and the speaking_ count, which
 * AnswersOpen combines and RefreshAnswers applies to the buttons. Many of them hold a Ref to the
 * controller and test it after a wait, because the scene may have gone meanwhile.
 */
#include "Submodules/QDL_MM/MainSceneScript.h"

#include <optional>

#include "Submodules/QDL_MM/GlobalData.h"
#include "Submodules/QDL_MM/JSONReader.h"
#include "Submodules/QDL_MM/PlayQuestionAudio.h"
#include "Submodules/QDL_MM/SceneKeys.h"
#include "Submodules/QDL_MM/ScoreRules.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/User.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Raycast.h"

namespace Quendle::MegaMatch {

namespace {

Engine::Store::Preferences& Preferences() { return Engine::Store::Preferences::Instance(); }
std::string CurrentUsername() { return Preferences().GetString("CurrentUsername"); }

void SavePreferences() {
    if (auto saved = Preferences().Save(); !saved)
        Engine::Log::Warning("The preferences could not be saved: " + saved.Error());
}

}  // namespace

// The condition looks the controller up through the Ref at each check, so a controller that goes
// during the wait ends it. Callers must therefore test their own Ref before using members again.
Engine::While WhileZovSpeaks(Engine::Ref<MainSceneScript> controller) {
    return Engine::While([controller] {
        auto* c = controller.Get();
        return c && c->ZovSpeaking();
    });
}

bool MainSceneScript::ZovSpeaking() const {
    auto* zov = ZovAudio.Get();
    return zov && zov->isPlaying();
}

// The context is written before the routines start, because the document key, the question set and
// the stored question number are all looked up from it.
void MainSceneScript::Start() {
    finishedLoadingJson = false;
    const auto& user = Container::User::Instance();
    GlobalData::SetStage(user.Stage);
    GlobalData::SetLevel(user.CurrentLevel);
    GlobalData::SetSound(user.ChosenSound);
    GlobalData::SetActivity(Preferences().GetInt("MegaMatchActivity", 0));
    if (auto* scoring = ScoringScript.Get()) scoring->Reset(false);
    StartRoutine(Setup());
    StartRoutine(BackgroundSwap());
}

Engine::Routine MainSceneScript::Setup() {
    co_await ReadInJSON();
    // The flag is still false when ReadInJSON has already taken the way home, so nothing further
    // may be shown.
    if (!finishedLoadingJson) co_return;
    if (!LoadCurrentQuestion(true)) co_return;
    // The bar starts with the questions already done: resuming at question 3 passes 2.
    if (auto* bar = ProgressBarContainer.Get())
        bar->initialize(static_cast<int>(currentQuestionSet.size()), currentQuestion.question - 1);
    co_await PlayInstruction();
}

Engine::Routine MainSceneScript::ReadInJSON() {
    auto& store = Engine::Assets::Store::Instance();
    const std::string& prefix = GlobalData::superProjectString();
    const int stage = GlobalData::Stage(), activity = GlobalData::Activity();
    auto document = store.LoadText(DocumentKey(prefix, stage, activity));
    co_await Engine::Completion(document);
    if (!document->Succeeded()) {
        LogError("The level document could not be loaded: " + document->Error());
        ExitGameToHome();
        co_return;
    }
    // The scoring document comes with the level document; nothing in it is read.
    auto scoring = store.LoadText(DocumentKey(prefix, stage, activity, true));
    // Only completion is awaited; a scoring document that fails to load does not stop the level.
    co_await Engine::Completion(scoring);
    JSONReader::SetJsonFile(*document->Result());
    if (!JSONReader::ReadInJSON()) {
        ExitGameToHome();
        co_return;
    }
    finishedLoadingJson = true;
}

// Runs beside Setup, and a missing picture costs only a warning: the panel keeps what it had and
// the level goes on.
Engine::Routine MainSceneScript::BackgroundSwap() {
    const std::string key = BackgroundKey(GlobalData::Stage(), GlobalData::Activity());
    auto load = Engine::Assets::Store::Instance().LoadSprite(key);
    co_await Engine::Completion(load);
    if (!load->Succeeded()) {
        LogWarning("Missing picture asset: " + key);
        co_return;
    }
    if (auto* panel = BackgroundPanel.Get()) panel->SetSprite(load->Result());
}

bool MainSceneScript::LoadCurrentQuestion(bool stageEntry) {
    const int stage = GlobalData::Stage(), level = GlobalData::Level(), activity = GlobalData::Activity();
    const std::string sound = GlobalData::Sound();
    const std::string key = QuestionKey(CurrentUsername(), stage, level, sound, activity);
    int stored = 0;
    // Without a key, Question() supplies the number (1 when none is stored) and SetQuestion writes
    // it back, so the key exists from then on.
    if (Preferences().HasKey(key)) {
        stored = Preferences().GetInt(key, 0);
    } else {
        stored = GlobalData::Question();
        GlobalData::SetQuestion(stored);
    }

    if (stageEntry) {
        // In activity 2 of stage 1, level 5 gives position 1 and level 4 gives 0. A position below
        // 1 is logged here, then fails in SetCurrentQuestionSet, which leads home.
        const int position = JSONReader::LevelEntryPosition(stage, activity, level);
        if (position <= 0) LogError("Should not be able to access this game/activity combination on this level");
        if (!SetCurrentQuestionSet(position, sound)) return false;
    }

    const auto resume = ResolveStoredQuestion(stored, currentQuestionSet.size());
    // A stored number outside the set is put back to 1. Past the end, the level ends if this
    // followed an answer; at stage entry it is played again instead.
    if (resume.kind != ResumePosition::Kind::InSet) {
        GlobalData::SetQuestion(1);
        if (resume.kind == ResumePosition::Kind::PastEnd && !stageEntry) {
            EndLevel();
            return true;
        }
    }
    // Question numbers start at 1 and the vector at 0, so question 4 reads element 3.
    currentQuestion = currentQuestionSet[resume.question - 1];

    if (auto* view = QuestionContainer.Get()) {
        view->Setup(currentQuestion.question_text.empty());
        view->StartRoutine(view->SetData(currentQuestion));
    }
    if (auto* area = AnswerContainer.Get())
        area->StartRoutine(area->SetAnswers(currentQuestion.answers, currentLevel.answer_type == "image"));
    if (auto* scoring = ScoringScript.Get()) scoring->QuestionShown();

    // After a right answer the answers come back with the question that follows.
    if (!stageEntry && !levelEnded_)
        if (auto* area = AnswerContainer.Get()) area->HoldButtonsOff(false);
    // Must follow the release of the hold, which AnswersOpen reads. If the answer count has
    // changed, completeSetup may still be false here; the answers then stay off until SetAnswers
    // refreshes them itself.
    RefreshAnswers();
    return true;
}

void MainSceneScript::EndLevel() {
    // The set is done: the answers stay off for good, and the celebration plays beside the
    // question just answered, which stays on screen.
    levelEnded_ = true;
    // levelEnded_ is already set at this point, so the refresh below switches off the repeat
    // button along with the answers.
    if (auto* area = AnswerContainer.Get()) area->HoldButtonsOff(true);
    RefreshAnswers();
    StartRoutine(ExitGame());
}

// On failure currentLevel and currentQuestionSet keep their old values, so the caller has to stop
// at false.
bool MainSceneScript::SetCurrentQuestionSet(int position, const std::string& sound) {
    auto set = JSONReader::GetQuestionSetAt(position, sound);
    if (!set) {
        // A position below 1 has had its error line already.
        if (position > 0) LogWarning(set.Error());
        ExitGameToHome();
        return false;
    }
    currentLevel = std::move(set->level);
    currentQuestionSet = std::move(set->questions);
    return true;
}

Engine::Routine MainSceneScript::PlayInstruction() {
    Engine::Ref<MainSceneScript> self(this);
    // One instruction at a time: a repeat asked for while one is to be heard is that one.
    if (instructionUnderWay_) co_return;
    instructionUnderWay_ = true;
    // Clears the flag on every way out, including the early returns after a wait and the
    // destruction of a suspended routine. Without it, one interrupted instruction would block all
    // later repeats.
    struct UnderWay {
        Engine::Ref<MainSceneScript> me;
        ~UnderWay() {
            if (auto* m = me.Get()) {
                m->instructionUnderWay_ = false;
                m->RefreshAnswers();
            }
        }
    } underWay{self};
    if (auto* scoring = ScoringScript.Get()) scoring->timer.Stop();
    const std::string key = InstructionKey(GlobalData::Activity(), GlobalData::Stage(), currentLevel.instruction);
    // The first instruction lets the answers be tapped while its clip loads; any other keeps
    // them off from the start. While it is said they are off.
    std::optional<Speaking> speaking;
    if (!InstructionKeepsAnswersOn(key) || ZovSpeaking()) speaking.emplace(*this);
    if (ZovSpeaking()) {
        co_await WhileZovSpeaks(self);
        if (!self) co_return;
    }

    std::shared_ptr<const Engine::Assets::AudioClip> clip;
    // Such a key is not loaded: the routine pauses three seconds, clip stays null, and the branch
    // below logs the warning.
    if (key.find("MISSING") != std::string::npos) {
        co_await Engine::Seconds(3);
        if (!self) co_return;
    } else {
        auto load = Engine::Assets::Store::Instance().LoadAudio(key);
        co_await Engine::Completion(load);
        if (!self) co_return;
        if (load->Succeeded()) clip = load->Result();
    }
    if (auto* zov = ZovAudio.Get(); clip && zov) {
        // Counts in the instruction that left the answers on while loading. A guard already held
        // is kept, since emplacing again would first destroy it and refresh the answers in
        // between.
        if (!speaking) speaking.emplace(*this);
        zov->SetClip(clip);
        zov->Play();
        co_await Engine::Seconds(clip->length);
        if (!self) co_return;
    } else {
        LogWarning("Missing audio asset: " + key);
    }
    // Released before the timer starts, so answering time runs only once this instruction no
    // longer holds the answers off.
    speaking.reset();
    if (auto* scoring = ScoringScript.Get()) scoring->timer.Start();
}

void MainSceneScript::RepeatButton() {
    if (instructionUnderWay_ || levelEnded_) return;
    StartRoutine(PlayInstruction());
}

Engine::Routine MainSceneScript::PlayReaction(bool success) {
    Engine::Ref<MainSceneScript> self(this);
    if (auto* scoring = ScoringScript.Get()) scoring->timer.Stop();
    // A right answer sounds its jingle and is followed by the next question, which turns the
    // answers and the timer on.
    if (success) {
        if (FeedbackAudio) {
            auto jingle = Engine::Assets::Store::Instance().LoadAudio(kRightAnswerJingle);
            // The callback is kept by the load it watches, so capturing a shared_ptr would make
            // the load own itself. The jingle is not awaited, and the callback uses nothing of the
            // controller, which may be gone by then.
            std::weak_ptr<Engine::Assets::Load<Engine::Assets::AudioClip>> weak = jingle;
            Engine::Ref<Engine::Media::AudioSource> target = FeedbackAudio;
            jingle->OnCompleted([weak, target] {
                auto done = weak.lock();
                auto* source = target.Get();
                if (!done || !done->Succeeded() || !source || !source->isActiveAndEnabled()) return;
                source->SetClip(done->Result());
                source->Play();
            });
        }
        co_return;
    }

    // Taken before the load, so the answers are off while the clip is fetched as well as while it
    // plays. It is released when the routine ends, after the timer has restarted.
    Speaking speaking(*this);
    const int n = Engine::Runtime::Current().random().RangeInclusive(1, 3);
    LogFormat("Mistake reaction {0}", n);
    const std::string key = ReactionKey(n);
    auto load = Engine::Assets::Store::Instance().LoadAudio(key);
    co_await Engine::Completion(load);
    if (!self) co_return;
    auto* zov = ZovAudio.Get();
    if (load->Succeeded() && zov) {
        zov->SetClip(load->Result());
        zov->Play();
    } else {
        LogWarning("Missing audio asset: " + key);
    }
    // The answers come back as soon as the reaction has been said (not after its length once
    // more: a right tap then was lost).
    if (ZovSpeaking()) {
        co_await WhileZovSpeaks(self);
        if (!self) co_return;
    }
    if (auto* scoring = ScoringScript.Get()) scoring->timer.Start();
}

// For an ordinary question the stored number must have moved on before LoadCurrentQuestion(false)
// runs, because that shows whatever number is stored.
Engine::Routine MainSceneScript::LoadNextQuestion(bool finalWord) {
    Engine::Ref<MainSceneScript> self(this);
    // Stored before the pause, which Home could otherwise cut short.
    if (auto* scoring = ScoringScript.Get()) scoring->SaveIntoJson(finalWord);
    if (finalWord) {
        // Set before the pause, so ExitGameToHome does nothing from here on.
        levelEnding_ = true;
        if (auto* home = HomeButton.Get()) home->interactable = false;
        // With the level's end stored, the place to resume from is the set's start: a visit
        // after this moment (even if the program ends in the pause below) begins a new round.
        GlobalData::SetQuestion(1);
        MarkLevelPlayed();
    }
    co_await Engine::Seconds(0.5);
    if (!self) co_return;
    if (ZovSpeaking()) {
        co_await WhileZovSpeaks(self);
        if (!self) co_return;
    }
    if (auto* bar = ProgressBarContainer.Get()) bar->wordComplete();
    // The stored number is already back at 1, so LoadCurrentQuestion would show the first question
    // again; the end is therefore called directly.
    if (finalWord) EndLevel();
    else LoadCurrentQuestion(false);
}

// Writes the same value each time, so the second call from ExitGame changes nothing.
void MainSceneScript::MarkLevelPlayed() {
    Preferences().SetInt(
        PlayedKey(CurrentUsername(), GlobalData::Stage(), GlobalData::Level(), GlobalData::Sound(), GlobalData::Activity()), 1);
    SavePreferences();
}

Engine::Routine MainSceneScript::ExitGame() {
    Engine::Ref<MainSceneScript> self(this);
    // Repeated from LoadNextQuestion, because EndLevel can also be reached from
    // LoadCurrentQuestion with a stored number past the end.
    levelEnding_ = true;
    if (auto* home = HomeButton.Get()) home->interactable = false;
    MarkLevelPlayed();
    ControlAnswerButtons(false);
    // A celebration that fails to load returns early, and the reward scene opens without the
    // five-second wait.
    co_await StartAnimation();
    if (!self || leaving_) co_return;
    leaving_ = true;
    Engine::SceneManager::LoadScene(Container::Scenes::Reward);
}

void MainSceneScript::ExitGameToHome() {
    // From the level's last answer on only the reward scene follows.
    if (leaving_ || levelEnding_) return;
    leaving_ = true;
    Engine::SceneManager::LoadScene(Container::Scenes::GameSelect(Container::User::Instance().Stage));
}

// Turning off changes no state, so the next RefreshAnswers may turn the answers on again. A
// lasting hold needs a Speaking object, HoldButtonsOff or one of the flags.
void MainSceneScript::ControlAnswerButtons(bool enable) {
    if (enable) RefreshAnswers();
    else if (auto* area = AnswerContainer.Get()) area->ControlAnswerButtons(false);
}

bool MainSceneScript::AnswersOpen() const {
    auto* area = AnswerContainer.Get();
    return area && area->completeSetup && !area->ButtonsHeldOff() && !levelEnded_ && !leaving_ && speaking_ == 0;
}

// The buttons do not follow the state by themselves: after a change to a value AnswersOpen reads,
// they stay as they were until they are refreshed.
void MainSceneScript::RefreshAnswers() {
    if (auto* area = AnswerContainer.Get()) area->ControlAnswerButtons(AnswersOpen());
    if (auto* repeat = RepeatButtonObject.Get()) repeat->interactable = !instructionUnderWay_ && !levelEnded_ && !leaving_;
}

// A count, not a flag, because clips can overlap: with two running speaking_ is 2, and the first
// to end leaves 1, so the answers stay off until the second ends.
MainSceneScript::Speaking::Speaking(MainSceneScript& controller) : controller_(&controller) {
    ++controller.speaking_;
    controller.RefreshAnswers();
}

MainSceneScript::Speaking::~Speaking() {
    if (auto* c = controller_.Get()) {
        --c->speaking_;
        c->RefreshAnswers();
    }
}

Engine::Routine MainSceneScript::StartAnimation() {
    const std::string key = AnimationSelector();
    auto load = Engine::Assets::Store::Instance().LoadTemplate(key);
    co_await Engine::Completion(load);
    if (!load->Succeeded()) {
        LogError("Failed to load animation prefab: " + key);
        co_return;
    }
    if (auto* made = Engine::Instantiate(key, Engine::Vector3{25, -4, 2}, 0)) PlaceCelebration(*made);
    co_await Engine::Seconds(5);
}

void MainSceneScript::PlaceCelebration(Engine::GameObject& celebration) {
    // The question just answered is drawn above the celebration, so that nothing of it covers
    // the question.
    auto* over = celebration.GetComponentInChildren<Engine::Ui::Canvas>(true);
    if (auto* view = QuestionContainer.Get(); view && over) {
        auto* own = view->GetComponent<Engine::Ui::Canvas>();
        // The question needs a canvas of its own to be sorted apart from its parent. It takes the
        // celebration's layer and one order more, for example 11 over 10.
        if (!own) own = &view->gameObject().AddComponent<Engine::Ui::Canvas>();
        own->overrideSorting = true;
        own->sortingLayerName = over->SortingCanvas().sortingLayerName;
        own->sortingOrder = over->SortingCanvas().sortingOrder + 1;
    }
    // Its praise goes below the question, where the answers were.
    auto* praise = celebration.transform().Find("Canvas/Praise");
    auto* area = AnswerContainer.Get();
    if (!praise || !area) return;
    const auto target = Engine::Ui::WorldRect(area->transform()).center();
    const auto at = Engine::Ui::WorldRect(*praise).center();
    // Moves the praise by the gap between the two centres: from (2, 1) to a target of (0, -3) is a
    // shift of (-2, -4), with depth unchanged.
    praise->Translate(Engine::Vector3{target.x - at.x, target.y - at.y, 0});
}

std::string MainSceneScript::AnimationSelector() {
    auto& random = Engine::Runtime::Current().random();
    // Positions 1 and 3 keep this draw of 1 to 3. Positions 0 and 2 draw again from 1 to 2; merely
    // capping a 3 would make kind 2 twice as likely as kind 1.
    int n = random.RangeInclusive(1, 3);
    const int position = random.RangeInclusive(0, 3);
    // "Bounce" and "LtR" come in two kinds only.
    if (position == 0 || position == 2) n = random.RangeInclusive(1, 2);
    return CelebrationKey(Container::User::Instance().Stage, CelebrationName(position), n);
}

}  // namespace Quendle::MegaMatch
