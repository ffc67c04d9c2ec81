/*
 * Logs the scene's name on waking, and does nothing further.
 */
#include "_PROJECT/SceneStandIn.h"

#include "engine/core/Log.h"

namespace Quendle::Container {

void SceneStandIn::Awake() { Engine::Log::Info("Opened " + sceneName); }

}  // namespace Quendle::Container
