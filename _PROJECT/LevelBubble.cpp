/*
 * Draws the bubbles of a level map from pictures loaded one after another. SetSprite awaits
 * GetAddressable for each picture and takes the result from the shared `sprite` member, so it must
 * use or store that result before the next load starts, and two draws of the same bubble must not
 * overlap. The collected map pictures then go to AssociatedSpritesManager, which places them on
 * its child images. BackgroundSetup works apart from this, removing bubbles and scaling authored
 * positions to the screen.
 */
#include "_PROJECT/LevelBubble.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"

namespace Quendle::Container {

std::shared_ptr<const Engine::Assets::Sprite> SpriteFromTexture(const Engine::Assets::Sprite& texture) {
    return std::make_shared<const Engine::Assets::Sprite>(texture);
}

void AssociatedSpritesManager::Start() { children = {child1, child2, child3}; }

void AssociatedSpritesManager::SetSprites(const std::vector<std::shared_ptr<const Engine::Assets::Sprite>>& sprites,
                                          const std::vector<Float3>& transforms, const std::vector<Float3>& scales) {
    // Filled here as well, since a call may come before Start has run.
    if (children.empty()) children = {child1, child2, child3};
    // The shorter list sets the limit: of five sprites the first three are placed. A child without
    // a matching position or scale entry keeps the one it has.
    for (std::size_t i = 0; i < sprites.size() && i < children.size(); ++i) {
        auto* child = children[i].Get();
        if (!child) continue;
        child->SetSprite(sprites[i]);
        if (i < transforms.size()) child->transform().SetLocalPosition(transforms[i].ToVector());
        if (i < scales.size()) child->transform().SetLocalScale(scales[i].ToVector());
        child->gameObject().SetActive(true);
    }
}

std::string LevelBubble::DiamondKey() { return "Assets/_PROJECT/Sprites/Icons/map_icon_diamond.png"; }
std::string LevelBubble::NumberKey(int level) { return Engine::Format("Assets/_PROJECT/Sprites/Icons/map_number_{0}.png", level); }
std::string LevelBubble::PictureKey(int stage, const std::string& name) {
    return Engine::Format("Assets/_PROJECT/Sprites/stage {0}/{1}.png", stage, name);
}

Engine::Routine LevelBubble::GetAddressable(std::string address) {
    // Cleared first so that a failed load leaves null instead of the previous picture; SetSprite's
    // test before collecting a map picture relies on this.
    sprite.reset();
    auto load = Engine::Assets::Store::Instance().LoadSprite(address);
    co_await Engine::Completion(load);
    if (!load->Succeeded() || !load->Result()) {
        Engine::Log::Warning("No texture for the level map at " + address);
        co_return;
    }
    sprite = SpriteFromTexture(*load->Result());
}

Engine::Routine LevelBubble::SetSprite(bool lockedStatus, LevelType levelType, int levelNum, int starRating,
                                       MapCreationScriptableObject::AssociatedSpriteContainer associatedSprite, int stage) {
    if (lockedStatus) co_return;
    // A diamond level changes only the bubble's own image; its number, stars and map pictures are
    // drawn as for other levels.
    if (levelType == LevelType::Diamond) {
        co_await GetAddressable(DiamondKey());
        if (auto* blob = levelBlob.Get()) blob->SetSprite(sprite);
    }
    co_await GetAddressable(NumberKey(levelNum));
    if (auto* number = levelSprite.Get()) number->SetSprite(sprite);
    if (auto* s = stars.Get()) s->DoStars(starRating);

    const auto& names = starRating != 0 ? associatedSprite.completeSprite : associatedSprite.incompleteSprite;
    std::vector<std::shared_ptr<const Engine::Assets::Sprite>> pictures;
    for (const auto& name : names) {
        if (name.empty()) continue;
        co_await GetAddressable(PictureKey(stage, name));
        if (sprite) pictures.push_back(sprite);
    }
    if (auto* manager = associatedSpriteManager.Get())
        manager->SetSprites(pictures, associatedSprite.position, associatedSprite.scale);
}

void BackgroundSetup::DestroyLevelBubbles() {
    for (auto& bubble : levelBlobs)
        if (auto* object = bubble.Get()) Engine::Destroy(object);
}

Engine::Vector3 BackgroundSetup::ScaleToApplyToPositionOfLevelBubble(Engine::Vector3 initial) const {
    const auto& device = Engine::Runtime::Current().device();
    const float H = static_cast<float>(device.screenHeight), W = static_cast<float>(device.screenWidth);
    float w = W;
    // Background width once scaled to the screen's height. Without a background, or with a height
    // of zero, w stays W, which avoids the division and makes the margin 0.
    if (auto* background = backgroundImage.Get(); background && background->transform().sizeDelta.y > 0)
        w = background->transform().sizeDelta.x * H / background->transform().sizeDelta.y;
    // On a 1920 by 1080 screen a 1024 by 768 background becomes 1440 wide, so the margin is 240
    // and the point (100, 200) lands at (380.625, 281.25). A background wider than the screen
    // gives margin 0, not a negative one.
    const float margin = W - w > 0 ? (W - w) / 2 : 0;
    return {margin + initial.x * H / 768, initial.y * H / 768, initial.z};
}

}  // namespace Quendle::Container
