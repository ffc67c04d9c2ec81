// A game alone on a headless player, as its stand-alone program runs it: a private data folder
// and preferences (nobody signs in), a back-end transport that must stay unused, the content
// found by the keys the game uses alone, and a pointer to play its menus as a child would.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "_PROJECT/tests/TestSupport.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/InputDriver.h"

namespace QuendleTest {

class GameAloneTest : public LearnerTest {
protected:
    // `moduleFolder` is where the game's content lies ("Submodules/QDL_SnS/").
    GameAloneTest(std::string_view tempPrefix, const std::string& moduleFolder, std::function<void()> resetGame)
        : LearnerTest({.tempPrefix = tempPrefix, .backEnd = "http://127.0.0.1:8999", .token = "", .resetGame = std::move(resetGame)}),
          input_(Player()) {
        Engine::Log::SetStderrEnabled(false);
        ForgetHubServices();
        Engine::Assets::Store::Instance().AddKeyFallback("Assets/", "Assets/" + moduleFolder);
    }

    static std::string Active() {
        auto* scene = Engine::SceneManager::GetActiveScene();
        return scene ? scene->name() : std::string();
    }
    void Open(const std::string& scene) {
        ASSERT_TRUE(Player().LoadScene(scene)) << scene;
        Player().RunFrames(3);
    }
    // A press as a child makes it; false when nothing took it.
    bool Press(const std::string& name) {
        bool hit = input_.Click(name);
        Player().RunFrames(2);
        return hit;
    }
    bool Shown(const std::string& name) const { return input_.IsShown(name); }
    std::string Shows(const std::string& name) const { return input_.Text(name); }

    Engine::Ui::InputDriver input_;
};

}  // namespace QuendleTest
