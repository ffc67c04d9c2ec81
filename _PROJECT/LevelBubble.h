// A level map drawn from a level set instead of a fixed scene: one bubble object per level,
// drawn from the level's entries (lock, kind, number, stars, map pictures), with up to three
// map pictures beside it, and bubble positions scaled to the screen. Pictures are loaded from
// the asset store as textures and made into sprites at run time. These are operations for a
// map scene or a map-building tool; the hub's own maps are fixed scenes.
#pragma once
#include "_PROJECT/LevelScores.h"
#include "_PROJECT/LevelSelectMap.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "framework/utilities/Utilities.h"

#include <memory>
#include <string>
#include <vector>

namespace Quendle::Container {

class AssociatedSpritesManager final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Ui::Image> child1, child2, child3;  // set in the scene
    std::vector<Engine::Ref<Engine::Ui::Image>> children;  // the three, filled at start

    void Start() override;
    // Child i gets sprite i, its position and scale, and is shown; the others stay as they are.
    void SetSprites(const std::vector<std::shared_ptr<const Engine::Assets::Sprite>>& sprites,
                    const std::vector<Float3>& transforms, const std::vector<Float3>& scales);
};

class LevelBubble final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Ui::Image> levelBlob;    // the bubble
    Engine::Ref<Engine::Ui::Image> levelSprite;  // the level's number
    Engine::Ref<StarCompletion> stars;
    Engine::Ref<AssociatedSpritesManager> associatedSpriteManager;
    std::shared_ptr<const Engine::Assets::Sprite> sprite;  // the last one GetAddressable made

    // Draws one level; a locked level draws nothing.
    Engine::Routine SetSprite(bool lockedStatus, LevelType levelType, int levelNum, int starRating,
                              MapCreationScriptableObject::AssociatedSpriteContainer associatedSprite, int stage);
    // Loads the texture at the address and makes it the sprite; a texture that cannot be
    // loaded leaves no sprite (a warning) instead of waiting for ever.
    Engine::Routine GetAddressable(std::string address);

    static std::string DiamondKey();                        // "Assets/_PROJECT/Sprites/Icons/map_icon_diamond.png"
    static std::string NumberKey(int level);                // "Assets/_PROJECT/Sprites/Icons/map_number_{0}.png"
    static std::string PictureKey(int stage, const std::string& name);  // "Assets/_PROJECT/Sprites/stage {0}/{1}.png"
};

class BackgroundSetup final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Ui::Image> backgroundImage;
    std::vector<Engine::Ref<Engine::GameObject>> levelBlobs;
    std::shared_ptr<const Engine::Assets::Sprite> blankBackground;
    Engine::Ref<Engine::Transform> target;
    Engine::Ref<TarnwickCore::Utilities::LevelSelector> levelSelector;
    Engine::Ref<CameraScroll> cameraScroller;

    void DestroyLevelBubbles();
    // Bubble positions are authored for a screen 768 pixels high with the background centred:
    // (margin + x * H / 768, y * H / 768, z).
    Engine::Vector3 ScaleToApplyToPositionOfLevelBubble(Engine::Vector3 initial) const;
};

// A sprite of the whole texture (pivot at the lower left, 100 pixels per unit).
std::shared_ptr<const Engine::Assets::Sprite> SpriteFromTexture(const Engine::Assets::Sprite& texture);

}  // namespace Quendle::Container
