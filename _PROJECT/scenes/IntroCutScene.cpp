/*
 * Lays out the intro scene and connects its parts: a canvas with a background, a streaming player,
 * and the logic object that is given the player. Both ways out lead to the logic, the player's end
 * signal through FinishedPlaying and the skip button through Quit.
 */
#include "_PROJECT/scenes/IntroCutScene.h"

#include "_PROJECT/IntroCutSceneLogic.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/ui/Bind.h"
#include "engine/ui/Build.h"

namespace Quendle::Container {

using namespace Engine;

void BuildIntroCutScene(Scene& scene) {
    auto& canvas = scene.CreateObject("Canvas");
    Ui::AddCanvas(canvas);
    Ui::AddImage(canvas, "Background", {.rect = {.position = {}, .size = {1920, 1080}}, .raycastTarget = false});

    auto& player = scene.CreateObject("OnlinePlayer").AddComponent<Media::StreamingPlayer>();
    auto& logic = scene.CreateObject("IntroCutSceneLogic").AddComponent<IntroCutSceneLogic>();
    // The logic gets its player during the build, by direct assignment and not by a search for the
    // object's name.
    logic.player = player;
    Ui::Bind(player.ended, logic, &IntroCutSceneLogic::FinishedPlaying);

    auto& skip = Ui::AddButton(canvas, "SkipButton", {.rect = {.position = {820, -460}, .size = {200, 80}}, .label = "Skip"});
    Ui::Bind(skip.onClick, logic, &IntroCutSceneLogic::Quit);
}

}  // namespace Quendle::Container
