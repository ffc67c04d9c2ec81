// The stage-1 map in the desktop window (run under a virtual X server): the pointer drags the
// map and clicks a level through the window's frame loop, and what the window draws has the
// bubbles, stars and diamond where the scene puts them. The picture is saved beside the test
// ("stage1-map.png") for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "_PROJECT/Network.h"
#include "_PROJECT/tests/SceneFixture.h"
#include "engine/backend/DesktopPlayer.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/Http.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Raycast.h"

using namespace Quendle::Container;

namespace {

class MapWindow : public HubTest::SceneHub {
protected:
    MapWindow() {
        Engine::Http::SetDefault(http_);
        Network::Settings().overrideBaseUrl = "http://127.0.0.1:9";
    }
    ~MapWindow() override {
        ClosePlayer();
        Engine::Http::ResetDefault();
        Network::ResetSettings();
    }
    // The colour the window shows at the centre of an object, or that far from it (screen y
    // up, picture y down).
    static Engine::Color ColourAt(const Engine::DesktopPicture& picture, const std::string& object,
                                  Engine::Vector2 offset = {}) {
        Engine::Vector2 at = Engine::Ui::ScreenCenter(*Engine::GameObject::Find(object)) + offset;
        return picture.At(static_cast<int>(at.x), picture.height - 1 - static_cast<int>(at.y));
    }
    static bool Near(Engine::Color a, Engine::Color b) {
        return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
    }
    std::shared_ptr<Engine::Http::FakeTransport> http_ = std::make_shared<Engine::Http::FakeTransport>();
};

TEST_F(MapWindow, TheStage1MapIsDrawnDraggedAndClickedInTheWindow) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    JsonObjects::UserData answer;
    answer.data.learner.username = "ann";
    answer.data.learner.stage = 1;
    answer.data.learner.level = 4;
    TheUser().newUser(answer, "Learner");
    *TheUser().LevelScore = {3, 4, 1, 0};
    ASSERT_NE(Player().LoadScene("Stage1LevelSelectScene"), nullptr);

    Engine::DesktopPlayer window(Player(), {.title = "Quendle map test", .vsync = false, .paceFrames = false});
    ASSERT_TRUE(window.IsOpen()) << window.error();
    window.Run(20);

    Engine::DesktopPicture picture = window.Capture();
    ASSERT_EQ(picture.width, 1920);
    const std::string saved = (std::filesystem::current_path() / "stage1-map.png").string();
    EXPECT_TRUE(window.SaveCapture(saved)) << saved;
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Near(ColourAt(picture, "LevelBubble1/Stars/Star" + std::to_string(n)), {1, 0.85f, 0, 1})) << n;
    EXPECT_FALSE(Near(ColourAt(picture, "LevelBubble3/Stars/Star2"), {1, 0.85f, 0, 1})) << "one star only on level 3";
    EXPECT_TRUE(Near(ColourAt(picture, "LevelBubble2/DimondImage", {-55, -55}), {0.25f, 0.85f, 0.95f, 1}));
    EXPECT_TRUE(Near(ColourAt(picture, "LevelBubble5/LockImage"), {0.45f, 0.45f, 0.50f, 1}));
    EXPECT_FALSE(Near(ColourAt(picture, "LevelBubble4/LockImage"), {0.45f, 0.45f, 0.50f, 1})) << "level 4 is open";

    // The pointer, as the window hands it on: a drag moves the map, a click opens a level.
    auto& events = Engine::Ui::EventSystem::Ensure();
    auto& panel = Engine::GameObject::Find("MapPanel")->transform();
    const float before = panel.localPosition().x;
    events.QueuePointerDown({1500, 500});
    for (int x = 1400; x >= 900; x -= 100) {
        window.RunFrame();
        events.QueuePointerMove({static_cast<float>(x), 500});
    }
    window.RunFrame();
    events.QueuePointerUp({900, 500});
    window.RunFrame();
    EXPECT_FLOAT_EQ(panel.localPosition().x, before - 600);

    const Engine::Vector2 level2 = Engine::Ui::ScreenCenter(*Engine::GameObject::Find("LevelBubble2"));
    events.QueuePointerDown(level2);
    window.RunFrame();
    events.QueuePointerUp(level2);
    for (int i = 0; i < 30 && ActiveScene() != "GameSelectStage1"; ++i) window.RunFrame();
    EXPECT_EQ(ActiveScene(), "GameSelectStage1");
    EXPECT_EQ(TheUser().CurrentLevel, 2);
}

}  // namespace
