/*
 * Gives objects, behaviours, scenes and scene management their public calls, which mostly hand the
 * work to the current Runtime. Little is decided here: calls that would change nothing are
 * dropped, objects on their way out are filtered from searches, and missing scenes become null
 * results. Lifecycle hooks, hierarchy changes and scene loading are requested from the Runtime
 * instead of being carried out in these methods.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) { return Runtime::Current().CreateObject(std::move(name)); }

void GameObject::SetActive(bool value) {
    // The flag isn't written here: the Runtime gets the object with its old value still in place,
    // together with the new one.
    if (activeSelf_ == value || destroyed_) return;
    Runtime::Current().OnSetActive(*this, value);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    Runtime::Current().Reparent(*this, parent, worldPositionStays);
}

GameObject& GameObject::CreateChild(std::string name) {
    // Unlike Create, this passes the object's own scene and the object itself as the parent.
    return Runtime::Current().CreateObject(std::move(name), scene_, this);
}

GameObject* GameObject::Find(const std::string& nameOrPath) { return Runtime::Current().Find(nameOrPath); }

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    Runtime::Current().ForEachLoadedObject([&](GameObject& o) {
        // Objects already marked for destruction still exist until the frame ends, so they are
        // skipped explicitly.
        if (!o.IsMarkedForDestroy() && o.CompareTag(tag)) {
            found = &o;
            // False ends the walk at the first match; going on would let a later match overwrite
            // found.
            return false;
        }
        return true;
    }, false);
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    Runtime::Current().ForEachLoadedObject([&](GameObject& o) {
        if (!o.IsMarkedForDestroy() && o.CompareTag(tag)) out.push_back(&o);
        return true;
    }, false);
    return out;
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Stored before the Runtime is told, since the call passes only the behaviour and the new
    // value must be read from it. Without a Runtime the flag still changes and nobody is notified.
    enabled_ = value;
    if (auto* rt = Runtime::CurrentOrNull()) rt->OnSetEnabled(*this);
}

// The last condition keeps this false until OnEnable has been delivered, even when the flag and
// the hierarchy already allow it.
bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy() && enabledActive_; }

RoutineHandle Behaviour::StartRoutine(Routine routine) { return Runtime::Current().StartRoutine(*this, std::move(routine)); }
void Behaviour::StopRoutine(const RoutineHandle& handle) {
    // An empty handle, such as one from a routine that was refused, is ignored.
    if (handle.State()) Runtime::Current().StopRoutine(handle.State());
}
void Behaviour::StopAllRoutines() { Runtime::Current().StopAllRoutines(*this); }

namespace Detail {
void OnComponentAdded(Component& component) { Runtime::Current().OnComponentAdded(component); }
}  // namespace Detail

// Returns a copy of the list, so a caller may reparent or destroy roots while going through it.
// Only destroyed roots are left out; ones merely marked for destruction are not filtered here,
// unlike in the tag searches.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto* r : roots_)
        if (!r->IsDestroyed()) out.push_back(r);
    return out;
}

GameObject& Scene::CreateObject(std::string name) { return Runtime::Current().CreateObject(std::move(name), this); }

namespace SceneManager {
void RegisterScene(const std::string& assetPath, SceneBuilder builder) {
    Runtime::Current().RegisterScene(assetPath, std::move(builder));
}
bool IsRegistered(const std::string& nameOrPath) { return Runtime::Current().IsRegistered(nameOrPath); }
// Makes the same request as LoadSceneAsync but with the last flag false, and drops the returned
// operation.
void LoadScene(const std::string& nameOrPath, LoadSceneMode mode) { Runtime::Current().RequestLoad(nameOrPath, mode, false); }
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& nameOrPath, LoadSceneMode mode) {
    return Runtime::Current().RequestLoad(nameOrPath, mode, true);
}
// An unknown scene gives a warning and a null operation, so callers must check before using the
// result.
std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& nameOrPath) {
    auto& rt = Runtime::Current();
    Scene* s = rt.FindScene(nameOrPath);
    if (!s) {
        Log::Warning("Scene to unload is not loaded: " + nameOrPath);
        return nullptr;
    }
    return rt.RequestUnload(s);
}
std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene) { return Runtime::Current().RequestUnload(scene); }
Scene* GetActiveScene() { return Runtime::Current().ActiveScene(); }
bool SetActiveScene(Scene* scene) { return Runtime::Current().SetActiveScene(scene); }
Scene* GetSceneByName(const std::string& nameOrPath) { return Runtime::Current().FindScene(nameOrPath); }
int sceneCount() { return static_cast<int>(Runtime::Current().LoadedScenes().size()); }
Scene* GetSceneAt(int index) {
    auto& s = Runtime::Current().LoadedScenes();
    // The sign is tested before the cast, because -1 would turn into a huge unsigned index. With
    // two scenes loaded, 0 and 1 are valid and anything else gives null. The pointer is borrowed:
    // the Runtime's list keeps ownership.
    if (index < 0 || index >= static_cast<int>(s.size())) return nullptr;
    return s[static_cast<std::size_t>(index)].get();
}
void DontDestroyOnLoad(GameObject& root) { Runtime::Current().MarkPersistent(root); }
Scene& PersistentScene() { return Runtime::Current().PersistentScene(); }
}  // namespace SceneManager

}  // namespace Engine
