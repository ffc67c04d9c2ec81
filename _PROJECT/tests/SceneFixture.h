// A hub with its scenes registered, a fresh headless media stand-in, an input driver and the
// placeholder video links; the signed-in user's name is "ann" unless a test says otherwise.
#pragma once
#include "_PROJECT/GameLaunch.h"
#include "_PROJECT/GameStandIn.h"
#include "_PROJECT/VideoLinks.h"
#include "_PROJECT/scenes/HubScenes.h"
#include "_PROJECT/scenes/StandInScene.h"
#include "_PROJECT/tests/HubFixture.h"
#include "_PROJECT/tests/SceneOpenings.h"
#include "engine/core/Scene.h"
#include "engine/media/HeadlessMedia.h"
#include "engine/ui/InputDriver.h"
#include "engine/ui/Raycast.h"

#include <string>
#include <utility>

namespace HubTest {

class SceneHub : public Hub {
public:
    SceneHub() : media_(Engine::Media::UseHeadless()), input_(Player()) {
        Quendle::Container::VideoLinks::Reset();
        RegisterCountedScenes();
        Engine::Store::Preferences::Instance().SetString("CurrentUsername", "ann");
    }
    ~SceneHub() override { Quendle::Container::VideoLinks::Reset(); }

    static std::string ActiveScene() {
        auto* scene = Engine::SceneManager::GetActiveScene();
        return scene ? scene->name() : std::string();
    }
    bool RunUntilScene(const std::string& name, double limitSeconds) {
        return Player().RunUntil([&] { return ActiveScene() == name; }, limitSeconds);
    }
    // The hub's scenes, each counting how often it is built: a scene opened twice is built twice;
    // each game's path opens a counted stand-in.
    void RegisterCountedScenes() {
        openings_.RegisterHubScenes();
        for (const auto& [name, path] : Quendle::Container::RunGame::Games()) {
            const std::string game = name;
            Register(path, [game](Engine::Scene& scene) { Quendle::Container::BuildGameStandInScene(scene, game); });
        }
    }
    // The sign-in screen as a stand-in, so that a test sees it open without it starting to work.
    void StandInForLogin() { Register(Quendle::Container::Scenes::Login, Quendle::Container::BuildStandInScene); }
    void ClearOpenings() { openings_.Clear(); }
    // Two taps on the object in one frame, as a quick double tap.
    void DoubleTap(const std::string& name) {
        const auto at = Engine::Ui::ScreenCenter(*Engine::GameObject::Find(name));
        for (int i = 0; i < 2; ++i) {
            input_.Down(at);
            input_.Up(at);
        }
        Player().RunFrame();
    }
    int Openings(const std::string& scene) const { return openings_(scene); }
    // A hub scene by its name, or any scene by its full path; counted by the scene's name.
    void Register(const std::string& nameOrPath, Engine::SceneBuilder builder) { openings_.Register(nameOrPath, std::move(builder)); }

    QuendleTest::SceneOpenings openings_;
    Engine::Media::HeadlessMedia& media_;
    Engine::Ui::InputDriver input_;
};

}  // namespace HubTest
