// A bubble of the field: a short tap plays its code's sound, a hold of half a second pops it
// (the controller judges the pop); it swells while held and shakes after a wrong pop.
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

private:
    bool started_ = false;
};

}  // namespace Quendle::SoundsAndSymbols
