// Helpers for scene builders: each makes a named user-interface object under a parent, with
// its rect (position relative to the parent's pivot, size, pivot) and its components filled.
//
//   auto& canvas = Ui::AddCanvas(scene.CreateObject("Canvas"));
//   auto& name = Ui::AddInputField(canvas, "UsernameField", {.rect = {.position = {0, 80}, .size = {400, 60}}});
//   Ui::AddButton(canvas, "LoginButton", {.rect = {.position = {0, -80}}, .label = "Log in"});
#pragma once
#include <memory>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Engine::Ui {

// Where a new object goes: under an object or under a component's object.
struct Parent {
    GameObject& object;
    Parent(GameObject& o) : object(o) {}
    Parent(const Component& c) : object(c.gameObject()) {}
};

struct RectPlacement {
    Vector2 position{};
    Vector2 size{100, 100};
    Vector2 pivot{0.5f, 0.5f};
};

struct CanvasOptions {
    float scaleFactor = 1;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
};

struct ImageOptions {
    RectPlacement rect{};
    std::shared_ptr<const Assets::Sprite> sprite{};
    Color color{};
    bool raycastTarget = true;
};

struct TextOptions {
    RectPlacement rect{};
    float fontSize = 14;
    bool autoSize = false;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    Color color{0, 0, 0, 1};
    bool raycastTarget = true;
};

struct ButtonOptions {
    RectPlacement rect{.position = {}, .size = {160, 40}};
    std::string label{};  // a child "Text" label is made when not empty
    bool interactable = true;
    std::shared_ptr<const Assets::Sprite> sprite{};
};

struct InputFieldOptions {
    RectPlacement rect{.position = {}, .size = {160, 30}};
    ContentType contentType = ContentType::Standard;
    std::string text{};
    std::string placeholder{};
};

struct SliderOptions {
    RectPlacement rect{.position = {}, .size = {160, 20}};
    float value = 0;
};

// Makes the object a root canvas the size of the screen (device pixels / scale factor), with its
// pivot at the screen centre, so a child at (0, 0) sits in the middle of the screen.
Canvas& AddCanvas(GameObject& object, const CanvasOptions& options = {});
// A plain object with a rect.
GameObject& AddRect(Parent parent, std::string name, const RectPlacement& rect = {});
Image& AddImage(Parent parent, std::string name, const ImageOptions& options = {});
Text& AddText(Parent parent, std::string name, std::string text, const TextOptions& options = {});
// An object with an image and a button (and a child label "Text").
Button& AddButton(Parent parent, std::string name, const ButtonOptions& options = {});
// An object with an image and an input field, and children "Placeholder" and "Text".
InputField& AddInputField(Parent parent, std::string name, const InputFieldOptions& options = {});
// A canvas group on an existing object.
CanvasGroup& AddCanvasGroup(GameObject& object, float alpha = 1, bool interactable = true, bool blocksRaycasts = true);
Slider& AddSlider(Parent parent, std::string name, const SliderOptions& options = {});

}  // namespace Engine::Ui
