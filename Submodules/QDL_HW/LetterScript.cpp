/*
 * Holds the tracing state of one letter copy and shows or hides its parts to match. After
 * activate, the markers' DragDrop reports positions through Follow, asks StepPathTraced whether a
 * checkpoint may count, and calls NextStep, which shows either the following step or the finished
 * letter and then informs HandwritingScript. Hiding disables graphics, so a hidden object stays
 * active. currentStep, waypointsPassed_ and finished_ belong together, and both activate and Reset
 * set them back as a group.
 */
#include "Submodules/QDL_HW/LetterScript.h"

#include "Submodules/QDL_HW/DragDrop.h"
#include "Submodules/QDL_HW/HandwritingScript.h"
#include "Submodules/QDL_HW/LetterRules.h"
#include "Submodules/QDL_HW/LetterShapes.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Trail.h"

namespace Quendle::HandWriting {

using namespace Engine;

void SetGraphicsShown(GameObject* object, bool shown) {
    if (!object) return;
    for (auto* graphic : object->GetComponents<Ui::Graphic>()) graphic->SetEnabled(shown);
}

namespace {
void SetTrailTime(GameObject* marker, double seconds) {
    if (marker)
        if (auto* trail = marker->GetComponent<Ui::Trail>()) trail->time = seconds;
}
void ClearTrail(GameObject* marker) {
    if (marker)
        if (auto* trail = marker->GetComponent<Ui::Trail>()) trail->Clear();
}
void PlaceAt(GameObject* marker, Vector2 position) {
    if (marker) marker->transform().SetLocalPosition({position.x, position.y, 0});
}
}  // namespace

std::string LetterScript::Letter() const {
    // Start caches the letter because the controller's currentLetter changes as soon as the next
    // letter is prepared. Before Start has run, the controller's value is the right one.
    if (!letter_.empty()) return letter_;
    auto* controller = HandwritingScript::Find();
    return controller ? controller->currentLetter : std::string();
}

GameObject* LetterScript::Step(int n) const {
    switch (n) {
    case 1: return step1.Get();
    case 2: return step2.Get();
    case 3: return step3.Get();
    case 4: return step4.Get();
    case 5: return step5.Get();
    default: return nullptr;
    }
}

GameObject* LetterScript::Checkpoint(int n) const {
    switch (n) {
    case 1: return step1Checkpoint.Get();
    case 2: return step2Checkpoint.Get();
    case 3: return step3Checkpoint.Get();
    case 4: return step4Checkpoint.Get();
    case 5: return step5Checkpoint.Get();
    default: return nullptr;
    }
}

// Any number other than 1 means marker 2. The result is null when the marker is unset or carries
// no DragDrop.
DragDrop* LetterScript::Drag(int markerNumber) const {
    GameObject* marker = markerNumber == 1 ? marker1.Get() : marker2.Get();
    return marker ? marker->GetComponent<DragDrop>() : nullptr;
}

void LetterScript::Start() {
    letter_ = Letter();
    maxSteps = MaxSteps(letter_);
    // The dot of I and J is set by a tap: its marker touches nothing.
    if (SecondStrokeIsTap(letter_) && marker2)
        if (auto* collider = marker2->GetComponent<CircleCollider2D>()) collider->SetEnabled(false);
    // The traced line stays for the whole level.
    SetTrailTime(marker1.Get(), 1000);
    if (HasSecondStroke(letter_)) SetTrailTime(marker2.Get(), 1000);
}

// Opens the copy at step 1. It neither moves the markers nor erases trails, so a used copy needs
// Reset first, as in ResetLetters.
void LetterScript::activate() {
    currentStep = 1;
    finished_ = false;
    waypointsPassed_ = 0;
    SetMarkerVisablity(true, 1);
    ShowStep(1);
}

void LetterScript::deactivate() {
    // 3 stands for both markers; letters with one stroke use only marker 1.
    SetMarkerVisablity(false, HasSecondStroke(Letter()) ? 3 : 1);
    Log::Info("Marker Invisible");
}

void LetterScript::NextStep() {
    Log::Info("Next");
    Log::Info(Format("Current step {0}", currentStep));
    Log::Info(Format("Max step (Next Step){0}", maxSteps));
    // currentStep starts at 1, so with maxSteps 3 the first two calls advance and the third one
    // lands here.
    if (currentStep == maxSteps) {
        auto* controller = HandwritingScript::Find();
        ShowCompleteLetter(currentStep, controller ? controller->currentLetterNumber : 0);
        currentStep = 1;
        // Comes last because after the third copy Complete destroys this object too. By now
        // ShowCompleteLetter has marked the copy finished and stopped its drags, before the next
        // copy opens.
        if (controller) controller->Complete();
        return;
    }
    HideStep(currentStep);
    ShowStep(currentStep + 1);
    ++currentStep;
    // The count belongs to the step just shown; keeping the old one would make part of the new
    // path count as already passed.
    waypointsPassed_ = 0;
}

void LetterScript::Reset(Vector2) {
    const std::string L = Letter();
    PlaceAt(marker1.Get(), GetStartPosition(1));
    Log::Info("This is the letter" + L);
    if (HasSecondStroke(L)) {
        PlaceAt(marker2.Get(), GetStartPosition(2));
        // Marker 2 stays hidden until the first stroke is done, when DragDrop::OnEndDrag shows it.
        SetMarkerVisablity(false, 2);
        ClearTrail(marker2.Get());
    }
    // Erased after the marker was put back, so nothing of the jump home remains in the trail.
    ClearTrail(marker1.Get());
    currentStep = 1;
    finished_ = false;
    waypointsPassed_ = 0;
    HideCompleteLetter();
    if (maxSteps > 1) {
        // The later steps are hidden first, which leaves step 1 as the one step whose checkpoint
        // collider is enabled.
        for (int n = 2; n <= maxSteps; ++n) HideStep(n);
        ShowStep(1);
    }
}

void LetterScript::HideAllSteps() {
    for (int n = 1; n <= maxSteps; ++n) HideStep(n);
}

void LetterScript::SetMarkerVisablity(bool x, int marker) {
    if (marker == 1 || marker == 3) SetGraphicsShown(marker1.Get(), x);
    if (marker == 2 || marker == 3) SetGraphicsShown(marker2.Get(), x);
}

void LetterScript::ShowStepParts(int n, bool shown) {
    if (n < 1 || n > 5) return;
    SetGraphicsShown(Step(n), shown);
    GameObject* checkpoint = Checkpoint(n);
    SetGraphicsShown(checkpoint, shown);
    // The collider follows the graphics: a hidden checkpoint would otherwise still raise contacts
    // when a marker crosses it during another step.
    if (checkpoint)
        if (auto* collider = checkpoint->GetComponent<BoxCollider2D>()) collider->SetEnabled(shown);
}

void LetterScript::ShowStep(int n) { ShowStepParts(n, true); }
void LetterScript::HideStep(int n) { ShowStepParts(n, false); }

void LetterScript::ShowCompleteLetter(int step, int) {
    HideStep(step);
    SetGraphicsShown(outlineLetter.Get(), false);
    SetGraphicsShown(completeLetter.Get(), true);
    // From here DragDrop::OwnCopy returns null for this copy's markers, so presses and new drags
    // on them do nothing.
    finished_ = true;
    deactivate();
    // A finger still down on a finished copy moves nothing more: its hidden markers would
    // otherwise wander over the next copy.
    for (int m = 1; m <= 2; ++m)
        if (auto* drag = Drag(m)) drag->dragging = false;
}

void LetterScript::Follow(Vector2 markerLocal) {
    if (currentStep < 1 || static_cast<std::size_t>(currentStep) > stepWaypoints.size()) return;
    const auto& waypoints = stepWaypoints[static_cast<std::size_t>(currentStep - 1)];
    // One position can pass several waypoints in a row, but only in order: with 2 passed, being
    // near the fifth changes nothing until the third and fourth have been reached.
    while (waypointsPassed_ < waypoints.size() && Vector2::Distance(markerLocal, waypoints[waypointsPassed_]) <= kWaypointReach)
        ++waypointsPassed_;
}

bool LetterScript::StepPathTraced() const {
    // A step without a waypoint list counts as traced, and so does one with an empty list (0 >=
    // 0); its checkpoint alone then decides.
    if (currentStep < 1 || static_cast<std::size_t>(currentStep) > stepWaypoints.size()) return true;
    return waypointsPassed_ >= stepWaypoints[static_cast<std::size_t>(currentStep - 1)].size();
}

// Compares identity, not names, so the same checkpoint of another copy does not match. A step
// without a checkpoint gives null, which matches nothing.
bool LetterScript::IsShownCheckpoint(const GameObject& checkpoint) const { return Checkpoint(currentStep) == &checkpoint; }

void LetterScript::HideCompleteLetter() {
    SetGraphicsShown(outlineLetter.Get(), true);
    SetGraphicsShown(completeLetter.Get(), false);
}

// The position is meaningful only once the marker's DragDrop::Start has recorded it. A missing
// marker gives a default vector.
Vector2 LetterScript::GetStartPosition(int markerNumber) const {
    auto* drag = Drag(markerNumber == 1 ? 1 : 2);
    return drag ? drag->startPosition : Vector2{};
}

}  // namespace Quendle::HandWriting
