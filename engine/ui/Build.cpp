/*
 * Builds user-interface objects in layers: AddRect creates the child and places it, and the other
 * child helpers add components to it and copy their options in. Composite widgets reuse AddText
 * for their labels. AddCanvas and AddCanvasGroup instead work on an object the caller already has,
 * and AddCanvas takes the screen size from the current runtime's device, so a runtime must be
 * current.
 */
#include "engine/ui/Build.h"

#include "engine/core/Runtime.h"

namespace Engine::Ui {

namespace {
void Place(GameObject& o, const RectPlacement& rect) {
    Transform& t = o.transform();
    t.SetLocalPosition({rect.position.x, rect.position.y, 0});
    t.sizeDelta = rect.size;
    t.pivot = rect.pivot;
}
}  // namespace

Canvas& AddCanvas(GameObject& object, const CanvasOptions& options) {
    auto& canvas = object.AddComponent<Canvas>();
    canvas.sortingOrder = options.sortingOrder;
    canvas.sortingLayerName = options.sortingLayerName;
    auto& device = Runtime::Current().device();
    float w = static_cast<float>(device.screenWidth), h = static_cast<float>(device.screenHeight);
    // Zero, negative and NaN factors all fail the comparison and become 1, which keeps the
    // divisions below finite.
    float s = options.scaleFactor > 0 ? options.scaleFactor : 1;
    Transform& t = object.transform();
    t.pivot = {0.5f, 0.5f};
    // The size is in canvas units and the position in pixels: on a 1920 x 1080 screen with s = 2
    // the rect is 960 x 540 and its pivot sits at pixel (960, 540). Scaling by s then makes it
    // cover the screen again.
    t.sizeDelta = {w / s, h / s};
    t.SetPosition({w / 2, h / 2, 0});
    canvas.SetScaleFactor(s);
    return canvas;
}

GameObject& AddRect(Parent parent, std::string name, const RectPlacement& rect) {
    GameObject& o = parent.object.CreateChild(std::move(name));
    Place(o, rect);
    return o;
}

Image& AddImage(Parent parent, std::string name, const ImageOptions& options) {
    auto& image = AddRect(parent, std::move(name), options.rect).AddComponent<Image>();
    image.SetSprite(options.sprite);
    image.color = options.color;
    image.raycastTarget = options.raycastTarget;
    return image;
}

Text& AddText(Parent parent, std::string name, std::string text, const TextOptions& options) {
    auto& label = AddRect(parent, std::move(name), options.rect).AddComponent<Text>();
    label.SetText(std::move(text));
    label.fontSize = options.fontSize;
    label.autoSize = options.autoSize;
    label.alignment = options.alignment;
    label.color = options.color;
    label.raycastTarget = options.raycastTarget;
    return label;
}

Button& AddButton(Parent parent, std::string name, const ButtonOptions& options) {
    GameObject& o = AddRect(parent, std::move(name), options.rect);
    o.AddComponent<Image>().SetSprite(options.sprite);
    auto& button = o.AddComponent<Button>();
    button.interactable = options.interactable;
    // The label has the button's size and a centred pivot placed on the button's pivot. It stays a
    // raycast target, so it can be the object hit; the click still arrives because the search for
    // a handler walks up to the button.
    if (!options.label.empty()) AddText(o, "Text", options.label, {.rect = {.position = {}, .size = options.rect.size}});
    return button;
}

InputField& AddInputField(Parent parent, std::string name, const InputFieldOptions& options) {
    GameObject& o = AddRect(parent, std::move(name), options.rect);
    o.AddComponent<Image>();
    auto& field = o.AddComponent<InputField>();
    field.contentType = options.contentType;
    // Both texts share this rect, so the placeholder and the typed text start at the same left
    // edge.
    RectPlacement inner{.position = {}, .size = options.rect.size};
    auto& hint = AddText(o, "Placeholder", options.placeholder, {.rect = inner, .alignment = TextAlignment::MiddleLeft});
    auto& label = AddText(o, "Text", "", {.rect = inner, .alignment = TextAlignment::MiddleLeft});
    // The field reaches its two texts through these handles, so they are linked before the
    // starting text is set.
    field.placeholder = Ref<Text>(hint);
    field.textComponent = Ref<Text>(label);
    field.SetTextWithoutNotify(options.text);
    return field;
}

CanvasGroup& AddCanvasGroup(GameObject& object, float alpha, bool interactable, bool blocksRaycasts) {
    auto& group = object.AddComponent<CanvasGroup>();
    group.alpha = alpha;
    group.interactable = interactable;
    group.blocksRaycasts = blocksRaycasts;
    return group;
}

Slider& AddSlider(Parent parent, std::string name, const SliderOptions& options) {
    GameObject& o = AddRect(parent, std::move(name), options.rect);
    o.AddComponent<Image>();
    auto& slider = o.AddComponent<Slider>();
    slider.SetValueWithoutNotify(options.value);
    return slider;
}

}  // namespace Engine::Ui
