/*
 * Builds atlases from JSON tables of sprite names and picture keys. LoadSpriteAtlas goes through a
 * pending text load and SceneSpriteAtlas reads the text at once, but both end in
 * SpriteAtlas::FromText. Pictures are resolved there, while the atlas is built, so GetSprite is a
 * plain lookup.
 */
#include "_PROJECT/SpriteAtlas.h"

#include "engine/core/Log.h"
#include "engine/json/Json.h"

#include <map>

namespace Quendle::Container {

namespace {

struct AtlasTable {
    std::map<std::string, std::string> sprites;
};
QUENDLE_JSON_RECORD(AtlasTable, sprites)

// The picture's record with its pixel size, read from its file when there is one.
std::shared_ptr<const Engine::Assets::Sprite> Picture(const std::string& key) {
    if (auto sprite = Engine::Assets::Store::Instance().SpriteNow(key)) return sprite;
    // A picture the store does not return still gets a record, with size 0 by 0, so a null from
    // GetSprite means an unknown name.
    return std::make_shared<Engine::Assets::Sprite>(Engine::Assets::Sprite{key, 0, 0});
}

}  // namespace

std::shared_ptr<const Engine::Assets::Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    auto found = sprites_.find(name);
    return found == sprites_.end() ? nullptr : found->second;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromText(const std::string& key, const std::string& text, std::string& error) {
    auto table = Engine::Json::FromJson<AtlasTable>(text);
    if (!table) {
        error = table.Error();
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->key_ = key;
    for (const auto& [name, picture] : table->sprites) atlas->sprites_[name] = Picture(picture);
    return atlas;
}

std::shared_ptr<AtlasLoad> LoadSpriteAtlas(const std::string& key) {
    auto load = std::make_shared<AtlasLoad>();
    load->text_ = Engine::Assets::Store::Instance().LoadText(key);
    // The load owns text_, whose callback would own the load in turn if it captured the shared
    // pointer, and neither would be freed. If the caller drops the load first, the callback finds
    // nothing and returns.
    std::weak_ptr<AtlasLoad> weak = load;
    load->text_->OnCompleted([weak, key] {
        auto self = weak.lock();
        if (!self) return;
        if (self->text_->Succeeded()) self->atlas_ = SpriteAtlas::FromText(key, self->text_->Result()->text, self->error_);
        else self->error_ = self->text_->Error();
        // Set last, on success and failure alike, so whoever sees IsDone finds the atlas or the
        // error already in place.
        self->done_ = true;
    });
    return load;
}

std::shared_ptr<SpriteAtlas> SceneSpriteAtlas(const std::string& key) {
    auto text = Engine::Assets::Store::Instance().LoadTextNow(key);
    if (!text) {
        Engine::Log::Warning("No sprite atlas found for key " + key);
        return nullptr;
    }
    std::string error;
    auto atlas = SpriteAtlas::FromText(key, text->text, error);
    if (!atlas) Engine::Log::Warning("The sprite atlas " + key + " cannot be read: " + error);
    return atlas;
}

}  // namespace Quendle::Container
