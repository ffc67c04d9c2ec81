// One traceable copy of a letter (on the root of a letter template): its steps shown one at a
// time, each with a checkpoint, its markers, the outline shown while tracing and the finished
// letter shown when it is traced. The markers' DragDrop drives it; at the last step it tells
// the scene's HandwritingScript.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Quendle::HandWriting {

class DragDrop;

class LetterScript final : public Engine::Behaviour {
public:
    // --- set in the template
    Engine::Ref<Engine::GameObject> step1, step2, step3, step4, step5;
    Engine::Ref<Engine::GameObject> step1Checkpoint, step2Checkpoint, step3Checkpoint, step4Checkpoint, step5Checkpoint;
    Engine::Ref<Engine::GameObject> marker1, marker2;
    Engine::Ref<Engine::GameObject> outlineLetter, completeLetter;
    // Per step, the points along its path that a marker must pass, in order, before the step's
    // checkpoint counts: only the letter's own path traces it, not a shortcut to its end.
    std::vector<std::vector<Engine::Vector2>> stepWaypoints;

    int currentStep = 1;
    int maxSteps = 3;

    void Start() override;

    void activate();
    void deactivate();
    void NextStep();
    // Back to step 1 with the markers at their reset positions and the trails erased. The
    // argument is not used.
    void Reset(Engine::Vector2 startingPosition = {});
    void HideAllSteps();
    // Marker 1, 2 or 3 (both): its image and trail shown or hidden; other numbers do nothing.
    void SetMarkerVisablity(bool x, int marker);
    int GetCurrentStep() const { return currentStep; }
    void ShowStep(int n);
    void HideStep(int n);
    void ShowCompleteLetter(int step, int letterNumber);
    void HideCompleteLetter();
    Engine::Vector2 GetStartPosition(int markerNumber) const;

    // The copy's letter: the controller's current letter, taken before the copy's first frame.
    std::string Letter() const;
    // The finished letter is shown (until the copy is reset or activated again).
    bool IsFinished() const { return finished_; }
    // A dragged marker of this copy is now at `markerLocal`: passes the current step's next
    // waypoints it is near.
    void Follow(Engine::Vector2 markerLocal);
    // Every waypoint of the current step has been passed since the step was shown.
    bool StepPathTraced() const;
    // `checkpoint` is the shown step's checkpoint of this copy.
    bool IsShownCheckpoint(const Engine::GameObject& checkpoint) const;

private:
    Engine::GameObject* Step(int n) const;
    Engine::GameObject* Checkpoint(int n) const;
    void ShowStepParts(int n, bool shown);
    DragDrop* Drag(int markerNumber) const;
    std::string letter_;
    bool finished_ = false;
    std::size_t waypointsPassed_ = 0;
};

// Shows or hides every graphic of an object (images, lines, trails): what hides a step, a
// checkpoint or a marker while the object itself stays active.
void SetGraphicsShown(Engine::GameObject* object, bool shown);

}  // namespace Quendle::HandWriting
