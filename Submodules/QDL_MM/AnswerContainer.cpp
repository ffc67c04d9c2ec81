/*
 * Fills the answer area for a question by matching the number of answers to one of three layouts.
 * When the count changes, SetAnswers starts Setup, which swaps the visible layout through
 * SetActiveAnswerSet and raises completeSetup; SetAnswers waits for that flag before it asks the
 * scene's controller to refresh the buttons. The values are then handed to the layout.
 */
#include "Submodules/QDL_MM/AnswerContainer.h"

#include "Submodules/QDL_MM/MainSceneScript.h"
#include "engine/core/GameObject.h"

namespace Quendle::MegaMatch {

Engine::Routine AnswerContainer::SetAnswers(std::vector<JSONAnswer> answers, bool isImage) {
    Engine::Ref<AnswerContainer> self(this);
    std::vector<std::string> values;
    values.reserve(answers.size());
    for (const auto& answer : answers) values.push_back(answer.value);

    // With four answers after a three-answer question, the flag is cleared, the count becomes 4
    // and the routine waits for the swap. An equal count goes straight to filling.
    if (static_cast<int>(values.size()) != _AnswerCount) {
        completeSetup = false;
        _AnswerCount = static_cast<int>(values.size());
        StartRoutine(Setup());
        co_await Engine::Until([this] { return completeSetup; });
        if (!self) co_return;
        // On, as far as the scene's controller allows (it may be saying something).
        if (auto* controller = MainSceneScript::instance()) controller->RefreshAnswers();
        else ControlAnswerButtons(true);
    }

    AnswerContainerOuter* layout = nullptr;
    switch (values.size()) {
        case 4: layout = Answers4.Get(); break;
        case 3: layout = Answers3.Get(); break;
        case 2: layout = Answers2.Get(); break;
        default: co_return;
    }
    if (!layout) co_return;
    layout->Setup(isImage);
    layout->SetAnswers(values);
}

Engine::Routine AnswerContainer::Setup() {
    co_await Engine::Until([this] { return _AnswerCount != 0; });
    SetActiveAnswerSet(_AnswerCount);
}

void AnswerContainer::SetActiveAnswerSet(int numberOfAnswers) {
    Engine::Ref<AnswerContainerOuter>* chosen = nullptr;
    switch (numberOfAnswers) {
        case 2: chosen = &Answers2; break;
        case 3: chosen = &Answers3; break;
        case 4: chosen = &Answers4; break;
        default: break;
    }
    if (chosen) {
        activeAnswerContainer = *chosen;
        for (auto* layout : {&Answers2, &Answers3, &Answers4})
            if (auto* o = layout->Get()) o->gameObject().SetActive(layout == chosen);
    }
    // Set for a count without a layout too, so the wait in SetAnswers still ends.
    completeSetup = true;
    ControlAnswerButtons(false);
}

void AnswerContainer::ControlAnswerButtons(bool enable) {
    // Only turning on is refused during a hold; turning off goes through.
    if (enable && buttonsHeldOff_) return;
    auto* layout = activeAnswerContainer.Get();
    if (!layout || !layout->gameObject().activeInHierarchy()) return;
    layout->ControlAnswerButtons(enable);
}

}  // namespace Quendle::MegaMatch
