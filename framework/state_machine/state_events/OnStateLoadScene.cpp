#include "framework/state_machine/state_events/OnStateLoadScene.h"

#include <algorithm>
#include <memory>

#include "engine/core/Runtime.h"

namespace TarnwickCore::StateMachine::StateEvents {

namespace {
// Puts the remembered scene back as the active one as soon as the additive load has completed
// (the engine makes a freshly loaded scene active); runs once, as an engine system.
void KeepActiveSceneAfter(Engine::Runtime& runtime, std::shared_ptr<Engine::AsyncOperation> load, int keepHandle) {
    auto id = std::make_shared<int>(0);
    *id = runtime.AddSystem(Engine::FramePhase::SceneLoads, [&runtime, load, keepHandle, id] {
        if (!load->isDone()) return;
        const auto& loaded = runtime.LoadedScenes();
        auto it = std::find_if(loaded.begin(), loaded.end(),
                               [keepHandle](auto& s) { return s->handle() == keepHandle && s->isLoaded(); });
        if (it != loaded.end()) runtime.SetActiveScene(it->get());
        runtime.RemoveSystem(*id);
    });
}
}  // namespace

void OnStateLoadScene::OnBegin(State*, State*) {
    if (!_LoadOnBegin) return;
    auto& runtime = Engine::Runtime::Current();
    Engine::Scene* active = runtime.ActiveScene();
    auto load = runtime.RequestLoad(_SceneName, Engine::LoadSceneMode::Additive, false);
    if (load && _DontChangeActiveScene && active) KeepActiveSceneAfter(runtime, load, active->handle());
}

void OnStateLoadScene::OnEnd(State*, State*) {
    if (_UnloadOnExit) Engine::SceneManager::UnloadSceneAsync(_SceneName);
}

}  // namespace TarnwickCore::StateMachine::StateEvents
