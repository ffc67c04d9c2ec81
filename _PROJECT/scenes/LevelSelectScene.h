// Builds the level maps "Stage1LevelSelectScene" to "Stage4LevelSelectScene": a map panel wider
// than the screen (dragged sideways) with the landscape pictures, one "LevelBubble{n}" per
// level, locked until the map opens it, and the map's buttons above it; the options menu
// switches between the picture and sound layers.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

#include <string>

namespace Quendle::Container {

// "Assets/_PROJECT/Sprites/stage {0}/{1}.png": a landscape picture of a stage.
std::string MapPictureKey(int stage, const std::string& picture);

void BuildLevelSelectScene(Engine::Scene& scene, int stage);

// The map panel's geometry: its width, and where a level's bubble sits on it.
float MapPanelWidth(int stage);
Engine::Vector2 BubblePosition(int stage, int level);

}  // namespace Quendle::Container
