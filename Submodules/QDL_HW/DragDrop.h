// A marker of a traceable letter: pressed, dragged with the finger (leaving its trail) through
// the shown step's checkpoint, which advances the copy, and let go, which ends the stroke: the
// second marker comes out when the first stroke of a two-stroke letter is done, anything short
// of that sends the copy back to its start.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {
class Transform;
namespace Ui {
class Canvas;
}
}  // namespace Engine

namespace Quendle::HandWriting {

class LetterScript;

class DragDrop final : public Engine::Behaviour,
                       public Engine::Ui::IPointerDownHandler,
                       public Engine::Ui::IBeginDragHandler,
                       public Engine::Ui::IDragHandler,
                       public Engine::Ui::IEndDragHandler {
public:
    Engine::Ref<Engine::Transform> rectTransform;
    Engine::Ref<Engine::Ui::Canvas> canvas;
    Engine::Vector2 startPosition;  // the reset place: the stroke's start
    int currentStep = 1;  // 1 + the checkpoints touched in this drag
    bool dragging = false;

    void Awake() override;
    void Start() override;

    void ResetLetter();
    void NextStep();
    int GetCurrentStep() const;

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

    // The active copy: the object "Letter{letter}{copy number}" of the scene's controller.
    static LetterScript* ActiveCopy();

private:
    // The shown checkpoint was reached: counts it (see OnTriggerEnter2D).
    void Touched();
    // The checkpoint reached while the step's path was not yet all passed.
    Engine::Ref<Engine::GameObject> waitingCheckpoint_;
    // The copy this marker belongs to, when it is the active copy and not yet finished.
    LetterScript* OwnCopy() const;
    // Moves the marker by a local offset in pieces no longer than half its collider's radius,
    // asking for contacts after each, so a fast finger cannot pass over a checkpoint unseen and
    // a contact is known before the finger lifts.
    void MoveBy(Engine::Vector2 offset);
    // A pointer movement in screen pixels as a movement of the marker in its copy.
    Engine::Vector2 ToLocal(Engine::Vector2 screenDelta) const;
};

}  // namespace Quendle::HandWriting
