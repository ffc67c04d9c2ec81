// The engine's world: scenes, objects, the frame loop, time, routines and destruction.
//
// One frame, in order:
//   1 due scene loads and unloads      2 Start of components enabled before this frame
//   3 asset and HTTP completions       4 fixed steps (FixedUpdate, physics) on scaled time
//   5 queued input                     6 Update
//   7 routines                         8 LateUpdate
//   9 layout                           10 end-of-frame routines
//   11 due destruction, then freeing of destroyed objects and finished routines
// Systems (asset store, HTTP, physics, input, layout) plug into their phase with AddSystem.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace Engine {

enum class FramePhase { SceneLoads, Starts, Completions, FixedStep, Input, Update, Routines, LateUpdate, Layout, EndOfFrame, Destruction };

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// Device facts and requests; the headless player records what was asked.
struct DeviceState {
    int screenWidth = 1920;
    int screenHeight = 1080;
    float dpi = 160;
    // Half the height of the main camera's view in world units (its orthographic size); scenes
    // that shrink to fit narrow screens compare half-height x width / height with a width.
    float cameraHalfHeight = 5;
    ScreenOrientation orientation = ScreenOrientation::AutoRotation;
    bool autorotateToPortrait = true, autorotateToPortraitUpsideDown = true;
    bool autorotateToLandscapeLeft = true, autorotateToLandscapeRight = true;
    int sleepTimeout = -2;  // -1 never sleep, -2 the system setting
    int vibrations = 0;
    bool quitRequested = false;
};

class Runtime {
public:
    explicit Runtime(std::shared_ptr<Clock> clock = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime all static engine calls act on. Exactly one is current while a player runs.
    static Runtime& Current();
    static Runtime* CurrentOrNull();

    // Runs one frame that lasts unscaledSeconds of real (or virtual) time.
    void Step(double unscaledSeconds);

    // --- scenes
    void RegisterScene(const std::string& assetPath, SceneBuilder builder);
    bool IsRegistered(const std::string& nameOrPath) const;
    std::string ResolveScene(const std::string& nameOrPath) const;  // "" when unknown
    std::shared_ptr<AsyncOperation> RequestLoad(const std::string& nameOrPath, LoadSceneMode mode, bool async);
    std::shared_ptr<AsyncOperation> RequestUnload(Scene* scene);
    // Loads at once, outside the frame loop (players and tests only).
    Scene* LoadSceneNow(const std::string& nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    Scene* ActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    Scene& PersistentScene() { return *persistent_; }
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return scenes_; }
    Scene* FindScene(const std::string& nameOrPath) const;
    void MarkPersistent(GameObject& root);

    // --- objects
    GameObject& CreateObject(std::string name, Scene* scene = nullptr, GameObject* parent = nullptr);
    void Destroy(GameObject* object, double delaySeconds = 0);
    void Destroy(Component* component, double delaySeconds = 0);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    // Hooks of objects created while a build bracket is open are held until the outermost closes,
    // then Awake and OnEnable run in tree order.
    void BeginBuild();
    void EndBuild();
    bool Building() const { return buildDepth_ > 0; }

    // --- templates: factories that fill a fresh root object, copied by running them again.
    using TemplateFactory = std::function<void(GameObject& root)>;
    void RegisterTemplate(const std::string& key, std::string rootName, TemplateFactory factory);
    bool HasTemplate(const std::string& key) const;
    struct InstantiateOptions {
        GameObject* parent = nullptr;
        bool worldPositionStays = false;
        bool active = true;
        bool placeInWorld = false;
        Vector3 position{};
        float rotationZ = 0;
    };
    GameObject* Instantiate(const std::string& key, const InstantiateOptions& options);
    GameObject* Instantiate(const GameObject& original, const InstantiateOptions& options);

    // --- routines
    RoutineHandle StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutine(const std::shared_ptr<RoutineState>& state);
    void StopAllRoutines(Behaviour& owner);
    int RunningRoutineCount() const;

    // --- time (seconds unless said otherwise)
    double deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(double s) { fixedDeltaTime_ = s; }
    double time() const { return scaledNs_ / 1e9; }
    double unscaledTime() const { return unscaledNs_ / 1e9; }
    std::int64_t scaledNanoseconds() const { return scaledNs_; }
    std::int64_t unscaledNanoseconds() const { return unscaledNs_; }
    std::int64_t frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale);
    FramePhase phase() const { return phase_; }
    Clock& clock() const { return *clock_; }
    void SetMaximumDeltaTime(double s) { maxDelta_ = s; }

    // --- systems and device
    int AddSystem(FramePhase phase, std::function<void()> fn);
    void RemoveSystem(int id);
    DeviceState& device() { return device_; }
    Random& random() { return random_; }
    void Quit() { device_.quitRequested = true; }
    bool QuitRequested() const { return device_.quitRequested; }
    // Raises the low-memory notification: OnLowMemory on every live behaviour, then listeners.
    void RaiseLowMemory();
    int AddLowMemoryListener(std::function<void()> fn);
    void RemoveLowMemoryListener(int id);

    // --- lookups (see GameObject::Find)
    GameObject* Find(const std::string& nameOrPath) const;
    void ForEachLoadedObject(const std::function<bool(GameObject&)>& visit, bool includeInactive) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachLoadedObject([&](GameObject& o) {
            if (o.IsMarkedForDestroy()) return true;
            found = o.GetComponent<T>();
            return found == nullptr;
        }, includeInactive);
        return found;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachLoadedObject([&](GameObject& o) {
            if (!o.IsMarkedForDestroy())
                for (auto* c : o.GetComponents<T>()) out.push_back(c);
            return true;
        }, includeInactive);
        return out;
    }

    // Internal: called by GameObject and Behaviour.
    void OnComponentAdded(Component& component);
    void OnSetActive(GameObject& object, bool value);
    void OnSetEnabled(Behaviour& behaviour);
    void Reparent(GameObject& object, GameObject* parent, bool worldPositionStays);
    Scene* SceneForNewRoots() const { return active_ ? active_ : persistent_.get(); }

private:
    struct PendingLoad {
        std::string path;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        std::int64_t dueFrame;
    };
    struct PendingUnload {
        Scene* scene;
        std::shared_ptr<AsyncOperation> op;
        std::int64_t dueFrame;
    };
    struct TimedDestroy {
        Ref<Object> target;
        bool isObject;
        std::int64_t dueScaledNs;
    };
    struct Template {
        std::string rootName;
        TemplateFactory factory;
    };
    struct System {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };

    void RunPhase(FramePhase phase);
    void RunSystems(FramePhase phase);
    void ProcessSceneOps();
    void RunStarts();
    void RunFixedSteps();
    void RunUpdates(int which);
    void RunRoutines(bool endOfFrame);
    bool RoutineReady(RoutineState& s, bool endOfFrame) const;
    void Resume(const std::shared_ptr<RoutineState>& s);
    void ProcessDestruction();
    void FreeGraveyard();

    // Brings every component of the subtree in line with its object's activation: Awake and
    // OnEnable for what became active, OnDisable (and routine stops) for what became inactive.
    void SyncSubtree(GameObject& root);
    void SyncObject(GameObject& object);
    void SyncBehaviour(Behaviour& b);
    void SetHierarchyFlags(GameObject& root, bool parentActive);
    void DestroyObjectNow(GameObject& object);
    // The dying objects' hooks: all disables first, then all destroys, while every object is
    // still reachable; then Bury makes their handles read none and hands them to the graveyard.
    void RunDeathHooks(const std::vector<GameObject*>& objects);
    void Bury(const std::vector<GameObject*>& objects);
    void DestroyComponentNow(Component& component);
    void MarkSubtree(GameObject& object);
    void StopRoutinesOf(Behaviour& b);
    void CallHook(Behaviour& b, void (Behaviour::*hook)(), const char* name);
    void LoadNow(const std::string& path, LoadSceneMode mode);
    void TearDown(std::vector<Scene*> scenes);
    void DetachFromParentOrScene(GameObject& object);
    std::string Resolve(const std::string& nameOrPath) const;

    std::shared_ptr<Clock> clock_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // loaded scenes in load order
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    int nextSceneHandle_ = 1;
    std::map<std::string, SceneBuilder> builders_;
    std::vector<PendingLoad> pendingLoads_;
    std::vector<PendingUnload> pendingUnloads_;
    std::vector<std::unique_ptr<AsyncOperation>> dummy_;

    std::vector<Behaviour*> behaviours_;  // every live behaviour, in registration order
    bool behavioursDirty_ = false;
    struct StartEntry {
        Ref<Behaviour> behaviour;
        std::int64_t frame;
    };
    std::vector<StartEntry> startQueue_;
    int buildDepth_ = 0;
    std::vector<Ref<GameObject>> heldObjects_;

    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<std::shared_ptr<RoutineState>> deadRoutines_;

    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<TimedDestroy> timedDestroy_;
    std::vector<GameObject*> graveObjects_;
    std::vector<std::unique_ptr<Component>> graveComponents_;

    std::map<std::string, Template> templates_;
    std::vector<System> systems_;
    int nextSystemId_ = 1;
    std::vector<std::pair<int, std::function<void()>>> lowMemoryListeners_;

    DeviceState device_;
    Random random_;
    FramePhase phase_ = FramePhase::SceneLoads;
    std::int64_t frameCount_ = 0;
    std::int64_t scaledNs_ = 0;
    std::int64_t unscaledNs_ = 0;
    std::int64_t fixedAccumulatorNs_ = 0;
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double fixedDeltaTime_ = 0.02;
    double maxDelta_ = 1.0 / 3.0;
    float timeScale_ = 1;
    bool inFixedStep_ = false;
    bool inRoutinePhase_ = false;
    bool tearingDown_ = false;
    Runtime* previous_ = nullptr;
};

// Static access to the current runtime's time, in the shape the game code expects.
namespace Time {
inline double deltaTime() { return Runtime::Current().deltaTime(); }
inline double unscaledDeltaTime() { return Runtime::Current().unscaledDeltaTime(); }
inline double fixedDeltaTime() { return Runtime::Current().fixedDeltaTime(); }
inline double time() { return Runtime::Current().time(); }
inline double unscaledTime() { return Runtime::Current().unscaledTime(); }
inline double realtimeSinceStartup() { return Runtime::Current().unscaledTime(); }
inline std::int64_t frameCount() { return Runtime::Current().frameCount(); }
inline float timeScale() { return Runtime::Current().timeScale(); }
inline void SetTimeScale(float s) { Runtime::Current().SetTimeScale(s); }
}  // namespace Time

// Engine-wide object operations.
void Destroy(GameObject* object, double delaySeconds = 0);
void Destroy(Component* component, double delaySeconds = 0);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
GameObject* Instantiate(const std::string& templateKey, GameObject* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const std::string& templateKey, Vector3 position, float rotationZ, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr, bool worldPositionStays = false);
template <typename T>
T* FindObjectOfType(bool includeInactive = false) { return Runtime::Current().FindObjectOfType<T>(includeInactive); }
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) { return Runtime::Current().FindObjectsOfType<T>(includeInactive); }

namespace Application {
inline void Quit() { Runtime::Current().Quit(); }
}

}  // namespace Engine
