// Pieces that several hub scene builders make alike: the maps' and menus' error dialog, a
// view with an options menu on a state machine, and the colours of the placeholder look.
#pragma once
#include "_PROJECT/HubNavigation.h"
#include "_PROJECT/OptionsMenu.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"

#include <string>

namespace Quendle::Container::SceneParts {

// A hidden error dialog ("ErrorDialog" with "Title", "Message" and "DismissButton") as the
// first child of the canvas, behind everything until it is shown.
struct BuiltDialog {
    ErrorDialog parts;
    Engine::Ui::Button* dismiss = nullptr;
};
BuiltDialog AddErrorDialog(Engine::GameObject& canvas);
// The same dialog wired to a screen's three dialog fields and its dismiss operation.
template <typename T>
void AddErrorDialog(Engine::GameObject& canvas, T& screen, void (T::*dismiss)());

// A view and its options menu as two states of a machine "{name}Machine" under the canvas:
// "{name}View" (current at start) and "{name}Options" (shown instead while the menu is open).
// The options trigger is on the view's branch to the menu, the back trigger on the menu's
// branch back; the menu panel "{name}OptionsPanel" has a "CloseOptionsButton".
struct OptionsView {
    Engine::GameObject* view = nullptr;
    Engine::GameObject* options = nullptr;   // holds the panel
    Engine::GameObject* panel = nullptr;
    Engine::Ui::Button* close = nullptr;
    OptionsMenuTrigger::Condition* optionsTrigger = nullptr;
    OptionsMenuTrigger::Condition* backTrigger = nullptr;
};
OptionsView AddOptionsView(Engine::GameObject& canvas, const std::string& name);

// The placeholder look of a button: its colour and a label that reads at a distance.
void Style(Engine::Ui::Button& button);

// A labelled button whose click calls the operation on the target while it lives.
template <typename T>
Engine::Ui::Button& AddBoundButton(Engine::GameObject& parent, std::string name, Engine::Vector2 position, Engine::Vector2 size,
                                   std::string label, T& target, void (T::*operation)());

// The placeholder look: flat colours, one per role.
namespace Colours {
inline constexpr Engine::Color Panel{0.98f, 0.96f, 0.90f, 1};
inline constexpr Engine::Color Button{0.95f, 0.78f, 0.30f, 1};
inline constexpr Engine::Color Star{1.0f, 0.85f, 0.0f, 1};
inline constexpr Engine::Color Diamond{0.25f, 0.85f, 0.95f, 1};
inline constexpr Engine::Color Bubble{0.35f, 0.55f, 0.95f, 1};
inline constexpr Engine::Color Lock{0.45f, 0.45f, 0.50f, 1};
inline constexpr Engine::Color Dim{0.0f, 0.0f, 0.0f, 0.45f};
inline constexpr Engine::Color Clear{1, 1, 1, 0};
inline constexpr Engine::Color Ink{0.10f, 0.10f, 0.15f, 1};
inline constexpr Engine::Color White{1, 1, 1, 1};
}  // namespace Colours

}  // namespace Quendle::Container::SceneParts

#include "engine/ui/Bind.h"
#include "engine/ui/Build.h"

template <typename T>
void Quendle::Container::SceneParts::AddErrorDialog(Engine::GameObject& canvas, T& screen, void (T::*dismiss)()) {
    auto dialog = AddErrorDialog(canvas);
    screen.errorDialog = dialog.parts.dialog;
    screen.errorTitleText = dialog.parts.title;
    screen.errorText = dialog.parts.text;
    Engine::Ui::Bind(dialog.dismiss->onClick, screen, dismiss);
}

template <typename T>
Engine::Ui::Button& Quendle::Container::SceneParts::AddBoundButton(Engine::GameObject& parent, std::string name,
                                                                    Engine::Vector2 position, Engine::Vector2 size,
                                                                    std::string label, T& target, void (T::*operation)()) {
    auto& button = Engine::Ui::AddButton(parent, std::move(name), {.rect = {.position = position, .size = size}, .label = std::move(label)});
    Style(button);
    Engine::Ui::Bind(button.onClick, target, operation);
    return button;
}
