/*
 * Puts a plain backdrop, a streaming player and the cut scene's logic into the scene. The logic is
 * given the player to drive, and the player's ended event calls back into FinishedPlaying, so both
 * must exist before they are joined.
 */
#include "_PROJECT/scenes/OutroCutScene.h"

#include "_PROJECT/OutroCutSceneLogic.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/ui/Bind.h"
#include "engine/ui/Build.h"

namespace Quendle::Container {

using namespace Engine;

void BuildOutroCutScene(Scene& scene) {
    auto& canvas = scene.CreateObject("Canvas");
    Ui::AddCanvas(canvas);
    Ui::AddImage(canvas, "Background", {.rect = {.position = {}, .size = {1920, 1080}}, .raycastTarget = false});

    auto& player = scene.CreateObject("OnlinePlayer").AddComponent<Media::StreamingPlayer>();
    auto& logic = scene.CreateObject("OutroCutSceneLogic").AddComponent<OutroCutSceneLogic>();
    logic.player = player;
    Ui::Bind(player.ended, logic, &OutroCutSceneLogic::FinishedPlaying);
}

}  // namespace Quendle::Container
