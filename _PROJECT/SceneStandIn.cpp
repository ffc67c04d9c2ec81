#include "_PROJECT/SceneStandIn.h"

#include "_PROJECT/SceneTable.h"
#include "_PROJECT/User.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Quendle::Container {

void SceneStandIn::Awake() { Engine::Log::Info("Opened " + sceneName); }

void SceneStandIn::OnHomeClicked() { Engine::SceneManager::LoadScene(Scenes::GameSelect(User::Instance().Stage)); }

}  // namespace Quendle::Container
