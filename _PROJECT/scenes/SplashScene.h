// Builds "SplashScene", the program's first scene: the splash clip on a video player over its
// still picture, driven by PlayVideo.
#pragma once
#include "engine/core/Scene.h"

namespace Quendle::Container {

inline constexpr const char* kSplashClipKey = "Assets/_PROJECT/Videos/SplashVideo.mp4";
inline constexpr const char* kSplashImageKey = "Assets/_PROJECT/Sprites/Splash/SplashImage.png";

void BuildSplashScene(Engine::Scene& scene);

}  // namespace Quendle::Container
