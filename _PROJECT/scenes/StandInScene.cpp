/*
 * Creates one object that carries the scene's own name, so the same builder serves differently
 * named scenes.
 */
#include "_PROJECT/scenes/StandInScene.h"

#include "_PROJECT/SceneStandIn.h"
#include "engine/core/GameObject.h"

namespace Quendle::Container {

void BuildStandInScene(Engine::Scene& scene) {
    scene.CreateObject("StandIn").AddComponent<SceneStandIn>().sceneName = scene.name();
}

}  // namespace Quendle::Container
