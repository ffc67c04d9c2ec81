// A hub with its scenes registered, a fresh headless media stand-in, an input driver and the
// placeholder video links; the signed-in user's name is "ann" unless a test says otherwise.
#pragma once
#include "_PROJECT/VideoLinks.h"
#include "_PROJECT/scenes/HubScenes.h"
#include "_PROJECT/scenes/StandInScene.h"
#include "_PROJECT/tests/HubFixture.h"
#include "engine/core/Scene.h"
#include "engine/media/HeadlessMedia.h"
#include "engine/ui/InputDriver.h"

#include <string>

namespace HubTest {

class SceneHub : public Hub {
public:
    SceneHub() : media_(Engine::Media::UseHeadless()), input_(Player()) {
        Quendle::Container::VideoLinks::Reset();
        Quendle::Container::RegisterHubScenes();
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
    // The sign-in screen as a stand-in, so that a test sees it open without it starting to work.
    static void StandInForLogin() {
        Engine::SceneManager::RegisterScene(Quendle::Container::Scenes::Path(Quendle::Container::Scenes::Login),
                                            Quendle::Container::BuildStandInScene);
    }
    int Openings(const std::string& scene) const { return log_.Count("Opened " + scene); }

    Engine::Media::HeadlessMedia& media_;
    Engine::Ui::InputDriver input_;
};

}  // namespace HubTest
