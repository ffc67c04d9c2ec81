/*
 * Derives a sprite's short name from its key and sizes the image's rect to its sprite.
 */
#include "engine/ui/Image.h"

#include "engine/core/Transform.h"

namespace Engine::Ui {

std::string SpriteName(const std::string& key) {
    auto slash = key.find_last_of('/');
    std::string name = slash == std::string::npos ? key : key.substr(slash + 1);
    auto dot = name.rfind('.');
    // A dot at the start is kept as part of the name: "a/.png" gives ".png", while "a/b.c.png"
    // gives "b.c".
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

std::string Image::spriteName() const { return sprite_ ? SpriteName(sprite_->key) : std::string(); }

void Image::SetNativeSize() {
    if (!sprite_) return;
    transform().sizeDelta = {static_cast<float>(sprite_->width), static_cast<float>(sprite_->height)};
}

}  // namespace Engine::Ui
