// A bubble of the field: a short tap plays its code's sound, a hold of half a second pops it
// (the controller judges the pop); it swells while held and shakes after a wrong pop. A press
// while the bubbles take none (a prompt or another sound is heard, a pop is judged) is
// answered at once by a small dip: felt, but not now.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace Quendle::SoundsAndSymbols {

class MainSceneScript;
class SaveScoreScript;

class BubbleScript final : public Engine::Behaviour, public Engine::Ui::IPointerDownHandler, public Engine::Ui::IPointerUpHandler {
public:
    bool incorrectAnswer = false;
    float pressTimer = 0;
    float holdTime = 0.5f;
    bool pressed = false;
    Engine::Vector3 originalScale{1, 1, 1};
    std::string answerCode;
    bool popped = false;
    Engine::Ref<MainSceneScript> mainSceneScript;
    Engine::Ref<SaveScoreScript> saveScore;

    void Start() override;
    void Update() override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;

    Engine::Routine TouchUp();
    Engine::Routine Shake();
    Engine::Routine Nod();
    // Presses answered by a dip.
    int nods() const { return nods_; }

private:
    bool started_ = false;
    int nods_ = 0;
    bool nodding_ = false;
    Engine::Vector3 nodScale_{1, 1, 1};  // the scale the dip goes back to
};

}  // namespace Quendle::SoundsAndSymbols
