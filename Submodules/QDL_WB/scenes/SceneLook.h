// The look shared by the word scene and its templates: colours and labelled buttons.
#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Build.h"

namespace Quendle::WordBuilder::Look {

inline constexpr Engine::Color Sky{0.86f, 0.93f, 0.99f, 1};
inline constexpr Engine::Color Paper{1, 1, 1, 1};
inline constexpr Engine::Color Ink{0.15f, 0.18f, 0.3f, 1};
inline constexpr Engine::Color Leaf{0.42f, 0.75f, 0.36f, 1};
inline constexpr Engine::Color Sun{1.0f, 0.78f, 0.2f, 1};
inline constexpr Engine::Color Berry{0.85f, 0.35f, 0.45f, 1};
inline constexpr Engine::Color Sea{0.3f, 0.55f, 0.9f, 1};
inline constexpr Engine::Color Stone{0.8f, 0.82f, 0.86f, 1};

// A button with a coloured face and a centred label of the given size. An activity's answer
// buttons start off: the activity turns them on once it has said what it asks.
inline Engine::Ui::Button& LabelledButton(Engine::Ui::Parent parent, std::string name, Engine::Vector2 position,
                                          Engine::Vector2 size, std::string label, Engine::Color face,
                                          float fontSize = 40, bool interactable = true) {
    auto& button = Engine::Ui::AddButton(parent, std::move(name),
                                         {.rect = {.position = position, .size = size}, .interactable = interactable});
    if (auto* image = button.image()) image->color = face;
    Engine::Ui::AddText(button, "Text", std::move(label),
                        {.rect = {.position = {}, .size = size}, .fontSize = fontSize,
                         .alignment = Engine::Ui::TextAlignment::MiddleCenter, .color = Ink, .raycastTarget = false});
    return button;
}

}  // namespace Quendle::WordBuilder::Look
