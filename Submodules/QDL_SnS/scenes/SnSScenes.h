// Sounds and Symbols' scene and object templates, built in code: the play scene
// "Assets/{prefix}Scenes/SnSMainScene", the bubble and tube-bubble templates and the
// end-of-level celebrations.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace Quendle::SoundsAndSymbols {

// The play scene's asset path.
std::string MainScenePath();
void BuildSnSMainScene(Engine::Scene& scene);
// Registers the bubble ("Prefabs/Bubble"), the tube bubble ("Prefabs/ProgressBubble") and, where
// no other module has, the celebrations "Stage{0}_{1}_{2}".
void RegisterTemplates();
// Every colour name a bubble can have with the kinds of the content: the animation states
// are these names followed by "_pop" (bubbles) and "_tube" (tube bubbles).
std::vector<std::string> ColourNames();
// The celebration keys of a stage: "Bounce" and "LtR" with 1 to 2, "Explosion" and "TtB" with 1 to 3.
std::vector<std::string> CelebrationKeys(int stage);

}  // namespace Quendle::SoundsAndSymbols
