// The sticker book "StickerBookScene": every sticker of the stage being played in a grid, in
// colour when earned and greyed when not, drawn from the user's sticker book; the grid keeps its
// cells in proportion to the screen and scrolls with a drag or the mouse wheel.
#pragma once
#include "_PROJECT/SpriteAtlas.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollRect.h"

#include <memory>
#include <string>
#include <vector>

namespace Quendle::Container {

class PopulateGrid final : public Engine::Behaviour {
public:
    static constexpr const char* kCellTemplate = "Assets/_PROJECT/Prefabs/StickerCell";

    // Set in the scene: the cell template (an object with an image) and the atlases of the four
    // stages, position = stage - 1.
    std::string cellTemplate = kCellTemplate;
    std::vector<std::shared_ptr<SpriteAtlas>> stickersColoredArray;
    std::vector<std::shared_ptr<SpriteAtlas>> stickersGreyedArray;

    // Filled at start.
    int stage = 0;
    std::shared_ptr<SpriteAtlas> stickersColored;
    std::shared_ptr<SpriteAtlas> stickersGreyed;

    void Start() override;
    // One cell per sticker of the book, in book order, under this object.
    void Populate();

    // The sprite name of a sticker: "stage{s}_level{L}_{n}", on stage 2 with the sound's picture
    // code before the number ("ie" for "le", "oy" for "oioy", "ir" for "irer").
    static std::string SpriteName(int stage, int level, const std::string& sound, int number);

    // Makes the cell template known (once per player).
    static void RegisterCellTemplate();
};

// Opens the level map again.
class StickerBook final : public Engine::Behaviour {
public:
    void OnHomeClicked();
};

class ScrollSensitivity final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Ui::ScrollRect> scroll;
    void Start() override;
};

}  // namespace Quendle::Container

// Keeps the grid's cells and spacing in proportion to the screen, against an 800 x 600 reference.
class GridManager final : public Engine::Behaviour {
public:
    Engine::Vector2 baseSize{800, 600};
    Engine::Vector2 baseCellSize;
    Engine::Vector2 baseCellSpacing;
    Engine::Ref<Engine::Ui::GridLayoutGroup> layoutGroup;

    void Start() override;
    void Update() override;
};
