// The game's scenes and object templates: the play scene, the tickers for three to five reels,
// the reel cell and the end-of-level celebrations, one builder each.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Quendle::SoundManipulation {

// Registers the play scene and the templates with the current runtime (once per player), and
// tells the hub what a launch of "SoundManipulation" writes into the game's settings.
void RegisterScenes();

void BuildSMMainScene(Engine::Scene& scene);
void BuildTicker(Engine::GameObject& root, int reels);
void BuildSoundBox(Engine::GameObject& root);

// The tutorial film of the play scene.
inline constexpr const char* kTutorialFilmKey = "Assets/Submodules/QDL_SM/Addressable_Resources/Videos/SMTutorial.mp4";

}  // namespace Quendle::SoundManipulation
