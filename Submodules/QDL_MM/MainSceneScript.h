// The controller of the Mega Match scene: reads the stage's document, finds the level's question
// set, resumes at the stored question number, shows each question with its answers, speaks the
// instruction, reacts to wrong answers, moves on after a right one, and at the end marks the
// level played, shows a celebration and opens the hub's reward scene.
//
// One answer counts per question shown. The score keeper takes one right answer per question
// it is told is shown (Scoring::QuestionShown, called here whenever a question appears) and
// refuses any answer after the level's last one; the answer area holds its buttons off from a
// right answer until the next question is shown, and for good once the level has ended.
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
    // Run by the tapped answer part. A wrong answer keeps the answers off for about twice the
    // reaction's length, and the answer time does not count it; after a right one the next
    // question turns them back on.
    Engine::Routine PlayReaction(bool success);
    Engine::Routine LoadNextQuestion(bool finalWord);
    Engine::Routine ExitGame();
    void ExitGameToHome();
    void ControlAnswerButtons(bool enable);
    Engine::Routine StartAnimation();
    std::string AnimationSelector();

    // Whether the level has ended: the last question is answered and the celebration runs.
    bool LevelEnded() const { return levelEnded_; }
    // Whether the speech source is playing a clip.
    bool ZovSpeaking() const;

private:
    bool levelEnded_ = false;
    bool leaving_ = false;
};

// A wait that lasts while the controller's speech source plays; none when the controller is gone.
Engine::While WhileZovSpeaks(Engine::Ref<MainSceneScript> controller);

}  // namespace Quendle::MegaMatch
