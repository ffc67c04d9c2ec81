// The answer area of the Mega Match scene: one prepared layout per answer count (2, 3, 4), the
// one in use shown and filled with a question's answers, and its buttons enabled and disabled
// as one.
//
// A layout is prepared once per answer count: a question with as many answers as the one before
// reuses it without touching the buttons, a different count switches layouts and turns the
// buttons on when ready. Between a right answer and the next question the buttons are held off
// (so no answer counts twice and no wrong tap lands on the question that follows), and for good
// once the level has ended.
#pragma once
#include <vector>

#include "Submodules/QDL_MM/AnswerContainerOuter.h"
#include "Submodules/QDL_MM/StageDocument.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Quendle::MegaMatch {

class AnswerContainer final : public Engine::Behaviour {
public:
    int _AnswerCount = 0;  // answers of the layout now prepared
    bool completeSetup = false;
    Engine::Ref<AnswerContainerOuter> activeAnswerContainer;
    Engine::Ref<AnswerContainerOuter> Answers2, Answers3, Answers4;

    void answerCount(int value) { _AnswerCount = value; }
    int GetAnswerCount() const { return _AnswerCount; }

    // Prepares the layout of the answers' number and fills its slots with their values.
    Engine::Routine SetAnswers(std::vector<JSONAnswer> answers, bool isImage);
    // Makes every slot's button of the layout in use interactable or not (only while it is
    // shown); turning them on does nothing while they are held off.
    void ControlAnswerButtons(bool enable);
    Engine::Routine Setup();
    void SetActiveAnswerSet(int numberOfAnswers);

    void HoldButtonsOff(bool hold) { buttonsHeldOff_ = hold; }
    bool ButtonsHeldOff() const { return buttonsHeldOff_; }

private:
    bool buttonsHeldOff_ = false;
};

}  // namespace Quendle::MegaMatch
