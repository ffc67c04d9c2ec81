// Sprite atlases of the hub's menus: named pictures looked up by sprite name. An atlas is an
// asset (a small JSON table {"sprites": {name: picture key}}) under its own key, loaded like
// any other asset; a scene may hold one from its build, as scene data comes with its scene.
#pragma once
#include "engine/assets/AssetStore.h"

#include <map>
#include <memory>
#include <string>

namespace Quendle::Container {

class SpriteAtlas {
public:
    // The sprite of that name, or none.
    std::shared_ptr<const Engine::Assets::Sprite> GetSprite(const std::string& name) const;
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    const std::string& key() const { return key_; }

    // Reads an atlas table; none (and the reason) when it is not one.
    static std::shared_ptr<SpriteAtlas> FromText(const std::string& key, const std::string& text, std::string& error);

private:
    std::string key_;
    std::map<std::string, std::shared_ptr<const Engine::Assets::Sprite>> sprites_;
};

// A pending or finished atlas load.
class AtlasLoad {
public:
    bool IsDone() const { return done_; }
    const std::shared_ptr<SpriteAtlas>& Result() const { return atlas_; }  // none when it failed
    const std::string& Error() const { return error_; }

private:
    friend std::shared_ptr<AtlasLoad> LoadSpriteAtlas(const std::string& key);
    std::shared_ptr<Engine::Assets::Load<Engine::Assets::TextAsset>> text_;
    std::shared_ptr<SpriteAtlas> atlas_;
    std::string error_;
    bool done_ = false;
};

// Loads an atlas through the asset store (done in a later frame, like every load).
std::shared_ptr<AtlasLoad> LoadSpriteAtlas(const std::string& key);
// An atlas a scene holds, read while the scene is built; none (a warning) when it is missing.
std::shared_ptr<SpriteAtlas> SceneSpriteAtlas(const std::string& key);

}  // namespace Quendle::Container
