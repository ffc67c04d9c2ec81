#include "Submodules/QDL_HW/DragDrop.h"

#include <algorithm>
#include <cmath>

#include "Submodules/QDL_HW/HandwritingScript.h"
#include "Submodules/QDL_HW/LetterRules.h"
#include "Submodules/QDL_HW/LetterScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Canvas.h"

namespace Quendle::HandWriting {

using namespace Engine;

namespace {
std::string CurrentLetter() {
    auto* controller = HandwritingScript::Find();
    return controller ? controller->currentLetter : std::string();
}
}  // namespace

// Null without a controller or while the current letter's copies are still loading; GetCurrentStep
// then gives 0, which matches no step.
LetterScript* DragDrop::ActiveCopy() {
    auto* controller = HandwritingScript::Find();
    if (!controller) return nullptr;
    GameObject* copy = GameObject::Find(controller->CopyName(controller->currentLetterNumber));
    return copy ? copy->GetComponent<LetterScript>() : nullptr;
}

void DragDrop::Awake() { rectTransform = &transform(); }

void DragDrop::Start() {
    if (GameObject* o = GameObject::Find("Canvas")) canvas = o->GetComponent<Ui::Canvas>();
    startPosition = static_cast<Vector2>(transform().localPosition());
}

void DragDrop::ResetLetter() {
    currentStep = 1;
    LetterScript* copy = ActiveCopy();
    Log::Info(Format("Reset current step -> {0}", currentStep));
    Log::Info(copy ? copy->gameObject().name() : std::string());
    if (copy) copy->Reset(startPosition);
}

void DragDrop::NextStep() {
    LetterScript* copy = ActiveCopy();
    Log::Info(copy ? copy->gameObject().name() : std::string());
    if (copy) copy->NextStep();
}

int DragDrop::GetCurrentStep() const {
    LetterScript* copy = ActiveCopy();
    return copy ? copy->GetCurrentStep() : 0;
}

void DragDrop::OnPointerDown(PointerEventData&) {
    // The reset place stays the stroke's start (taken before the first frame): a marker
    // pressed where it rests on a checkpoint would otherwise be put back onto it after a
    // failed try and count a stroke never traced.
    if (!OwnCopy()) return;
    const std::string L = CurrentLetter();
    const int step = GetCurrentStep();
    // The dot of I and J is set by a press on either marker.
    if ((L == "I" && step == 2) || (L == "J" && step == 3)) NextStep();
}

LetterScript* DragDrop::OwnCopy() const {
    auto* own = GetComponentInParent<LetterScript>();
    return own && own == ActiveCopy() && !own->IsFinished() ? own : nullptr;
}

void DragDrop::OnBeginDrag(PointerEventData& data) {
    // Only the markers of the copy being traced move.
    if (!OwnCopy()) return;
    dragging = true;
    // The finger's travel before it counted as a drag, so the marker stays under it (the drag
    // that follows brings this move's own delta).
    MoveBy(ToLocal(data.position - data.pressPosition - data.delta));
}

void DragDrop::OnDrag(PointerEventData& data) {
    if (!dragging) return;
    MoveBy(ToLocal(data.delta));
}

Vector2 DragDrop::ToLocal(Vector2 screenDelta) const {
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    if (scale <= 0) scale = 1;
    // Undoes the canvas scale and then the copy's: at canvas scale 1, 9 pixels become 9 / 0.45 =
    // 20 local units.
    return screenDelta / scale / kCopyScale;
}

void DragDrop::MoveBy(Vector2 offset) {
    float piece = 10;
    if (auto* circle = GetComponent<CircleCollider2D>()) piece = std::max(1.0f, circle->radius / 2);
    const int pieces = std::max(1, static_cast<int>(std::ceil(offset.Magnitude() / piece)));
    PhysicsWorld* world = gameObject().scene() ? Physics2D::WorldOf(*gameObject().scene()) : nullptr;
    for (int i = 0; i < pieces && dragging && !IsMarkedForDestroy(); ++i) {
        transform().SetLocalPosition(transform().localPosition() + Vector3(offset / static_cast<float>(pieces)));
        if (auto* own = OwnCopy()) own->Follow(static_cast<Vector2>(transform().localPosition()));
        if (world) world->UpdateContacts();
        // Reached the checkpoint before the last of the path: it counts once the path is done,
        // if the marker is still on it.
        if (GameObject* waiting = waitingCheckpoint_.Get(); waiting && world && dragging) {
            LetterScript* own = OwnCopy();
            auto* mine = GetComponent<CircleCollider2D>();
            auto* box = waiting->GetComponent<BoxCollider2D>();
            if (!own || !own->IsShownCheckpoint(*waiting) || !mine || !box || !world->Overlaps(*mine, *box)) {
                waitingCheckpoint_ = nullptr;
            } else if (own->StepPathTraced()) {
                waitingCheckpoint_ = nullptr;
                Touched();
            }
        }
    }
}

void DragDrop::OnTriggerEnter2D(Collider2D& other) {
    // A contact counts only for a marker dragged on the copy being traced, with the shown
    // step's checkpoint of that copy, reached along the step's path.
    LetterScript* own = OwnCopy();
    if (!dragging || !own || !own->IsShownCheckpoint(other.gameObject())) return;
    if (!own->StepPathTraced()) {
        waitingCheckpoint_ = &other.gameObject();
        return;
    }
    Touched();
}

void DragDrop::Touched() {
    Log::Info("Triggered!");
    ++currentStep;
    const std::string L = CurrentLetter();
    const int stop = FirstStrokeLength(L) + 1;
    // A stroke that has touched its last checkpoint stops following the finger.
    if (stop > 1 && currentStep == stop) dragging = false;
    NextStep();
}

void DragDrop::OnEndDrag(PointerEventData&) {
    dragging = false;
    waitingCheckpoint_ = nullptr;
    // The drag finished its own copy: the next copy is fresh and stays as it is. A drag of
    // another copy's marker leaves the active copy alone too.
    if (auto* own = GetComponentInParent<LetterScript>(); own && (own->IsFinished() || own != ActiveCopy())) {
        currentStep = 1;
        return;
    }
    LetterScript* copy = ActiveCopy();
    if (!copy) return;  // the next letter is still loading
    const std::string L = CurrentLetter();
    const int length = FirstStrokeLength(L);
    if (length == 1) {
        Log::Info(Format("Current Step --------> {0}", currentStep));
        if (currentStep == 2) copy->SetMarkerVisablity(true, 2);
        else ResetLetter();
        currentStep = 1;
    } else if (length == 2 && currentStep == 3) {
        copy->SetMarkerVisablity(true, 2);
        currentStep = 1;
    } else {
        ResetLetter();
    }
}

}  // namespace Quendle::HandWriting
