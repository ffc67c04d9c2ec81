/*
 * Lays a full-screen still picture on a canvas and puts the video player and PlayVideo together on
 * a second object. PlayVideo receives the player, the clip and the picture through its fields, so
 * it needs no search by name.
 */
#include "_PROJECT/scenes/SplashScene.h"

#include "_PROJECT/PlayVideo.h"
#include "_PROJECT/scenes/SceneAssets.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Build.h"

namespace Quendle::Container {

using namespace Engine;

void BuildSplashScene(Scene& scene) {
    auto& canvas = scene.CreateObject("Canvas");
    Ui::AddCanvas(canvas);
    auto& image = Ui::AddImage(canvas, "SplashImage",
                               {.rect = {.position = {}, .size = {1920, 1080}}, .sprite = SceneSprite(kSplashImageKey),
                                .raycastTarget = false});

    auto& videoObject = scene.CreateObject("VideoPlayer");
    auto& video = videoObject.AddComponent<Media::VideoPlayer>();
    auto& splash = videoObject.AddComponent<PlayVideo>();
    splash.player = video;
    // The clip is null if its file is missing, while the still picture is loaded separately and
    // does not depend on it.
    splash.clip = SceneVideoClip(kSplashClipKey);
    splash.splashImage = image;
}

}  // namespace Quendle::Container
