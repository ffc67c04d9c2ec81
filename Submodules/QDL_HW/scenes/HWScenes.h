// Handwriting's scene and object templates, built in code: the play scene
// "Assets/Submodules/QDL_HW/Scenes/MainScene" and one traceable template "Letter{L}" for each
// letter the stroke document describes.
#pragma once
#include <string>

#include "Submodules/QDL_HW/LetterShapes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Quendle::HandWriting {

inline constexpr const char* kMainScenePath = "Assets/Submodules/QDL_HW/Scenes/MainScene";
inline constexpr const char* kTimeToWriteKey = "Assets/Submodules/QDL_HW/Audio/time_to_write.wav";
inline constexpr const char* kLetsPracticeAgainKey = "Assets/Submodules/QDL_HW/Audio/lets_practice_again.wav";

void BuildMainScene(Engine::Scene& scene);
// Builds a letter template's parts under its root (the parts LetterScript names).
void BuildLetter(Engine::GameObject& root, const LetterShape& shape);
// Reads the stroke document and registers "Letter{L}" for every letter that passes its checks;
// the number registered.
int RegisterLetterTemplates();

}  // namespace Quendle::HandWriting
