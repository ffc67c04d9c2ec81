/*
 * Judges a tap on an answer and moves the tapped part to show how it was taken. A click turns the
 * answer buttons off, finds the answer through the object's name, and then either counts a mistake
 * and shakes the part or scores the question and starts loading the next. A press while the button
 * is off only nods. Shake and nod share one motion handle and one saved resting place, so a new
 * motion first ends the old one.
 */
#include "Submodules/QDL_MM/AnswerAbstract.h"

#include "Submodules/QDL_MM/GlobalData.h"
#include "Submodules/QDL_MM/MainSceneScript.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/ui/Button.h"

namespace Quendle::MegaMatch {

int AnswerAbstract::SlotOf(const std::string& objectName) {
    // Only one character is read, so "Answer3Text" gives 3 and "Answer12Text" gives 1.
    if (objectName.size() < 7) return 0;
    const char c = objectName[6];
    return c >= '1' && c <= '9' ? c - '0' : 0;
}

void AnswerAbstract::AnswerClicked() {
    auto* controller = MainSceneScript::instance();
    if (!controller || !controller->ScoringScript) return;
    // Turned off before judging, so a second tap cannot be judged meanwhile. The exits without a
    // reaction turn them on again.
    controller->ControlAnswerButtons(false);

    const auto& answers = controller->currentQuestion.answers;
    const int slot = SlotOf(gameObject().name());
    // Slots count from 1 and the answers from 0. With three answers, slot 4 is refused here before
    // it can index past the end.
    if (slot < 1 || static_cast<std::size_t>(slot) > answers.size()) {
        Engine::Log::Error(Engine::Format("The answer part {0} names no answer of the question", gameObject().name()));
        controller->ControlAnswerButtons(true);
        return;
    }
    Scoring& scoring = *controller->ScoringScript;

    if (!answers[slot - 1].correct) {
        scoring.mistakesMade += 1;
        ++shakes_;
        Move(Shake());
        StartRoutine(controller->PlayReaction(false));
        return;
    }

    scoring.timer.Stop();
    // The keeper takes one right answer per question shown; a refused one changes nothing.
    if (!scoring.NewQuestionAttempt(GlobalData::Question(), scoring.mistakesMade)) {
        controller->ControlAnswerButtons(true);
        return;
    }
    if (auto* area = controller->answerContainer()) area->HoldButtonsOff(true);
    GlobalData::SetQuestion(GlobalData::Question() + 1);
    StartRoutine(controller->PlayReaction(true));
    // The stored number is already advanced: in a set of 10, answering the 10th stores 11, which
    // makes it final, while answering the 9th stores 10.
    const bool final = static_cast<std::size_t>(GlobalData::Question()) > controller->currentQuestionSet.size();
    StartRoutine(controller->LoadNextQuestion(final));
}

void AnswerAbstract::OnPointerDown(Engine::PointerEventData&) {
    auto* button = GetComponent<Engine::Ui::Button>();
    if (!button || button->IsInteractable()) return;
    ++nods_;
    Move(Nod());
}

void AnswerAbstract::Move(Engine::Routine motion) {
    // The old motion is undone before the resting place is saved. Otherwise a part resting at x =
    // 100 and caught at 114 would take 114 as its rest and drift with each tap.
    motion_.Stop();
    Rest();
    restPosition_ = transform().localPosition();
    restScale_ = transform().localScale();
    moved_ = true;
    motion_ = StartRoutine(std::move(motion));
}

void AnswerAbstract::Rest() {
    // With no motion under way the saved place may be out of date, so the part is left where it
    // is.
    if (!moved_) return;
    transform().SetLocalPosition(restPosition_);
    transform().SetLocalScale(restScale_);
    moved_ = false;
}

void AnswerAbstract::OnDisable() {
    motion_.Stop();
    Rest();
}

Engine::Routine AnswerAbstract::Shake() {
    // Side to side, quick and short: "not that one".
    for (float dx : {14.0f, -14.0f, 10.0f, -10.0f, 5.0f}) {
        // Each offset is taken from the resting place, not the current one, so they do not add up.
        // Five stops of 0.05 s last about a quarter of a second.
        transform().SetLocalPosition(restPosition_ + Engine::Vector3{dx, 0, 0});
        co_await Engine::Seconds(0.05);
    }
    Rest();
}

Engine::Routine AnswerAbstract::Nod() {
    // A small dip: "felt, but not now".
    transform().SetLocalScale(restScale_ * 0.92f);
    co_await Engine::Seconds(0.12);
    Rest();
}

Engine::Routine AnswerImage::SetImage(std::string imageToSet) {
    Engine::Ref<AnswerImage> self(this);
    auto load = Engine::Assets::Store::Instance().LoadSprite(imageToSet);
    co_await Engine::Completion(load);
    // The part may be gone once the load completes, so its members are touched only after this
    // check.
    if (!self) co_return;
    auto* picture = image.Get();
    if (!picture) co_return;
    if (!load->Succeeded()) {
        Engine::Log::Warning("Missing picture asset: " + imageToSet);
        picture->SetSprite(nullptr);
        co_return;
    }
    picture->SetSprite(load->Result());
}

void AnswerText::SetText(std::string textToSet) {
    if (auto* label = text.Get()) label->SetText(std::move(textToSet));
}

}  // namespace Quendle::MegaMatch
