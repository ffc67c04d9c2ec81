/*
 * Builds the widgets of the stand-alone menus and gives their components the run-time steps they
 * share. The building functions return the new object or write it to a Ref the caller passes in;
 * helpers such as SetShown and SetNumber take such Refs and test them before use. The warning
 * dialog and its dismiss button are looked up again by the names given when they were made, so
 * those names tie the two halves together. A sticker row arrives later, through a load callback.
 */
#include "_PROJECT/scenes/MenuParts.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/store/Preferences.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureLoad.h"
#include "engine/ui/ScreenFit.h"
#include "engine/ui/Spinner.h"
#include "engine/ui/Text.h"

namespace Quendle::Container::MenuParts {

using namespace Engine;

GameObject& ScreenCanvas(Scene& scene, const std::string& backdrop) {
    auto& canvas = scene.CreateObject("Canvas");
    Ui::AddCanvas(canvas);
    // The first child, so whatever is added later is drawn over it. SoundPickerScreen looks this
    // image up as "background", so the default name has to stay in step with that lookup.
    Ui::AddImage(canvas, backdrop, {.rect = {.position = {}, .size = {1920, 1080}}, .raycastTarget = false});
    return canvas;
}

GameObject& Title(GameObject& canvas, const std::string& text, float y, float size, const std::string& name) {
    return Ui::AddText(canvas, name, text, {.rect = {.position = {0, y}, .size = {1400, 120}}, .fontSize = size, .raycastTarget = false})
        .gameObject();
}

GameObject& Button(Ui::Parent parent, const std::string& name, Vector2 at, Vector2 size, const std::string& label) {
    return Ui::AddButton(parent, name, {.rect = {.position = at, .size = size}, .label = label}).gameObject();
}

GameObject& HomeButton(GameObject& canvas, const std::string& name) { return Button(canvas, name, {-800, 440}, {220, 110}, "Home"); }

GameObject& NumberedPicture(GameObject& canvas, const std::string& name, const std::string& caption,
                            const std::string& numberName, Ref<GameObject>& number) {
    // The texts ignore the pointer, so a press on them reaches the button. The caption spans y 75
    // to 185 and the number -170 to 70, so the two do not overlap. The "1" stands until SetNumber
    // writes another value.
    auto& picture = Button(canvas, name, {0, -40}, {520, 440}, "");
    Ui::AddText(picture, "Caption", caption, {.rect = {.position = {0, 130}, .size = {480, 110}}, .fontSize = 72, .raycastTarget = false});
    number = &Ui::AddText(picture, numberName, "1",
                          {.rect = {.position = {0, -50}, .size = {480, 240}}, .fontSize = 200, .raycastTarget = false})
                  .gameObject();
    return picture;
}

void Arrows(GameObject& canvas, Ref<GameObject>& left, Ref<GameObject>& right) {
    // The numbered picture is 520 wide, so its edge is at 260; an arrow's inner edge is at 480 -
    // 90 = 390, which leaves 130 between them.
    left = &Button(canvas, "left", {-480, -40}, {180, 180}, "<");
    right = &Button(canvas, "right", {480, -40}, {180, 180}, ">");
}

void WarningDialog(GameObject& canvas) {
    auto& dialog = Ui::AddImage(canvas, "warningDialog", {.rect = {.position = {}, .size = {1100, 520}}}).gameObject();
    Ui::AddText(dialog, "Message", "This screen is small. The game is best played on a tablet or a larger screen.",
                {.rect = {.position = {0, 80}, .size = {1000, 260}}, .fontSize = 48, .raycastTarget = false});
    Button(dialog, "dismissBtn", {0, -160}, {260, 120}, "OK");
    // Inactive from the start. ShowSmallScreenWarning finds the dialog and its button by name, so
    // both names must match the ones used there.
    dialog.SetActive(false);
}

GameObject& SoundContainer(GameObject& canvas, Vector2 cell) {
    auto& container = Ui::AddRect(canvas, "soundContainer", {.position = {0, -60}, .size = {1500, 620}});
    auto& grid = container.AddComponent<Ui::GridLayoutGroup>();
    grid.centred = true;
    grid.cellSize = cell;
    // With cells 300 wide, for example, four of them and their three gaps take 1320 of the
    // container's 1500.
    grid.spacing = {40, 40};
    return container;
}

GameObject& StickerButton(GameObject& row, const std::string& name, float x, std::shared_ptr<const Assets::Sprite> picture) {
    auto& sticker = Button(row, name, {x, 0}, {380, 380}, "");
    // The frame must be made before the picture: LoadStickerPictures takes the second child by its
    // index, not by its name.
    Ui::AddImage(sticker, "Frame", {.rect = {.position = {}, .size = {330, 330}}, .raycastTarget = false});
    Ui::AddImage(sticker, "Sticker", {.rect = {.position = {}, .size = {300, 300}}, .sprite = std::move(picture), .raycastTarget = false});
    return sticker;
}

void StickerButtons(GameObject& row, std::span<Ref<GameObject>* const> slots, float step,
                    const std::function<std::shared_ptr<const Assets::Sprite>(int n)>& picture) {
    // Slot numbers start at 1, so their middle is (count + 1) / 2. Three slots 400 apart land at
    // -400, 0 and 400; four, with the middle at 2.5, land at -600, -200, 200 and 600.
    const float middle = (static_cast<float>(slots.size()) + 1) / 2;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        *slots[i] = &StickerButton(row, Format("reward{0}", n), step * (static_cast<float>(n) - middle),
                                   picture ? picture(n) : nullptr);
    }
}

void LoadStickerPictures(GameObject& row, const std::function<std::string(int n)>& key) {
    int n = 0;
    for (auto* child : row.children()) {
        ++n;
        // A child without a second child of its own is passed over but still counted, so the
        // number given to `key` follows the place in the row.
        if (child->children().size() > 1) Ui::LoadPictureInto(Ref<GameObject>(child->children()[1]), key(n));
    }
}

Ref<Ui::Button> ButtonOf(const Ref<GameObject>& object) {
    // Empty both when the object is gone and when it carries no button, so callers have one case
    // to test.
    return Ref<Ui::Button>(object ? object->GetComponent<Ui::Button>() : nullptr);
}
void SetShown(const Ref<GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}
void Shrink(const Ref<GameObject>& object, float factor) {
    if (auto* o = object.Get()) Ui::ShrinkToFit(*o, factor);
}

void SetNumber(const Ref<GameObject>& label, int number) {
    if (auto* o = label.Get())
        if (auto* text = o->GetComponent<Ui::Text>()) text->SetText(std::to_string(number));
}

void ShowArrows(const Ref<GameObject>& left, const Ref<GameObject>& right, int value, int last) {
    // With `last` at 1 both arrows are hidden, as there is no other value to go to.
    SetShown(left, value != 1);
    SetShown(right, value != last);
}

GameObject& LoadingIndicator(GameObject& canvas) {
    auto& loading = Ui::AddRect(canvas, "loading", {.position = {0, -40}, .size = {200, 200}});
    Ui::AddImage(loading, "Dots", {.rect = {.position = {}, .size = {200, 200}}, .raycastTarget = false})
        .gameObject()
        .AddComponent<Ui::Spinner>();
    return loading;
}

bool TurnLoadingRing(const Ref<GameObject>& loading) {
    auto* ring = loading.Get();
    if (!ring || !ring->activeSelf()) return false;
    // Degrees times pi / 360 is half the angle in radians. At 0 the step is 0 - 0.8 = -0.8
    // degrees; at 90 it is 0.707 - 0.8, about -0.09. The step is per call, with no frame time in
    // it.
    const double half = static_cast<double>(ring->transform().localRotationZ()) * 3.14159265358979 / 360.0;
    ring->transform().Rotate(static_cast<float>(std::sin(half) - 0.8));
    return true;
}

namespace {
// Null when the canvas or the dialog is not there, which both callers test for.
Transform* WarningDialogObject() {
    GameObject* canvas = GameObject::Find("Canvas");
    return canvas ? canvas->transform().Find("warningDialog") : nullptr;
}
}  // namespace

bool ShowSmallScreenWarning(float diagonalInches, std::function<void()> dismiss) {
    auto& prefs = Store::Preferences::Instance();
    // The comparison is negated so that a size that is not a number counts as not small, as does
    // exactly 5.5.
    if (!(diagonalInches < 5.5f) || prefs.HasKey("warning")) return false;
    Transform* dialog = WarningDialogObject();
    if (!dialog) return false;
    dialog->gameObject().SetActive(true);
    if (Transform* button = dialog->Find("dismissBtn"))
        if (auto* b = button->gameObject().GetComponent<Ui::Button>()) b->onClick.AddListener(std::move(dismiss));
    // Written only once the dialog has been found and shown, so a screen without one does not use
    // up the single showing.
    prefs.SetString("warning", "shown");
    return true;
}

void DestroyWarningDialog() {
    if (Transform* dialog = WarningDialogObject()) Engine::Destroy(&dialog->gameObject());
}

void LoadStickerRow(const std::string& templateKey, Vector3 position, float width, std::function<void(GameObject& row)> made) {
    auto load = Assets::Store::Instance().LoadTemplate(templateKey);
    // The callback is held by the load, so a strong pointer inside it would make the load keep
    // itself alive.
    std::weak_ptr<Assets::Load<Assets::Template>> weak = load;
    load->OnCompleted([weak, position, width, made = std::move(made)] {
        auto sticker = weak.lock();
        if (!sticker) return;
        if (!sticker->Succeeded()) {
            Log::Error(sticker->Error());
            return;
        }
        GameObject* row = Instantiate(sticker->Key(), position, 0);
        if (!row) return;
        // Runs before the canvas becomes the parent and before the scale is set, so `made` must
        // not count on either.
        if (made) made(*row);
        if (GameObject* canvas = GameObject::Find("Canvas")) row->SetParent(canvas, false);
        Vector3 local = row->transform().localPosition();
        // A width of 6 gives a scale of 0.8; from 7.5 up the row keeps its size, so it is shrunk
        // but never enlarged. The position read before scaling is written back after it.
        if (width / 7.5f < 1) row->transform().SetLocalScale({width / 7.5f, width / 7.5f, 1});
        row->transform().SetLocalPosition(local);
    });
}

Ui::Button& AddSoundButton(GameObject& container, const std::string& sound, Vector2 size,
                           std::shared_ptr<const Assets::Sprite> picture, const std::string& font,
                           std::function<void(const std::string&)> pressed) {
    auto& button = Ui::AddButton(container, sound, {.rect = {.position = {}, .size = size}, .label = sound, .sprite = std::move(picture)});
    if (auto* image = button.image()) image->preserveAspect = true;
    // The listener owns its copies of the sound and the callback, since the caller's may be gone
    // by the time of a press.
    button.onClick.AddListener([pressed = std::move(pressed), sound] { pressed(sound); });
    Transform& t = button.transform();
    if (Transform* label = t.Find("Text"))
        if (auto* text = label->gameObject().GetComponent<Ui::Text>()) {
            text->alignment = Ui::TextAlignment::MiddleCenter;
            text->color = {0, 0, 0, 1};
            text->autoSize = true;
            text->fontSizeMax = 72;
            text->font = font;
        }
    t.SetLocalScale({1, 1, 1});
    Vector3 at = t.localPosition();
    t.SetLocalPosition({at.x, at.y, 0});
    return button;
}

void AddSoundButtons(GameObject& container, const std::vector<std::string>& sounds, Vector2 size,
                     const std::shared_ptr<const Assets::Sprite>& picture, const std::string& font,
                     const std::function<void(const std::string&)>& pressed, Ref<GameObject>& lastButton, Ref<GameObject>& lastLabel) {
    for (const auto& sound : sounds) {
        auto& button = AddSoundButton(container, sound, size, picture, font, pressed);
        // Overwritten on each pass, so the last sound's button and label remain; with no sounds
        // both Refs keep what they held.
        lastButton = Ref<GameObject>(&button.gameObject());
        if (Transform* label = button.transform().Find("Text")) lastLabel = Ref<GameObject>(&label->gameObject());
    }
}

}  // namespace Quendle::Container::MenuParts
