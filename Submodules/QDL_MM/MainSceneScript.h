// The controller of the Mega Match scene: reads the stage's document, finds the level's question
// set, resumes at the stored question number, shows each question with its answers, speaks the
// instruction, reacts to wrong answers, moves on after a right one, and at the end marks the
// level played, shows a celebration and opens the hub's reward scene.
//
// A right answer is stored (score file, upload; on the level's last answer also the stars, the
// played key and the hub's last-played game) at once, before the pause that leads to the next
// question or the celebration; from the level's last answer on, Home is held off until the
// reward scene opens, so that leaving then cannot lose the level's end.
//
// One answer counts per question shown. The score keeper takes one right answer per question
// it is told is shown (Scoring::QuestionShown, called here whenever a question appears) and
// refuses any answer after the level's last one; the answer area holds its buttons off from a
// right answer until the next question is shown, and for good once the level has ended.
//
// When the answers take a tap is said in one place, AnswersOpen: the layout is ready, no right
// answer is on its way to the next question, the level goes on, and nothing the answers wait
// for is being said (the instruction, the reaction to a wrong answer, the question's word).
// Each of those clips counts itself in for as long as it runs (Speaking); turning the answers
// "on" from anywhere means "on if AnswersOpen says so".
#pragma once
#include <string>
#include <vector>

#include "Submodules/QDL_MM/AnswerContainer.h"
#include "Submodules/QDL_MM/QuestionContainer.h"
#include "Submodules/QDL_MM/Scoring.h"
#include "Submodules/QDL_MM/StageDocument.h"
#include "Submodules/QDL_MM/shared/ProgressBarContainer.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/frameworks/ASingleton.h"

namespace Quendle::MegaMatch {

class MainSceneScript final : public TarnwickCore::Frameworks::ASingleton<MainSceneScript> {
public:
    // Set in the scene.
    Engine::Ref<MegaMatch::QuestionContainer> QuestionContainer;
    Engine::Ref<MegaMatch::AnswerContainer> AnswerContainer;
    Engine::Ref<Shared::ProgressBarContainer> ProgressBarContainer;
    Engine::Ref<Scoring> ScoringScript;
    Engine::Ref<Engine::Ui::Image> BackgroundPanel;
    Engine::Ref<Engine::Media::AudioSource> ZovAudio;
    Engine::Ref<Engine::Ui::Button> HomeButton;
    // The repeat button, off while the instruction it would repeat is still to be heard.
    Engine::Ref<Engine::Ui::Button> RepeatButtonObject;
    // The right answer's jingle, beside Zov's voice: it holds nothing up.
    Engine::Ref<Engine::Media::AudioSource> FeedbackAudio;

    // State.
    std::vector<JSONQuestion> currentQuestionSet;  // the level's questions in document order
    JSONQuestion currentQuestion;
    JSONLevel currentLevel;
    bool finishedLoadingJson = false;

    MegaMatch::AnswerContainer* answerContainer() const { return AnswerContainer.Get(); }
    Scoring* scoringScript() const { return ScoringScript.Get(); }
    Engine::Media::AudioSource* zovAudio() const { return ZovAudio.Get(); }
    void SetZovAudio(Engine::Media::AudioSource* source) { ZovAudio = source; }

    // The scene start: the context from the signed-in user, a record, the set-up and the background.
    void Start() override;

    Engine::Routine Setup();
    Engine::Routine ReadInJSON();
    Engine::Routine BackgroundSwap();
    // Shows the question at the stored number; at stage entry first finds the level's set. False
    // when the level cannot be played (the way home is taken).
    bool LoadCurrentQuestion(bool stageEntry);
    bool SetCurrentQuestionSet(int position, const std::string& sound);
    Engine::Routine PlayInstruction();
    void RepeatButton();
    // Run by the tapped answer part. A wrong answer keeps the answers off while the reaction is
    // said, and the answer time does not count it; after a right one the next question turns
    // them back on.
    Engine::Routine PlayReaction(bool success);
    Engine::Routine LoadNextQuestion(bool finalWord);
    Engine::Routine ExitGame();
    void ExitGameToHome();
    // Off at once; on only as far as AnswersOpen allows.
    void ControlAnswerButtons(bool enable);
    bool AnswersOpen() const;
    // Puts the answers and the repeat button in line with the state.
    void RefreshAnswers();

    // A clip the answers wait for, counted from the routine's start to its end, however it
    // ends (its owner may go while it waits).
    class Speaking {
    public:
        explicit Speaking(MainSceneScript& controller);
        ~Speaking();
        Speaking(const Speaking&) = delete;
        Speaking& operator=(const Speaking&) = delete;

    private:
        Engine::Ref<MainSceneScript> controller_;
    };
    Engine::Routine StartAnimation();
    std::string AnimationSelector();

    // Whether the level has ended: the last question is answered and the celebration runs.
    bool LevelEnded() const { return levelEnded_; }
    // Whether the speech source is playing a clip.
    bool ZovSpeaking() const;

private:
    // The level's played key, written when its last answer is given.
    void MarkLevelPlayed();
    // The set is done: answers off for good, the celebration, then the reward scene.
    void EndLevel();
    // The celebration beside the question just answered, not over it.
    void PlaceCelebration(Engine::GameObject& celebration);

    bool levelEnded_ = false;
    bool levelEnding_ = false;  // the last answer is given: the hand-over to the reward scene runs
    bool leaving_ = false;
    int speaking_ = 0;
    bool instructionUnderWay_ = false;
};

// A wait that lasts while the controller's speech source plays; none when the controller is gone.
Engine::While WhileZovSpeaks(Engine::Ref<MainSceneScript> controller);

}  // namespace Quendle::MegaMatch
