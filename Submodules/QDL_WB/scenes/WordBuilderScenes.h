// Word Builder's scenes and object templates, registered with the engine by the program that
// links the game.
#pragma once
#include <string>

namespace Engine {
class Scene;
class GameObject;
}

namespace Quendle::WordBuilder {

// The word scene "Stage1_scene" (under "Assets/{prefix}Scenes/") and every template it
// creates; call once per engine runtime.
void RegisterScenes();

// The word scene, loaded afresh for every word of a level.
void BuildStage1Scene(Engine::Scene& scene);
// The templates of the word scene, under their asset keys.
void RegisterTemplates();
// The keyboards, keys, pop-ups and vowel layouts of the spelling phase.
void RegisterKeyboardTemplates();

// The path the word scene is registered under.
std::string Stage1ScenePath();

}  // namespace Quendle::WordBuilder
