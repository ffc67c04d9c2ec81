// A picture on a canvas. Headless, nothing is drawn: the image keeps its sprite, tint and flags
// so that code and tests can read what would be shown.
#pragma once
#include <memory>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/ui/Graphic.h"

namespace Engine::Ui {

class Image final : public Graphic {
public:
    const std::shared_ptr<const Assets::Sprite>& sprite() const { return sprite_; }
    // None clears the picture.
    void SetSprite(std::shared_ptr<const Assets::Sprite> sprite) { sprite_ = std::move(sprite); }
    bool HasSprite() const { return sprite_ != nullptr; }
    // The sprite's key, or "" without one.
    std::string spriteKey() const { return sprite_ ? sprite_->key : std::string(); }
    // The sprite's name: its file name without folder and extension ("textbox" for
    // ".../textbox.png"); "" without a sprite.
    std::string spriteName() const;
    // Makes the rect the sprite's pixel size.
    void SetNativeSize();

    bool preserveAspect = false;

private:
    std::shared_ptr<const Assets::Sprite> sprite_;
};

// The name of a sprite from its key: the last path segment without its extension.
std::string SpriteName(const std::string& key);

}  // namespace Engine::Ui
