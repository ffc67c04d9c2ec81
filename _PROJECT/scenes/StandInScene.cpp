#include "_PROJECT/scenes/StandInScene.h"

#include "_PROJECT/SceneStandIn.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Bind.h"
#include "engine/ui/Build.h"

namespace Quendle::Container {

void BuildStandInScene(Engine::Scene& scene) {
    scene.CreateObject("StandIn").AddComponent<SceneStandIn>().sceneName = scene.name();
}

void BuildStandInWithHomeScene(Engine::Scene& scene) {
    auto& standIn = scene.CreateObject("StandIn").AddComponent<SceneStandIn>();
    standIn.sceneName = scene.name();
    auto& canvas = scene.CreateObject("Canvas");
    Engine::Ui::AddCanvas(canvas);
    auto& home = Engine::Ui::AddButton(canvas, "HomeButton", {.rect = {.position = {}, .size = {320, 120}}, .label = "Home"});
    Engine::Ui::Bind(home.onClick, standIn, &SceneStandIn::OnHomeClicked);
}

}  // namespace Quendle::Container
