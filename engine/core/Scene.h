// Scenes and the scene manager. Scenes are built in code: a builder function registered under
// the scene's asset path creates the scene's objects. One resolver maps the full path, the path
// without "Assets/", any "/"-bounded tail and the bare name to one registered scene.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Runtime;

class Scene {
public:
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    bool isLoaded() const { return loaded_; }
    int handle() const { return handle_; }
    bool IsPersistent() const { return persistent_; }
    // Root objects in engine order (creation order; persistent roots in marking order).
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(roots_.size()); }
    // Creates an active root object in this scene.
    GameObject& CreateObject(std::string name);

private:
    friend class Runtime;
    friend class GameObject;
    std::string name_;
    std::string path_;
    int handle_ = 0;
    bool loaded_ = false;
    bool persistent_ = false;
    std::vector<GameObject*> roots_;
};

enum class LoadSceneMode { Single, Additive };

using SceneBuilder = std::function<void(Scene&)>;

// Progress of an asynchronous scene load or unload.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    bool IsDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : progress_; }
    // While false, a finished load waits before it replaces the open scenes.
    bool allowSceneActivation = true;

private:
    friend class Runtime;
    bool done_ = false;
    float progress_ = 0;
};

namespace SceneManager {
void RegisterScene(const std::string& assetPath, SceneBuilder builder);
bool IsRegistered(const std::string& nameOrPath);
// Carried out at the start of the next frame; the calling code runs on until then.
void LoadScene(const std::string& nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
// Completes one frame later than LoadScene would; the open scenes run on until then.
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& nameOrPath);
std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
Scene* GetActiveScene();
bool SetActiveScene(Scene* scene);
Scene* GetSceneByName(const std::string& nameOrPath);
int sceneCount();
Scene* GetSceneAt(int index);
// Moves a root object (with its subtree) into the persistent scene, which survives single loads.
void DontDestroyOnLoad(GameObject& root);
Scene& PersistentScene();
}  // namespace SceneManager

}  // namespace Engine
