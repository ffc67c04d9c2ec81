// The answer parts of a slot: a picture (AnswerImage) or a word (AnswerText). Each part carries
// a button whose click judges the answer. A part's object is named so that its seventh
// character is its slot's number, 1 to 4 ("Answer3Image", "Answer3Text"): the tap reads the
// answer's position from it.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

namespace Quendle::MegaMatch {

class AnswerAbstract : public Engine::Behaviour, public Engine::Ui::IPointerDownHandler {
public:
    // A tap on the part's button. A wrong answer is counted, shaken at once and answered by a
    // reaction; a right one is scored, advances the stored question number and moves on to the
    // next question.
    void AnswerClicked();

    // A press on an answer that takes no tap now is answered at once: the answer gives a small
    // nod, so the child sees it was felt.
    void OnPointerDown(Engine::PointerEventData& data) override;
    // Hidden in the middle of a shake or nod, the part is put back where it rests.
    void OnDisable() override;

    // The slot number read from the object's name; 0 when its seventh character is no digit 1-9.
    static int SlotOf(const std::string& objectName);

    // How many times the part was shaken (a wrong answer) and nodded (a press while off).
    int shakes() const { return shakes_; }
    int nods() const { return nods_; }

protected:
    AnswerAbstract() = default;

private:
    // Moves the part about its resting place, then puts it back.
    Engine::Routine Shake();
    Engine::Routine Nod();
    void Move(Engine::Routine motion);
    void Rest();
    Engine::RoutineHandle motion_;
    bool moved_ = false;
    Engine::Vector3 restPosition_{};
    Engine::Vector3 restScale_{1, 1, 1};
    int shakes_ = 0, nods_ = 0;
};

class AnswerImage final : public AnswerAbstract {
public:
    Engine::Ref<Engine::Ui::Image> image;

    // Loads the picture by key and shows it; a picture that cannot be had leaves the part empty
    // (one warning), never the previous question's picture.
    Engine::Routine SetImage(std::string imageToSet);
};

class AnswerText final : public AnswerAbstract {
public:
    Engine::Ref<Engine::Ui::Text> text;

    void SetText(std::string textToSet);
};

}  // namespace Quendle::MegaMatch
