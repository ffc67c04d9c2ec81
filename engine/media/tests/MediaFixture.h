// A headless player on tenth-of-a-second frames with a fresh headless media stand-in.
#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/media/HeadlessMedia.h"

namespace MediaTests {

inline Engine::PlayerConfig TenthSecondFrames() {
    Engine::PlayerConfig c;
    c.frameSeconds = 0.1;
    return c;
}

// Members are built in the order declared: the player first, then the headless media, which every
// world asks for anew. media is only a reference, so the world does not own it.
struct MediaWorld {
    Engine::HeadlessPlayer player{TenthSecondFrames()};
    Engine::Media::HeadlessMedia& media = Engine::Media::UseHeadless();

    static std::shared_ptr<const Engine::Assets::AudioClip> Sound(std::string key, double length) {
        return std::make_shared<Engine::Assets::AudioClip>(Engine::Assets::AudioClip{std::move(key), length});
    }
    static std::shared_ptr<const Engine::Assets::VideoClip> Video(std::string key, double length) {
        return std::make_shared<Engine::Assets::VideoClip>(Engine::Assets::VideoClip{std::move(key), length});
    }
};

// Inherits the world instead of holding one, so tests can name player, media, Sound and Video
// directly. GoogleTest builds a new one for each test.
struct MediaTest : ::testing::Test, MediaWorld {};

}  // namespace MediaTests
