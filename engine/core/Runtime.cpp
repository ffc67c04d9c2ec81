/*
 * Runs a game world one frame at a time: it advances two clocks, loads and unloads scenes, calls
 * behaviour hooks, resumes routines and destroys objects. Step drives these phases in a fixed
 * order and ends by freeing what died. Changes to activity end in SyncBehaviour, which compares
 * flags and calls the hooks that are due; while a build is open, the objects concerned are held
 * until the outermost EndBuild. Destruction has stages: mark, call the death hooks, bury, then
 * delete in FreeGraveyard, so pointers stay usable while hooks run.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace Engine {

namespace {
// The constructor, the destructor and Step set this to the runtime at work. A runtime remembers
// the one it displaced and puts it back when it dies.
Runtime* g_current = nullptr;

// "Assets/Levels/One.unity" gives "One": the text after the last slash, less the six characters of
// ".unity". A path without a slash is used whole.
std::string SceneNameFromPath(const std::string& path) {
    auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (EndsWith(name, ".unity")) name.resize(name.size() - 6);
    return name;
}

// Keeps the folders, unlike SceneNameFromPath: "Assets/Levels/One.unity" becomes
// "Assets/Levels/One". Keys of builders_ have this form, so names to look up must pass through
// here too.
std::string StripSceneExtension(std::string path) {
    if (EndsWith(path, ".unity")) path.resize(path.size() - 6);
    return path;
}

// A parent is listed before its children, and siblings keep their order. The death hooks follow
// this order.
void CollectPreOrder(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (auto* c : o.children()) CollectPreOrder(*c, out);
}
}  // namespace

// A null clock is replaced by a RealClock. The runtime makes itself current before it creates its
// scenes.
Runtime::Runtime(std::shared_ptr<Clock> clock) : clock_(clock ? std::move(clock) : std::make_shared<RealClock>()) {
    previous_ = g_current;
    g_current = this;
    Clock::SetCurrent(clock_);
    persistent_ = std::make_unique<Scene>();
    persistent_->name_ = "DontDestroyOnLoad";
    persistent_->persistent_ = true;
    persistent_->loaded_ = true;
    // A fixed handle, so the persistent scene takes no number from nextSceneHandle_. It is also
    // kept out of scenes_, which is why a Single load does not tear it down.
    persistent_->handle_ = -1;
    // An empty first scene, so objects made before any load have somewhere to live.
    auto first = std::make_unique<Scene>();
    first->name_ = "Untitled";
    first->loaded_ = true;
    first->handle_ = nextSceneHandle_++;
    active_ = first.get();
    scenes_.push_back(std::move(first));
}

Runtime::~Runtime() {
    // The hooks run below may call free functions such as Destroy, which look up the current
    // runtime.
    g_current = this;
    tearingDown_ = true;
    // Ordinary and persistent scenes go through one TearDown call, so OnDisable has run in all of
    // them before the first OnDestroy.
    std::vector<Scene*> all;
    for (auto& s : scenes_) all.push_back(s.get());
    all.push_back(persistent_.get());
    TearDown(all);
    for (auto& r : routines_) r->stopped = true;
    deadRoutines_.insert(deadRoutines_.end(), routines_.begin(), routines_.end());
    routines_.clear();
    // Objects are deleted before the scenes they point to through scene_.
    FreeGraveyard();
    scenes_.clear();
    g_current = previous_;
    Clock::ResetToReal();
}

// Throws when no runtime exists; CurrentOrNull is for callers that can go on without one.
Runtime& Runtime::Current() {
    if (!g_current) throw std::logic_error("No engine runtime is running");
    return *g_current;
}
Runtime* Runtime::CurrentOrNull() { return g_current; }

// ---------------------------------------------------------------- frame loop

void Runtime::Step(double unscaledSeconds) {
    g_current = this;
    ++frameCount_;
    // Time is kept in whole nanoseconds, so long sums do not drift as floating-point sums would.
    // 0.016 seconds becomes 16,000,000, and a negative step counts as zero.
    std::int64_t ns = static_cast<std::int64_t>(std::llround(std::max(0.0, unscaledSeconds) * 1e9));
    // The cap limits scaled time alone. With maxDelta_ at 0.1 and a time scale of 0.5, a hitch of
    // 2 seconds adds 2 seconds to the unscaled clock but 0.05 to the scaled one.
    std::int64_t capped = std::min<std::int64_t>(ns, static_cast<std::int64_t>(std::llround(maxDelta_ * 1e9)));
    std::int64_t scaled = static_cast<std::int64_t>(std::llround(static_cast<double>(capped) * timeScale_));
    unscaledNs_ += ns;
    scaledNs_ += scaled;
    unscaledDeltaTime_ = static_cast<double>(ns) / 1e9;
    deltaTime_ = static_cast<double>(scaled) / 1e9;
    // Fed with scaled time, so fixed steps slow down with the time scale and cease at 0.
    fixedAccumulatorNs_ += scaled;

    phase_ = FramePhase::SceneLoads;
    // Scene changes come before this frame's hooks, so Start and Update already see the new set of
    // objects.
    ProcessSceneOps();
    RunSystems(FramePhase::SceneLoads);
    phase_ = FramePhase::Starts;
    RunStarts();
    phase_ = FramePhase::Completions;
    RunSystems(FramePhase::Completions);
    phase_ = FramePhase::FixedStep;
    RunFixedSteps();
    phase_ = FramePhase::Input;
    RunSystems(FramePhase::Input);
    phase_ = FramePhase::Update;
    RunUpdates(0);
    RunSystems(FramePhase::Update);
    phase_ = FramePhase::Routines;
    RunRoutines(false);
    phase_ = FramePhase::LateUpdate;
    RunUpdates(1);
    phase_ = FramePhase::Layout;
    RunSystems(FramePhase::Layout);
    phase_ = FramePhase::EndOfFrame;
    RunRoutines(true);
    RunSystems(FramePhase::EndOfFrame);
    phase_ = FramePhase::Destruction;
    // Objects marked during the frame stay in place until here, so earlier phases can still reach
    // them.
    ProcessDestruction();
    RunSystems(FramePhase::Destruction);
    // Deletion waits until the systems of the Destruction phase have run.
    FreeGraveyard();
}

// The first scan avoids copying the list when no system belongs to the phase. The copy lets a
// system add or remove systems while running: one added now waits for a later pass, and one
// removed now still runs in this pass if its turn is yet to come.
void Runtime::RunSystems(FramePhase phase) {
    bool any = false;
    for (auto& s : systems_) any |= s.phase == phase;
    if (!any) return;
    auto snapshot = systems_;
    for (auto& s : snapshot) {
        if (s.phase != phase) continue;
        try {
            s.fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in engine system: ") + e.what());
        }
    }
}

int Runtime::AddSystem(FramePhase phase, std::function<void()> fn) {
    // Systems and low-memory listeners draw from the same counter, so an id never stands for one
    // of each.
    int id = nextSystemId_++;
    systems_.push_back({id, phase, std::move(fn)});
    return id;
}
void Runtime::RemoveSystem(int id) {
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [id](const System& s) { return s.id == id; }),
                   systems_.end());
}

void Runtime::RunStarts() {
    if (startQueue_.empty()) return;
    std::vector<StartEntry> due;
    std::vector<StartEntry> later;
    // An entry queued in frame 10 is due from frame 11. Behaviours enabled by this frame's scene
    // loads therefore get Start in the next frame, not this one.
    for (auto& e : startQueue_) (e.frame < frameCount_ ? due : later).push_back(std::move(e));
    startQueue_ = std::move(later);
    for (auto& e : due) {
        Behaviour* b = e.behaviour.Get();
        if (!b) continue;
        // Cleared even if Start is skipped below, so a behaviour that was disabled before its turn
        // can be queued again when it is next enabled.
        b->startQueued_ = false;
        if (b->started_ || b->marked_ || !b->enabledActive_) continue;
        // Set before the call, so a Start that throws is not repeated and the behaviour still gets
        // its updates.
        b->started_ = true;
        CallHook(*b, &Behaviour::Start, "Start");
    }
}

void Runtime::RunFixedSteps() {
    std::int64_t step = static_cast<std::int64_t>(std::llround(fixedDeltaTime_ * 1e9));
    // A step that rounds to zero or less would never drain the accumulator, and the loop below
    // would not end.
    if (step <= 0) return;
    // With a step of 20 ms and 50 ms saved up, this runs twice and leaves 10 ms for later frames.
    while (fixedAccumulatorNs_ >= step) {
        fixedAccumulatorNs_ -= step;
        inFixedStep_ = true;
        // The count is taken first, so behaviours added by a hook sit out this round. Access goes
        // by index because such an addition can reallocate the vector.
        std::size_t n = behaviours_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Behaviour* b = behaviours_[i];
            if (b && b->started_ && b->enabledActive_ && !b->marked_) CallHook(*b, &Behaviour::FixedUpdate, "FixedUpdate");
        }
        RunSystems(FramePhase::FixedStep);
        inFixedStep_ = false;
    }
}

// Zero selects Update, any other value LateUpdate. Behaviours run in the order in which they were
// added to the runtime.
void Runtime::RunUpdates(int which) {
    auto hook = which == 0 ? &Behaviour::Update : &Behaviour::LateUpdate;
    const char* name = which == 0 ? "Update" : "LateUpdate";
    std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        // The marked_ test ends updates as soon as Destroy has been called, although the object
        // lives on until the Destruction phase.
        if (b && b->started_ && b->enabledActive_ && !b->marked_) CallHook(*b, hook, name);
    }
}

// Exceptions stop here, so a failing hook does not keep the remaining behaviours from running. The
// name serves the log message alone.
void Runtime::CallHook(Behaviour& b, void (Behaviour::*hook)(), const char* name) {
    try {
        (b.*hook)();
    } catch (const std::exception& e) {
        Log::Error(Format("Exception in {0}.{1}: {2}", b.TypeName(), name, e.what()));
    } catch (...) {
        Log::Error(Format("Exception in {0}.{1}", b.TypeName(), name));
    }
}

void Runtime::SetTimeScale(float scale) {
    // Written as a negation so that NaN is refused as well: every ordering comparison with NaN is
    // false. Zero is accepted and freezes scaled time.
    if (!(scale >= 0)) {
        Log::Warning(Format("Time scale {0} is not allowed; it stays {1}.", scale, timeScale_));
        return;
    }
    timeScale_ = scale;
}

void Runtime::RaiseLowMemory() {
    std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        // Disabled behaviours and those on inactive objects are told too, provided Awake has run.
        if (b && b->awoken_ && !b->marked_ && !b->destroyed_) CallHook(*b, &Behaviour::OnLowMemory, "OnLowMemory");
    }
    // A copy, so a listener may remove itself or others while the list is being walked.
    auto listeners = lowMemoryListeners_;
    for (auto& l : listeners) l.second();
}
int Runtime::AddLowMemoryListener(std::function<void()> fn) {
    int id = nextSystemId_++;
    lowMemoryListeners_.emplace_back(id, std::move(fn));
    return id;
}
void Runtime::RemoveLowMemoryListener(int id) {
    lowMemoryListeners_.erase(std::remove_if(lowMemoryListeners_.begin(), lowMemoryListeners_.end(),
                                             [id](auto& l) { return l.first == id; }),
                              lowMemoryListeners_.end());
}

// ---------------------------------------------------------------- objects and activation

GameObject& Runtime::CreateObject(std::string name, Scene* scene, GameObject* parent) {
    // Each object gets its Transform here as the first component. transform_ points into that
    // component without owning it, which is why the destroy functions refuse a Transform.
    auto* o = new GameObject();
    o->name_ = std::move(name);
    auto t = std::make_unique<Transform>();
    t->object_ = o;
    o->transform_ = t.get();
    o->components_.push_back(std::move(t));
    // A destroyed parent counts as none, and the new object becomes a root instead.
    if (parent && parent->destroyed_) parent = nullptr;
    if (parent) {
        // Under a parent the scene argument is ignored, because a child belongs to its parent's
        // scene.
        o->scene_ = parent->scene_;
        o->parent_ = parent;
        parent->children_.push_back(o);
        o->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        o->scene_ = scene ? scene : SceneForNewRoots();
        o->scene_->roots_.push_back(o);
        o->activeInHierarchy_ = true;
    }
    // Outside a build nothing needs syncing yet: the object has no behaviour, and OnComponentAdded
    // deals with those that follow.
    if (Building()) heldObjects_.emplace_back(o);
    return *o;
}

void Runtime::OnComponentAdded(Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b) return;
    behaviours_.push_back(b);
    GameObject& o = component.gameObject();
    if (Building()) {
        // The object is held rather than the behaviour. It may be listed several times; repeats do
        // no harm, since SyncBehaviour acts only where flags differ.
        heldObjects_.emplace_back(&o);
        return;
    }
    // On an inactive object nothing happens yet; Awake runs when the object first becomes active.
    if (o.activeInHierarchy_) SyncBehaviour(*b);
}

// Builds nest, so this is a counter: a scene builder may instantiate templates while its own build
// is open.
void Runtime::BeginBuild() { ++buildDepth_; }

void Runtime::EndBuild() {
    if (buildDepth_ == 0) return;
    // Inner builds stop here. When an object is copied, the depth goes 1, 2, 1, 0, and Awake waits
    // for the 0, by which time the copy has its final name.
    if (--buildDepth_ > 0) return;
    // Moved out first, because the hooks called below may open builds of their own that fill
    // heldObjects_ again.
    auto held = std::move(heldObjects_);
    heldObjects_.clear();
    for (auto& ref : held) {
        GameObject* o = ref.Get();
        if (!o || o->destroyed_) continue;
        SyncSubtree(*o);
    }
}

void Runtime::OnSetActive(GameObject& o, bool value) {
    bool wasActive = o.activeInHierarchy_;
    // Recorded even under an inactive parent. In that case the object was and stays inactive, so
    // the method returns early, and the new value takes effect when the parent is activated.
    o.activeSelf_ = value;
    bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : true;
    bool nowActive = value && parentActive;
    if (wasActive == nowActive) return;
    // The flags of the whole branch change before the first hook runs, so hooks see one consistent
    // state.
    SetHierarchyFlags(o, parentActive);
    if (Building()) {
        heldObjects_.emplace_back(&o);
        return;
    }
    SyncSubtree(o);
}

void Runtime::OnSetEnabled(Behaviour& b) {
    if (b.destroyed_) return;
    if (Building()) {
        heldObjects_.emplace_back(&b.gameObject());
        return;
    }
    SyncBehaviour(b);
}

// An object is active when its own switch is on and its parent is active, so one inactive object
// turns off the whole branch below it.
void Runtime::SetHierarchyFlags(GameObject& root, bool parentActive) {
    root.activeInHierarchy_ = root.activeSelf_ && parentActive && !root.destroyed_;
    for (auto* c : root.children_) SetHierarchyFlags(*c, root.activeInHierarchy_);
}

void Runtime::SyncSubtree(GameObject& root) {
    // The hooks may destroy this very object. The reference shows whether it is still there before
    // its children are read.
    Ref<GameObject> keep(&root);
    SyncObject(root);
    if (!keep) return;
    // A copy, since hooks may add or move children. The test in the loop then skips those that
    // have left this parent or been destroyed.
    auto children = root.children_;
    for (auto* c : children) {
        if (c->parent_ != &root || c->destroyed_) continue;
        SyncSubtree(*c);
    }
}

void Runtime::SyncObject(GameObject& o) {
    // Collected beforehand, because Awake may add components and so change components_ during the
    // walk.
    std::vector<Behaviour*> list;
    list.reserve(o.components_.size());
    for (auto& c : o.components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.push_back(b);
    // Routines end with the object's activity, before OnDisable is called. Disabling one component
    // does not pass through here, so its routines run on.
    if (!o.activeInHierarchy_)
        for (auto* b : list) StopRoutinesOf(*b);
    for (auto* b : list) {
        if (b->destroyed_ || &b->gameObject() != &o) continue;
        SyncBehaviour(*b);
    }
}

// Compares the state a behaviour should have with the one it has, and calls the hooks in between.
// A second call with nothing changed does nothing, so callers may sync too often.
void Runtime::SyncBehaviour(Behaviour& b) {
    if (b.destroyed_) return;
    GameObject& o = b.gameObject();
    bool active = o.activeInHierarchy_ && !o.destroyed_;
    // Awake depends on the object alone: it runs once, even if the component itself is disabled.
    if (active && !b.awoken_ && !b.marked_) {
        b.awoken_ = true;
        CallHook(b, &Behaviour::Awake, "Awake");
        if (b.destroyed_) return;
        // Awake may have switched its own object off, so the state is read again before OnEnable
        // is considered.
        active = o.activeInHierarchy_ && !o.destroyed_;
    }
    bool want = active && b.enabled_ && b.awoken_;
    if (want && !b.enabledActive_ && !b.marked_) {
        // Set before the hook: if OnEnable disables the behaviour again, the nested call finds the
        // flag set and runs OnDisable.
        b.enabledActive_ = true;
        CallHook(b, &Behaviour::OnEnable, "OnEnable");
        // Start is queued at most once at a time. If OnEnable has just disabled the behaviour it
        // is still queued, and RunStarts drops it.
        if (!b.started_ && !b.startQueued_ && !b.destroyed_) {
            b.startQueued_ = true;
            startQueue_.push_back({Ref<Behaviour>(&b), frameCount_});
        }
    } else if (!want && b.enabledActive_) {
        b.enabledActive_ = false;
        CallHook(b, &Behaviour::OnDisable, "OnDisable");
    }
}

void Runtime::Reparent(GameObject& o, GameObject* parent, bool worldPositionStays) {
    if (o.destroyed_) return;
    // Climbs from the new parent to the root. Meeting the object on the way would mean a loop in
    // the tree, and the recursive walks would never end.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == &o) {
            Log::Error("Cannot make an object a child of itself or of its own descendant.");
            return;
        }
    Transform& t = o.transform();
    // World values must be read before the move, since the same local values mean something else
    // under another parent.
    Vector3 worldPos = t.position();
    float worldRot = t.rotationZ();
    Vector3 worldScale = t.lossyScale();
    bool wasActive = o.activeInHierarchy_;
    // Must come before parent_ changes, because that field decides from which list the object is
    // removed.
    DetachFromParentOrScene(o);
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        std::vector<GameObject*> subtree;
        CollectPreOrder(o, subtree);
        for (auto* x : subtree) x->scene_ = parent->scene_;
    } else {
        o.parent_ = nullptr;
        // An object that loses its parent becomes a root of the scene it is already in.
        o.scene_->roots_.push_back(&o);
    }
    if (worldPositionStays) {
        t.SetPosition(worldPos);
        t.SetRotationZ(worldRot);
        Vector3 ps = parent ? parent->transform().lossyScale() : Vector3::One();
        Vector3 local = t.localScale();
        // The local scale is the world scale divided by the parent's: 2 under a parent of 4 gives
        // 0.5. A parent scale of 0 gives 0 instead of a division by zero; z keeps its local value.
        local.x = ps.x == 0 ? 0 : worldScale.x / ps.x;
        local.y = ps.y == 0 ? 0 : worldScale.y / ps.y;
        t.SetLocalScale(local);
    }
    bool parentActive = parent ? parent->activeInHierarchy_ : true;
    SetHierarchyFlags(o, parentActive);
    // Moving between two active parents changes no activity and so calls no hooks.
    if (wasActive != o.activeInHierarchy_) {
        if (Building()) heldObjects_.emplace_back(&o);
        else SyncSubtree(o);
    }
}

// Takes the object out of its parent's or scene's list but leaves parent_ as it is; callers set
// that themselves.
void Runtime::DetachFromParentOrScene(GameObject& o) {
    auto& list = o.parent_ ? o.parent_->children_ : o.scene_->roots_;
    list.erase(std::remove(list.begin(), list.end(), &o), list.end());
}

// Moves a root and its whole branch to the persistent scene, out of reach of later scene loads and
// unloads. A second call changes nothing.
void Runtime::MarkPersistent(GameObject& root) {
    if (root.parent_) {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    if (root.scene_ == persistent_.get() || root.destroyed_) return;
    DetachFromParentOrScene(root);
    persistent_->roots_.push_back(&root);
    std::vector<GameObject*> subtree;
    CollectPreOrder(root, subtree);
    for (auto* x : subtree) x->scene_ = persistent_.get();
}

// ---------------------------------------------------------------- destruction

void Runtime::MarkSubtree(GameObject& o) {
    // Marked means doomed but still alive: updates and Find pass it by, while OnDisable and
    // OnDestroy are yet to come.
    o.marked_ = true;
    for (auto& c : o.components_) c->marked_ = true;
    for (auto* c : o.children_) MarkSubtree(*c);
}

void Runtime::Destroy(GameObject* object, double delaySeconds) {
    if (!object || object->destroyed_) return;
    if (delaySeconds > 0) {
        // The delay runs on scaled time, so it stands still at time scale 0. A delay of 1.5 adds
        // 1,500,000,000 ns. The object is not marked until then and goes on working as usual.
        timedDestroy_.push_back({Ref<Object>(object), true, scaledNs_ + static_cast<std::int64_t>(delaySeconds * 1e9)});
        return;
    }
    // Prevents a second entry in the queue. A child of a doomed object is already marked too and
    // dies with its ancestor.
    if (object->marked_) return;
    MarkSubtree(*object);
    pendingDestroy_.emplace_back(object);
}

void Runtime::Destroy(Component* component, double delaySeconds) {
    if (!component || component->destroyed_) return;
    // The object relies on its Transform through transform_, so it cannot lose it separately.
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroying the transform component is not permitted. Destroy the object instead.");
        return;
    }
    if (delaySeconds > 0) {
        timedDestroy_.push_back({Ref<Object>(component), false, scaledNs_ + static_cast<std::int64_t>(delaySeconds * 1e9)});
        return;
    }
    if (component->marked_) return;
    component->marked_ = true;
    pendingDestroy_.emplace_back(component);
}

// The hooks run before this returns, but the memory is kept until FreeGraveyard.
void Runtime::DestroyImmediate(GameObject* object) {
    if (object) DestroyObjectNow(*object);
}
void Runtime::DestroyImmediate(Component* component) {
    if (!component) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroying the transform component is not permitted. Destroy the object instead.");
        return;
    }
    DestroyComponentNow(*component);
}

// Stopping sets a flag and destroys no frame, so a routine may lead to its own end while it is
// running. Entries whose state is already gone are skipped.
void Runtime::StopRoutinesOf(Behaviour& b) {
    if (b.routines_.empty()) return;
    auto list = std::move(b.routines_);
    b.routines_.clear();
    for (auto& w : list)
        if (auto s = w.lock()) StopRoutine(s);
}

void Runtime::DestroyObjectNow(GameObject& object) {
    if (object.destroyed_) return;
    std::vector<GameObject*> subtree;
    CollectPreOrder(object, subtree);
    // The hooks run while the object still hangs in the tree, so they can reach its parent.
    // Detaching follows.
    RunDeathHooks(subtree);
    DetachFromParentOrScene(object);
    object.parent_ = nullptr;
    Bury(subtree);
}

void Runtime::RunDeathHooks(const std::vector<GameObject*>& objects) {
    // All flags are set before the first hook. If a hook calls DestroyImmediate on another object
    // in the list, that call returns at once and no hook runs twice.
    for (auto* x : objects) {
        x->destroyed_ = true;
        x->marked_ = true;
        x->activeInHierarchy_ = false;
        for (auto& c : x->components_) c->marked_ = true;
    }
    // The list is built anew for each pass, because hooks may have changed the components in the
    // meantime.
    auto behavioursOf = [](GameObject& x) {
        std::vector<Behaviour*> list;
        for (auto& c : x.components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.push_back(b);
        return list;
    };
    // All disables first, then all destroys, while every object is still reachable.
    for (auto* x : objects) {
        auto list = behavioursOf(*x);
        for (auto* b : list) StopRoutinesOf(*b);
        for (auto* b : list)
            if (!b->destroyed_ && b->enabledActive_) {
                b->enabledActive_ = false;
                CallHook(*b, &Behaviour::OnDisable, "OnDisable");
            }
    }
    // A behaviour that never woke up gets no OnDestroy.
    for (auto* x : objects)
        for (auto* b : behavioursOf(*x))
            if (!b->destroyed_ && b->awoken_) CallHook(*b, &Behaviour::OnDestroy, "OnDestroy");
}

// Nothing is deleted here. The objects wait in graveObjects_, so callers further up the stack can
// still use their pointers.
void Runtime::Bury(const std::vector<GameObject*>& objects) {
    for (auto* x : objects) {
        for (auto& c : x->components_) {
            c->destroyed_ = true;
            c->MarkDead();
        }
        x->MarkDead();
        graveObjects_.push_back(x);
    }
    // Tells FreeGraveyard that behaviours_ holds pointers to the dead, which must go before the
    // objects are deleted.
    behavioursDirty_ = true;
}

void Runtime::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    c.marked_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        StopRoutinesOf(*b);
        if (b->enabledActive_) {
            b->enabledActive_ = false;
            CallHook(*b, &Behaviour::OnDisable, "OnDisable");
        }
        if (b->awoken_ && !b->destroyed_) CallHook(*b, &Behaviour::OnDestroy, "OnDestroy");
    }
    // One of the hooks above may have destroyed this same component, in which case the work is
    // done.
    if (c.destroyed_) return;
    c.destroyed_ = true;
    c.MarkDead();
    GameObject& o = c.gameObject();
    if (o.destroyed_) return;  // freed with its object
    auto& list = o.components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            // Ownership moves to the graveyard instead of ending here, because one of the
            // component's own methods may still be running.
            graveComponents_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    behavioursDirty_ = true;
}

void Runtime::ProcessDestruction() {
    if (!timedDestroy_.empty()) {
        std::vector<TimedDestroy> keep;
        std::vector<TimedDestroy> due;
        // Due entries are only marked and queued by the Destroy calls below, and the second loop
        // then finishes them in the same frame.
        for (auto& t : timedDestroy_) (t.dueScaledNs <= scaledNs_ ? due : keep).push_back(t);
        timedDestroy_ = std::move(keep);
        for (auto& t : due) {
            Object* o = t.target.Get();
            if (!o) continue;
            // The static type of the target is Object, so the stored flag tells which cast
            // applies.
            if (t.isObject) Destroy(static_cast<GameObject*>(o));
            else Destroy(static_cast<Component*>(o));
        }
    }
    // Indexed with a fresh size check, because an OnDestroy hook may call Destroy and append to
    // the list. Those additions are handled in this same loop.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
        Object* o = pendingDestroy_[i].Get();
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) DestroyObjectNow(*go);
        else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(*c);
    }
    pendingDestroy_.clear();
}

// Order matters: routine frames go first, then the pointers in behaviours_, then the objects
// themselves.
void Runtime::FreeGraveyard() {
    // Routine frames first: they may hold handles into objects freed below.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [this](const std::shared_ptr<RoutineState>& s) {
                                       if (!s->Done()) return false;
                                       deadRoutines_.push_back(s);
                                       return true;
                                   }),
                    routines_.end());
    auto dead = std::move(deadRoutines_);
    deadRoutines_.clear();
    for (auto& s : dead) {
        // A frame that is executing further up the stack must not be destroyed. It stays listed
        // for a later call.
        if (s->running) {
            deadRoutines_.push_back(s);
            continue;
        }
        if (s->top) {
            // The handle is cleared before the frame is destroyed, so it cannot be destroyed
            // twice. A nested routine held in that frame goes with it, since a Routine destroys
            // its own handle.
            auto top = std::exchange(s->top, {});
            top.destroy();
        }
        s->current = {};
    }
    if (behavioursDirty_) {
        // This test reads the behaviours, so it has to run before the deletions below.
        behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), [](Behaviour* b) { return b->destroyed_; }),
                          behaviours_.end());
        behavioursDirty_ = false;
    }
    auto objects = std::move(graveObjects_);
    graveObjects_.clear();
    for (auto* o : objects) delete o;
    graveComponents_.clear();
}

// ---------------------------------------------------------------- templates

void Runtime::RegisterTemplate(const std::string& key, std::string rootName, TemplateFactory factory) {
    // Registering a key again replaces the earlier template.
    templates_[key] = Template{std::move(rootName), std::move(factory)};
}
bool Runtime::HasTemplate(const std::string& key) const { return templates_.count(key) > 0; }

GameObject* Runtime::Instantiate(const std::string& key, const InstantiateOptions& options) {
    auto it = templates_.find(key);
    if (it == templates_.end()) {
        Log::Error("The object you want to instantiate is null: " + key);
        return nullptr;
    }
    // Holds back Awake and OnEnable until the factory is done and name, position and activity are
    // set.
    BeginBuild();
    GameObject* parent = options.parent && !options.parent->destroyed_ ? options.parent : nullptr;
    GameObject& root = CreateObject(it->second.rootName, nullptr, parent);
    // Remembered so that the overload taking an object can build another one from the same
    // template.
    root.templateKey_ = key;
    try {
        it->second.factory(root);
    } catch (const std::exception& e) {
        // After an exception the root is kept and returned with whatever the factory had added.
        Log::Error(Format("Exception while building template {0}: {1}", key, e.what()));
    }
    root.SetName(root.name() + "(Clone)");
    if (options.placeInWorld) {
        // Set after parenting, so the position is a world position even beneath a parent.
        root.transform().SetPosition(options.position);
        root.transform().SetRotationZ(options.rotationZ);
    }
    // Done before EndBuild, so an object requested as inactive gets no Awake until it is
    // activated.
    if (!options.active) root.SetActive(false);
    EndBuild();
    return &root;
}

// Builds afresh from the template the original came from. Changes made to the original since then
// are not carried over, apart from its name.
GameObject* Runtime::Instantiate(const GameObject& original, const InstantiateOptions& options) {
    if (original.templateKey_.empty()) {
        Log::Error("Cannot copy '" + original.name() + "': it was not made from a template.");
        return nullptr;
    }
    // The outer build delays the hooks until the second SetName, so Awake sees the name taken from
    // the original.
    BeginBuild();
    GameObject* copy = Instantiate(original.templateKey_, options);
    if (copy) copy->SetName(original.name() + "(Clone)");
    EndBuild();
    return copy;
}

// ---------------------------------------------------------------- routines

RoutineHandle Runtime::StartRoutine(Behaviour& owner, Routine routine) {
    // Release hands the frame over to this method, so a refusal below has to destroy it.
    auto h = routine.Release();
    if (!h) return {};
    if (owner.destroyed_ || owner.marked_ || !owner.gameObject().activeInHierarchy_) {
        Log::Warning(Format("Coroutine couldn't be started because the the game object '{0}' is inactive!", owner.name()));
        h.destroy();
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    s->runtime = this;
    s->owner = Ref<Behaviour>(&owner);
    s->top = h;
    s->current = h;
    // The first part runs right here. If that happens in the routine phase of frame 10, ordinary
    // waits are not looked at before frame 11, while an EndOfFrame wait can still end in frame 10.
    s->firstResumeFrame = inRoutinePhase_ ? frameCount_ + 1 : frameCount_;
    h.promise().state = s.get();
    routines_.push_back(s);
    owner.routines_.push_back(s);
    // Keep the owner's list from growing without bound under many short routines; pruning only
    // when the list has doubled keeps starting a routine cheap however many are running.
    if (owner.routines_.size() >= owner.routinePruneAt_) {
        owner.routines_.erase(std::remove_if(owner.routines_.begin(), owner.routines_.end(),
                                             [](const std::weak_ptr<RoutineState>& w) {
                                                 auto p = w.lock();
                                                 return !p || p->Done();
                                             }),
                              owner.routines_.end());
        // With 20 entries left the next pruning comes at 40; with 5 left it comes at 32.
        owner.routinePruneAt_ = std::max<std::size_t>(32, owner.routines_.size() * 2);
    }
    // Runs up to the first wait, so the routine may already be finished when the caller gets the
    // handle.
    Resume(s);
    return RoutineHandle(s);
}

void Runtime::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->Done() || !s->current) return;
    s->running = true;
    // The old wait is cleared first, because the routine sets its next one while it is being
    // resumed.
    s->wait = WaitKind::None;
    s->predicate = nullptr;
    s->awaited.reset();
    auto h = s->current;
    h.resume();
    s->running = false;
    // The frame remains after its last statement, since the final awaiter suspends, so it can
    // still be asked for its error. FreeGraveyard destroys it later.
    if (s->top && s->top.done()) {
        s->finished = true;
        // The promise stored the exception instead of letting it escape. It is rethrown here just
        // to read its message and goes no further.
        if (auto err = s->top.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                Behaviour* owner = s->owner.Raw();
                Log::Error(Format("Exception in a routine of {0}: {1}", owner ? owner->TypeName() : "?", e.what()));
            } catch (...) {
                Log::Error("Exception in a routine");
            }
        }
    }
}

void Runtime::StopRoutine(const std::shared_ptr<RoutineState>& s) {
    // A routine that has already finished is not marked as stopped, so the two endings can be told
    // apart.
    if (!s || s->Done()) return;
    s->stopped = true;
}

void Runtime::StopAllRoutines(Behaviour& owner) { StopRoutinesOf(owner); }

// Counts suspended routines as well: whatever has neither finished nor been stopped.
int Runtime::RunningRoutineCount() const {
    int n = 0;
    for (auto& r : routines_) n += !r->Done();
    return n;
}

bool Runtime::RoutineReady(RoutineState& s, bool endOfFrame) const {
    switch (s.wait) {
        case WaitKind::None: return true;
        case WaitKind::NextFrame: return frameCount_ > s.waitFrame;
        // The frame test makes a wait of zero seconds last until the next frame, even though its
        // target is already reached.
        case WaitKind::ScaledTime: return frameCount_ > s.waitFrame && scaledNs_ >= s.target;
        case WaitKind::RealTime: return frameCount_ > s.waitFrame && unscaledNs_ >= s.target;
        case WaitKind::Predicate: return frameCount_ > s.waitFrame && (!s.predicate || s.predicate());
        case WaitKind::EndOfFrame: return endOfFrame;
        // An awaited routine that was stopped also ends the wait, so the waiter is not left
        // hanging.
        case WaitKind::OtherRoutine: return !s.awaited || s.awaited->Done();
    }
    return true;
}

void Runtime::RunRoutines(bool endOfFrame) {
    // StartRoutine reads this flag to choose the first frame in which a new routine may be
    // resumed.
    inRoutinePhase_ = !endOfFrame;
    // Routines started during the loop lie beyond this count and are left for a later pass.
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto s = routines_[i];
        if (s->Done()) continue;
        // Splits the work between the two passes: EndOfFrame waits belong to the late one, the
        // rest to the early one.
        if ((s->wait == WaitKind::EndOfFrame) != endOfFrame) continue;
        if (!endOfFrame && s->firstResumeFrame > frameCount_) continue;
        Behaviour* owner = s->owner.Get();
        // Checked at the routine's turn, so one whose owner has died or gone inactive ends without
        // running further.
        if (!owner || owner->marked_ || !owner->gameObject().activeInHierarchy_) {
            StopRoutine(s);
            continue;
        }
        bool ready = false;
        try {
            ready = RoutineReady(*s, endOfFrame);
        } catch (const std::exception& e) {
            Log::Error(Format("Exception in a routine's wait condition of {0}: {1}", owner->TypeName(), e.what()));
            // A condition that throws ends its routine; otherwise it could throw again every
            // frame.
            StopRoutine(s);
            continue;
        }
        if (ready) Resume(s);
    }
    inRoutinePhase_ = false;
}

// ---------------------------------------------------------------- scenes

void Runtime::RegisterScene(const std::string& assetPath, SceneBuilder builder) {
    std::string path = StripSceneExtension(assetPath);
    std::string name = SceneNameFromPath(path);
    for (auto& [other, b] : builders_) {
        (void)b;
        // A shared name is reported, yet both scenes stay registered, and each can still be
        // reached by its path.
        if (other != path && SceneNameFromPath(other) == name)
            Log::Error("Two registered scenes share the name " + name + ": " + other + " and " + path);
    }
    builders_[path] = std::move(builder);
}

// Tries the exact key first, then a match on trailing folders: "Levels/One" finds
// "Assets/Levels/One". The slash in the comparison keeps "One" from matching "Assets/LevelOne". An
// empty result means not found.
std::string Runtime::Resolve(const std::string& nameOrPath) const {
    std::string want = StripSceneExtension(nameOrPath);
    if (want.empty()) return {};
    if (builders_.count(want)) return want;
    for (auto& [path, b] : builders_) {
        (void)b;
        if (path == "Assets/" + want) return path;
        if (EndsWith(path, "/" + want)) return path;
    }
    return {};
}

bool Runtime::IsRegistered(const std::string& nameOrPath) const { return !Resolve(nameOrPath).empty(); }
std::string Runtime::ResolveScene(const std::string& nameOrPath) const { return Resolve(nameOrPath); }

std::shared_ptr<AsyncOperation> Runtime::RequestLoad(const std::string& nameOrPath, LoadSceneMode mode, bool async) {
    std::string path = Resolve(nameOrPath);
    if (path.empty()) {
        Log::Error(Format("Scene '{0}' couldn't be loaded because it has not been registered.", nameOrPath));
        return nullptr;
    }
    auto op = std::shared_ptr<AsyncOperation>(new AsyncOperation());
    // A new Single load replaces one still in the queue. The old operation is reported as done, so
    // code waiting for it goes on; clearing its pointer marks the entry for removal. Additive
    // loads stay.
    if (mode == LoadSceneMode::Single) {
        for (auto& p : pendingLoads_)
            if (p.mode == LoadSceneMode::Single && p.op) {
                Log::Info(Format("Scene load of {0} is replaced by {1}.", SceneNameFromPath(p.path), SceneNameFromPath(path)));
                p.op->done_ = true;
                p.op.reset();
            }
        pendingLoads_.erase(std::remove_if(pendingLoads_.begin(), pendingLoads_.end(),
                                           [](const PendingLoad& p) { return !p.op; }),
                            pendingLoads_.end());
    }
    // Requested in frame 10, a plain load takes place in frame 11 and an async one in frame 12 at
    // the earliest.
    pendingLoads_.push_back({path, mode, op, frameCount_ + (async ? 2 : 1)});
    return op;
}

std::shared_ptr<AsyncOperation> Runtime::RequestUnload(Scene* scene) {
    if (!scene || scene->persistent_ || !scene->loaded_) {
        Log::Warning("Scene to unload is not loaded.");
        return nullptr;
    }
    int loaded = 0;
    for (auto& s : scenes_) loaded += s->loaded_;
    // The world keeps at least one loaded scene; the persistent one does not count, as it is not
    // in scenes_.
    if (loaded <= 1) {
        Log::Warning("Unloading the last loaded scene " + scene->name_ + " is not supported.");
        return nullptr;
    }
    auto op = std::shared_ptr<AsyncOperation>(new AsyncOperation());
    pendingUnloads_.push_back({scene, op, frameCount_ + 1});
    return op;
}

void Runtime::ProcessSceneOps() {
    if (!pendingUnloads_.empty()) {
        std::vector<PendingUnload> due, keep;
        for (auto& u : pendingUnloads_) (u.dueFrame <= frameCount_ ? due : keep).push_back(u);
        pendingUnloads_ = std::move(keep);
        for (auto& u : due) {
            // The scene is searched for by address because an earlier operation may have removed
            // it. Its request is then simply marked done.
            auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == u.scene; });
            if (it != scenes_.end()) {
                TearDown({u.scene});
                bool wasActive = active_ == u.scene;
                scenes_.erase(it);
                // The active scene must not point at a scene that is gone, so the first one left
                // takes over.
                if (wasActive) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
            }
            u.op->done_ = true;
        }
    }
    if (pendingLoads_.empty()) return;
    std::vector<PendingLoad> due, keep;
    for (auto& p : pendingLoads_) {
        // A load whose activation is held back shows 0.9 and stays queued until
        // allowSceneActivation is set.
        if (p.dueFrame <= frameCount_ && p.op && !p.op->allowSceneActivation) p.op->progress_ = 0.9f;
        (p.dueFrame <= frameCount_ && (!p.op || p.op->allowSceneActivation) ? due : keep).push_back(p);
    }
    // Stored before the loads run, because a scene's builder or hooks may request further loads,
    // which must not be overwritten.
    pendingLoads_ = std::move(keep);
    for (auto& p : due) {
        LoadNow(p.path, p.mode);
        if (p.op) p.op->done_ = true;
    }
}

// Skips the queue and frees the dead at once. After a Single load, pointers to objects of the old
// scenes are invalid when this returns.
Scene* Runtime::LoadSceneNow(const std::string& nameOrPath, LoadSceneMode mode) {
    std::string path = Resolve(nameOrPath);
    if (path.empty()) {
        Log::Error(Format("Scene '{0}' couldn't be loaded because it has not been registered.", nameOrPath));
        return nullptr;
    }
    LoadNow(path, mode);
    FreeGraveyard();
    return active_;
}

void Runtime::LoadNow(const std::string& path, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        std::vector<Scene*> old;
        for (auto& s : scenes_) old.push_back(s.get());
        TearDown(old);
        scenes_.clear();
        active_ = nullptr;
        FreeGraveyard();
    }
    auto scene = std::make_unique<Scene>();
    scene->name_ = SceneNameFromPath(path);
    scene->path_ = path;
    scene->handle_ = nextSceneHandle_++;
    scene->loaded_ = true;
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    Scene* previousActive = active_;
    // Made active before the builder runs, so code called by the builder already finds the new
    // scene as the active one.
    active_ = raw;
    auto it = builders_.find(path);
    // Keeps Awake waiting until the whole scene is built, so hooks can find objects created late
    // in the builder.
    BeginBuild();
    try {
        if (it != builders_.end() && it->second) it->second(*raw);
    } catch (const std::exception& e) {
        Log::Error(Format("Exception while building scene {0}: {1}", raw->name_, e.what()));
    }
    EndBuild();
    (void)previousActive;
}

void Runtime::TearDown(std::vector<Scene*> scenes) {
    std::vector<GameObject*> roots;
    for (auto* s : scenes) {
        for (auto* r : s->roots_)
            if (!r->destroyed_) roots.push_back(r);
        // Cleared before the hooks run, so lookups made by them pass over the dying scenes.
        s->loaded_ = false;
    }
    // The objects of all given scenes form one list, so every OnDisable comes before the first
    // OnDestroy, across scenes too.
    std::vector<GameObject*> all;
    for (auto* r : roots) CollectPreOrder(*r, all);
    RunDeathHooks(all);
    for (auto* s : scenes) s->roots_.clear();
    Bury(all);
}

// A null, unloaded or persistent scene is refused with false, and the active scene stays as it
// was.
bool Runtime::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_ || scene->persistent_) return false;
    active_ = scene;
    return true;
}

Scene* Runtime::FindScene(const std::string& nameOrPath) const {
    std::string want = StripSceneExtension(nameOrPath);
    // The most recently loaded copy wins.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
        Scene* s = it->get();
        if (!s->loaded_) continue;
        if (s->name_ == want || s->path_ == want || (!s->path_.empty() && (s->path_ == "Assets/" + want || EndsWith(s->path_, "/" + want))))
            return s;
    }
    return nullptr;
}

// ---------------------------------------------------------------- lookups

void Runtime::ForEachLoadedObject(const std::function<bool(GameObject&)>& visit, bool includeInactive) const {
    // False from the visitor ends the entire walk; true goes on. An inactive object takes its
    // whole branch out of the walk unless includeInactive is set.
    std::function<bool(GameObject&)> walk = [&](GameObject& o) {
        if (o.destroyed_) return true;
        if (!includeInactive && !o.activeInHierarchy_) return true;
        if (!visit(o)) return false;
        // A copy, so the visitor may change the list of children.
        auto children = o.children_;
        for (auto* c : children)
            if (!walk(*c)) return false;
        return true;
    };
    std::vector<Scene*> order;
    for (auto& s : scenes_) order.push_back(s.get());
    // The persistent scene comes last, so ordinary scenes win when a search stops at its first
    // match.
    order.push_back(persistent_.get());
    for (auto* s : order) {
        if (!s->loaded_) continue;
        auto roots = s->roots_;
        for (auto* r : roots)
            if (!walk(*r)) return;
    }
}

GameObject* Runtime::Find(const std::string& nameOrPath) const {
    bool anchored = StartsWith(nameOrPath, "/");
    std::vector<std::string> parts;
    // Empty parts are dropped: "/Canvas/Menu" gives "Canvas" and "Menu", and the leading slash
    // lives on in anchored, which demands a root for the first name.
    for (auto& p : Split(nameOrPath, '/'))
        if (!p.empty()) parts.push_back(p);
    if (parts.empty()) return nullptr;
    // Follows the remaining names downwards, taking the first active child that matches at each
    // level.
    auto descend = [&](GameObject* from) -> GameObject* {
        GameObject* cur = from;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            GameObject* next = nullptr;
            for (auto* c : cur->children_)
                if (!c->destroyed_ && !c->marked_ && c->activeInHierarchy_ && c->name_ == parts[i]) {
                    next = c;
                    break;
                }
            if (!next) return nullptr;
            cur = next;
        }
        return cur;
    };
    GameObject* result = nullptr;
    // If the path breaks off below one candidate, the walk goes on to the next object with the
    // first name.
    ForEachLoadedObject([&](GameObject& o) {
        if (o.marked_ || o.name_ != parts[0]) return true;
        if (anchored && o.parent_) return true;
        if (auto* r = descend(&o)) {
            result = r;
            return false;
        }
        return true;
    }, false);
    return result;
}

// ---------------------------------------------------------------- free functions

void Destroy(GameObject* object, double delaySeconds) { Runtime::Current().Destroy(object, delaySeconds); }
// These wrappers act on the current runtime and throw when there is none.
void Destroy(Component* component, double delaySeconds) { Runtime::Current().Destroy(component, delaySeconds); }
void DestroyImmediate(GameObject* object) { Runtime::Current().DestroyImmediate(object); }
void DestroyImmediate(Component* component) { Runtime::Current().DestroyImmediate(component); }

GameObject* Instantiate(const std::string& templateKey, GameObject* parent, bool worldPositionStays) {
    Runtime::InstantiateOptions o;
    o.parent = parent;
    o.worldPositionStays = worldPositionStays;
    return Runtime::Current().Instantiate(templateKey, o);
}
GameObject* Instantiate(const std::string& templateKey, Vector3 position, float rotationZ, GameObject* parent) {
    Runtime::InstantiateOptions o;
    o.parent = parent;
    // Marks the position as given; without it the position and rotation in the options are
    // ignored.
    o.placeInWorld = true;
    o.position = position;
    o.rotationZ = rotationZ;
    return Runtime::Current().Instantiate(templateKey, o);
}
GameObject* Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
    Runtime::InstantiateOptions o;
    o.parent = parent;
    o.worldPositionStays = worldPositionStays;
    return Runtime::Current().Instantiate(original, o);
}

}  // namespace Engine
