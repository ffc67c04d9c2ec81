/*
 * Passes one question's values to the slots of a layout by position, and switches their buttons
 * together. Setup activates the slots and starts their own set-up routines, without waiting for
 * them to finish.
 */
#include "Submodules/QDL_MM/AnswerContainerOuter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace Quendle::MegaMatch {

void AnswerContainerOuter::Setup(bool picture) {
    gameObject().SetActive(true);
    isImage = picture;
    int number = 1;
    for (auto& slot : Answers) {
        if (auto* s = slot.Get()) {
            s->gameObject().SetActive(true);
            s->StartRoutine(s->Setup(picture, number));
        }
        // Counts unset slots as well, so a slot's number follows its position: with the second of
        // three unset, the third still gets 3.
        ++number;
    }
}

void AnswerContainerOuter::SetAnswers(const std::vector<std::string>& dataList) {
    // Checked before any slot is touched, so a mismatch leaves the earlier content whole.
    if (dataList.size() != Answers.size()) {
        Engine::Log::Error("Incorrect number of image paths passed to image components");
        return;
    }
    for (std::size_t i = 0; i < dataList.size(); ++i)
        if (auto* s = Answers[i].Get()) s->SetData(dataList[i]);
}

void AnswerContainerOuter::ControlAnswerButtons(bool enable) {
    for (auto& slot : Answers)
        if (auto* s = slot.Get())
            if (auto* button = s->GetComponentInChildren<Engine::Ui::Button>()) button->interactable = enable;
    // Answers that take no tap look it: the layout fades to half.
    if (auto* group = GetComponent<Engine::Ui::CanvasGroup>()) group->alpha = enable ? 1.0f : kOffAlpha;
}

}  // namespace Quendle::MegaMatch
