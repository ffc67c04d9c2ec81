// A scroll view's settings. Headless players do not scroll by dragging; the view keeps its
// content, directions, sensitivity and normalized position for code to read and set.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine::Ui {

class ScrollRect final : public Behaviour {
public:
    Ref<GameObject> content;
    bool horizontal = true;
    bool vertical = true;
    float scrollSensitivity = 1;
    // 0..1 in each direction; (0, 1) is the top left.
    Vector2 normalizedPosition{0, 1};
};

}  // namespace Engine::Ui
