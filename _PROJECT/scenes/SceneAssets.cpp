/*
 * Turns asset keys into shared objects by asking the asset store at once, so a caller gets either
 * a finished object or null and must cope with both.
 */
#include "_PROJECT/scenes/SceneAssets.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace Quendle::Container {

std::shared_ptr<const Engine::Assets::Sprite> SceneSprite(const std::string& key) {
    auto bytes = Engine::Assets::Store::Instance().LoadTextNow(key);
    if (!bytes) {
        Engine::Log::Warning("No picture found for key " + key);
        return nullptr;
    }
    auto sprite = std::make_shared<Engine::Assets::Sprite>(Engine::Assets::Sprite{key, 0, 0});
    // A file that is not a PNG still yields a sprite, so a non-null result does not promise a
    // usable size.
    if (!Engine::Assets::PngSize(bytes->text, sprite->width, sprite->height))
        Engine::Log::Warning("The picture " + key + " is not a PNG picture");
    return sprite;
}

std::shared_ptr<const Engine::Assets::TextAsset> SceneText(const std::string& key) {
    auto text = Engine::Assets::Store::Instance().LoadTextNow(key);
    if (!text) Engine::Log::Warning("No document found for key " + key);
    return text;
}

std::shared_ptr<const Engine::Assets::VideoClip> SceneVideoClip(const std::string& key) {
    auto& store = Engine::Assets::Store::Instance();
    // Only existence is checked, so the video itself is not read here.
    if (!store.Exists(key)) {
        Engine::Log::Warning("No clip found for key " + key);
        return nullptr;
    }
    double length = 0;
    // Without a side file the length stays 0 and no warning is logged.
    if (auto side = store.LoadTextNow(key + ".length")) length = Engine::Assets::ClipLengthText(side->text);
    return std::make_shared<Engine::Assets::VideoClip>(Engine::Assets::VideoClip{key, length});
}

}  // namespace Quendle::Container
