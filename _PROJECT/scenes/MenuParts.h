// Pieces the games' own menus are made of when a game runs without the hub (its stage, level
// and sound pickers and its reward screen), in the hub's look: a screen canvas with its
// backdrop, titles, buttons, the home button, a large numbered picture button between two
// arrows, the small-screen warning, and the buttons a sound picker makes for a level's sounds.
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/ui/Build.h"

namespace Quendle::Container::MenuParts {

// The root canvas "Canvas" of a screen, with a full-screen backdrop image (named `backdrop`).
Engine::GameObject& ScreenCanvas(Engine::Scene& scene, const std::string& backdrop = "background");
Engine::GameObject& Title(Engine::GameObject& canvas, const std::string& text, float y = 400, float size = 72,
                          const std::string& name = "Title");
Engine::GameObject& Button(Engine::Ui::Parent parent, const std::string& name, Engine::Vector2 at, Engine::Vector2 size,
                           const std::string& label);
// "Home", top left.
Engine::GameObject& HomeButton(Engine::GameObject& canvas, const std::string& name = "home");
// A large button with a caption above a large number (the label `numberName`, returned in `number`).
Engine::GameObject& NumberedPicture(Engine::GameObject& canvas, const std::string& name, const std::string& caption,
                                    const std::string& numberName, Engine::Ref<Engine::GameObject>& number);
// The "left" and "right" arrows either side of the picture.
void Arrows(Engine::GameObject& canvas, Engine::Ref<Engine::GameObject>& left, Engine::Ref<Engine::GameObject>& right);
// "warningDialog" under the canvas with its "dismissBtn", hidden until a small screen shows it.
void WarningDialog(Engine::GameObject& canvas);
// "loading": a turning ring over the picture, shown while a picker reads its documents.
Engine::GameObject& LoadingIndicator(Engine::GameObject& canvas);
// A picker's frame step for its loading ring: while it is shown, turns it by the z component of
// its rotation's quaternion, sin(angle / 2), less 0.8 degrees. True while it is shown.
bool TurnLoadingRing(const Engine::Ref<Engine::GameObject>& loading);
// "soundContainer": the grid that lays out a sound picker's buttons, cells of `cell`.
Engine::GameObject& SoundContainer(Engine::GameObject& canvas, Engine::Vector2 cell);
// A sticker button of a reward row at x: its first child a frame, its second "Sticker", the
// picture (given here or loaded later).
Engine::GameObject& StickerButton(Engine::GameObject& row, const std::string& name, float x,
                                  std::shared_ptr<const Engine::Assets::Sprite> picture = nullptr);
// A reward row's sticker buttons, one per slot, "reward1" onwards, `step` apart and centred on
// the row; sticker n's picture is `picture(n)` when that is given.
void StickerButtons(Engine::GameObject& row, std::span<Engine::Ref<Engine::GameObject>* const> slots, float step,
                    const std::function<std::shared_ptr<const Engine::Assets::Sprite>(int n)>& picture = {});
// Loads the pictures of a made sticker row: sticker n's "Sticker" (its second child) gets `key(n)`.
void LoadStickerPictures(Engine::GameObject& row, const std::function<std::string(int n)>& key);

// A stage picker's screen with the stage's number (`stageImage` with its "StageText"), the
// arrows and the small-screen warning, wired to the picker component.
template <typename Picker>
Picker& NumberedStagePickerScreen(Engine::Scene& scene, const std::string& game) {
    auto& canvas = ScreenCanvas(scene);
    Title(canvas, game, 430, 84);
    Title(canvas, "Choose a stage", 320, 56, "Subtitle");
    auto& picker = scene.CreateObject("StageSelector").template AddComponent<Picker>();
    picker.stageImage = &NumberedPicture(canvas, "stageImage", "Stage", "StageText", picker.StageText);
    Arrows(canvas, picker.left, picker.right);
    WarningDialog(canvas);
    return picker;
}

// A level picker's screen for the stage: the level's number on the picture (named `pictureName`
// and held in the picker's member `picture`, with its "LevelText"), the arrows, the home button
// and, for a picker that has one, the loading ring, wired to the picker component.
template <typename Picker>
Picker& NumberedLevelPickerScreen(Engine::Scene& scene, int stage, const std::string& pictureName,
                                  Engine::Ref<Engine::GameObject> Picker::*picture) {
    auto& canvas = ScreenCanvas(scene);
    Title(canvas, Engine::Format("Stage {0}: choose a level", stage), 400, 64);
    auto& picker = scene.CreateObject("LevelSelector").template AddComponent<Picker>();
    picker.*picture = &NumberedPicture(canvas, pictureName, "Level", "LevelText", picker.LevelText);
    Arrows(canvas, picker.left, picker.right);
    picker.home = &HomeButton(canvas);
    if constexpr (requires(Picker& p) { p.loading; }) picker.loading = &LoadingIndicator(canvas);
    return picker;
}

// A sound picker's screen: its backdrop, title, button grid and home button, wired to the
// picker component (which has `background`, `soundContainer`, `home` and `soundSize`).
template <typename Picker>
Picker& SoundPickerScreen(Engine::Scene& scene, const std::string& objectName) {
    auto& canvas = ScreenCanvas(scene);
    auto& picker = scene.CreateObject(objectName).template AddComponent<Picker>();
    picker.background = &canvas.transform().Find("background")->gameObject();
    Title(canvas, "Choose a sound", 400, 72);
    picker.soundContainer = &SoundContainer(canvas, picker.soundSize);
    picker.home = &HomeButton(canvas);
    return picker;
}

// Run-time helpers of the menus' components: the button on an object, showing or hiding an
// object, and shrinking one by a screen factor (each does nothing for an object gone).
Engine::Ref<Engine::Ui::Button> ButtonOf(const Engine::Ref<Engine::GameObject>& object);
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown);
void Shrink(const Engine::Ref<Engine::GameObject>& object, float factor);
// Shows the number on the object's label.
void SetNumber(const Engine::Ref<Engine::GameObject>& label, int number);
// A picker's arrows: left hidden at the first value (1), right at the last.
void ShowArrows(const Engine::Ref<Engine::GameObject>& left, const Engine::Ref<Engine::GameObject>& right, int value, int last);

// The small-screen warning, once ever: on a screen whose diagonal is under 5.5 inches, while the
// preference "warning" does not exist, shows "warningDialog" under "Canvas", binds its
// "dismissBtn" to `dismiss` and sets "warning" to "shown". True when it was shown.
bool ShowSmallScreenWarning(float diagonalInches, std::function<void()> dismiss);
// Destroys "warningDialog" under "Canvas".
void DestroyWarningDialog();

// A reward screen's sticker row: loads the template and, once it is there, makes its copy at the
// position with no rotation, hands it to `made` (which may give its stickers their pictures),
// then makes it a child of "Canvas" keeping its local values, scaled by `width` / 7.5 when that
// is below 1. A template that cannot be had is logged, and the row stays empty.
void LoadStickerRow(const std::string& templateKey, Engine::Vector3 position, float width,
                    std::function<void(Engine::GameObject& row)> made);

// A sound picker's button for a sound, in the container: named after the sound, its picture
// (aspect kept) and a centred black label "Text" of the sound, sized to fit, in the font; local
// scale 1 and z 0. A press calls `pressed` with the sound.
Engine::Ui::Button& AddSoundButton(Engine::GameObject& container, const std::string& sound, Engine::Vector2 size,
                                   std::shared_ptr<const Engine::Assets::Sprite> picture, const std::string& font,
                                   std::function<void(const std::string&)> pressed);

// One sound button per sound, in order (as AddSoundButton); the button and label made last go
// to `lastButton` and `lastLabel`.
void AddSoundButtons(Engine::GameObject& container, const std::vector<std::string>& sounds, Engine::Vector2 size,
                     const std::shared_ptr<const Engine::Assets::Sprite>& picture, const std::string& font,
                     const std::function<void(const std::string&)>& pressed, Engine::Ref<Engine::GameObject>& lastButton,
                     Engine::Ref<Engine::GameObject>& lastLabel);

}  // namespace Quendle::Container::MenuParts
