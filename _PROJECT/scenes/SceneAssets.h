// Assets a scene holds by reference, read while the scene is built, as scene data comes with
// its scene: a picture or a clip is there from the scene's first frame. A missing one is none,
// with a warning.
#pragma once
#include "engine/assets/AssetStore.h"

#include <memory>
#include <string>

namespace Quendle::Container {

std::shared_ptr<const Engine::Assets::Sprite> SceneSprite(const std::string& key);
// A text asset (a document the scene reads at start).
std::shared_ptr<const Engine::Assets::TextAsset> SceneText(const std::string& key);
// A clip with its length from the side file "{file}.length" (seconds), as the asset store reads it.
std::shared_ptr<const Engine::Assets::VideoClip> SceneVideoClip(const std::string& key);

// The white star and padlock the maps, menus and reward scene tint (gold stars, grey locks).
inline constexpr const char* kStarPicture = "Assets/_PROJECT/Sprites/Icons/map_star.png";
inline constexpr const char* kLockPicture = "Assets/_PROJECT/Sprites/Icons/map_lock.png";
// The sticker book a picked sticker flies into.
inline constexpr const char* kStickerBookPicture = "Assets/_PROJECT/Sprites/Rewards/sticker_book.png";

}  // namespace Quendle::Container
