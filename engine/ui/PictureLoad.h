// Loading a picture onto an object's image: screens that show pictures of their content ask for
// them as they start and show each when it arrives.
#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Engine::Ui {

// Puts the picture on the object's image when its load completes; a picture that cannot be had
// leaves the image as it is, with a warning, and an object gone by then is left alone. `then`
// runs after the load either way.
void LoadPictureInto(Ref<GameObject> target, const std::string& key, std::function<void()> then = {});

}  // namespace Engine::Ui
