// A component with lifecycle hooks and routines.
//
// Hook order (see Runtime): Awake once, when the component is added to an object active in the
// hierarchy (held until a scene builder or template factory returns) or at its object's first
// activation; OnEnable each time it becomes enabled and active; Start once, in the frame after
// it first became enabled and active; then FixedUpdate, Update and LateUpdate each frame while
// enabled and active; OnDisable when it stops being enabled and active; OnDestroy when it is
// destroyed, only if Awake ran.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Engine {

struct PointerEventData;
class Collider2D;

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnLowMemory() {}
    // 2D trigger contact began with another collider.
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}

    // Starts a routine owned by this behaviour: the body runs at once up to its first wait.
    // On an inactive or destroyed owner it is not started (warning) and the handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    bool HasAwoken() const { return awoken_; }
    bool HasStarted() const { return started_; }

protected:
    Behaviour() = default;

private:
    friend class Runtime;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledActive_ = false;  // OnEnable delivered and no OnDisable since
    bool startQueued_ = false;
    std::vector<std::weak_ptr<RoutineState>> routines_;
    std::size_t routinePruneAt_ = 32;
};

}  // namespace Engine
