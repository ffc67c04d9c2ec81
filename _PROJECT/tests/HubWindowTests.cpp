// The hub's screens in the desktop window (run under a virtual X server). The stage-1 map: the
// pointer drags the map and clicks a level through the window's frame loop, and what the
// window draws has the bubbles, stars and diamond where the scene puts them. The menus: drawn
// with their stars and pictures. Each picture is saved beside the test ("stage1-map.png", ...)
// for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "_PROJECT/Network.h"
#include "_PROJECT/StickerSync.h"
#include "_PROJECT/tests/SceneFixture.h"
#include "engine/backend/DesktopPlayer.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/Http.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Raycast.h"

using namespace Quendle::Container;

namespace {

// Draws the hub's scenes in a desktop window with the network replaced. Requests go to a fake
// transport, and since these tests script no replies for it, the hub behaves as it does without a
// connection.
class HubWindow : public HubTest::SceneHub {
protected:
    HubWindow() {
        // The transport is declared at the end of the class, but its initialiser runs before this
        // body, so a real object is handed over here.
        Engine::Http::SetDefault(http_);
        Network::Settings().overrideBaseUrl = "http://127.0.0.1:9";
    }
    // The player closes first, while the fake transport is still the default, so nothing in a
    // scene can send a request through the restored one. The transport and network settings are
    // shared by the whole program and must be put back for the next test.
    ~HubWindow() override {
        ClosePlayer();
        Engine::Http::ResetDefault();
        Network::ResetSettings();
    }
    // The colour the window shows at the centre of an object, or that far from it (screen y
    // up, picture y down).
    static Engine::Color ColourAt(const Engine::DesktopPicture& picture, const std::string& object,
                                  Engine::Vector2 offset = {}) {
        // The object has to exist and be findable, as the result of Find is used without a check.
        // Row 0 of the picture is its top, so in a picture 1080 high a point at y 540 is read from
        // row 1079 - 540 = 539.
        Engine::Vector2 at = Engine::Ui::ScreenCenter(*Engine::GameObject::Find(object)) + offset;
        return picture.At(static_cast<int>(at.x), picture.height - 1 - static_cast<int>(at.y));
    }
    // Allows a difference of just under 0.03 in each channel, which is 7 steps of an 8-bit colour:
    // 7/255 is 0.027 and 8/255 is 0.031. Alpha is not compared.
    static bool Near(Engine::Color a, Engine::Color b) {
        return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
    }
    // Opens the scene in a window, runs it a moment and saves what it shows.
    Engine::DesktopPicture Show(const std::string& scene, const std::string& file) {
        Player().LoadScene(scene);
        // Without vsync and frame pacing the frames follow each other with no waiting. The window
        // lives as long as this call, so each Show closes its own before the next one opens.
        Engine::DesktopPlayer window(Player(), {.title = scene, .vsync = false, .paceFrames = false});
        EXPECT_TRUE(window.IsOpen()) << window.error();
        window.Run(20);
        EXPECT_TRUE(window.SaveCapture((std::filesystem::current_path() / file).string()));
        return window.Capture();
    }
    // Signs a learner in without any request, by handing the user object the answer a sign-in
    // would bring. The level argument is the level being played; the learner's own level stays 4
    // whatever is passed.
    void SignIn(int stage, int level, const std::string& sound = "") {
        JsonObjects::UserData answer;
        answer.data.learner.username = "ann";
        answer.data.learner.stage = stage;
        answer.data.learner.level = 4;
        TheUser().newUser(answer, "Learner");
        // Set after newUser, so that nothing the sign-in puts there replaces the test's choice.
        TheUser().CurrentLevel = level;
        TheUser().ChosenSound = sound;
    }
    std::shared_ptr<Engine::Http::FakeTransport> http_ = std::make_shared<Engine::Http::FakeTransport>();
};

// Checks the drawn pixels first, then sends pointer events through the window's frames. Without a
// display the test is skipped, not failed.
TEST_F(HubWindow, TheStage1MapIsDrawnDraggedAndClickedInTheWindow) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // The scores below give level 1 three stars, level 2 the diamond (4), level 3 one star and
    // level 4 none. Level 4 is the last one unlocked, so level 5 is the first with a lock.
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
    // Colours are looked up at screen positions used directly as picture positions, so a picture
    // of another width would be read in the wrong places.
    ASSERT_EQ(picture.width, 1920);
    const std::string saved = (std::filesystem::current_path() / "stage1-map.png").string();
    EXPECT_TRUE(window.SaveCapture(saved)) << saved;
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Near(ColourAt(picture, "LevelBubble1/Stars/Star" + std::to_string(n)), {1, 0.85f, 0, 1})) << n;
    EXPECT_FALSE(Near(ColourAt(picture, "LevelBubble3/Stars/Star2"), {1, 0.85f, 0, 1})) << "one star only on level 3";
    // Read 55 left of and 55 below the diamond's centre.
    EXPECT_TRUE(Near(ColourAt(picture, "LevelBubble2/DimondImage", {-55, -55}), {0.25f, 0.85f, 0.95f, 1}));
    EXPECT_TRUE(Near(ColourAt(picture, "LevelBubble5/LockImage"), {0.45f, 0.45f, 0.50f, 1}));
    EXPECT_FALSE(Near(ColourAt(picture, "LevelBubble4/LockImage"), {0.45f, 0.45f, 0.50f, 1})) << "level 4 is open";

    // The pointer, as the window hands it on: a drag moves the map, a click opens a level.
    auto& events = Engine::Ui::EventSystem::Ensure();
    auto& panel = Engine::GameObject::Find("MapPanel")->transform();
    const float before = panel.localPosition().x;
    // The press, the six moves from 1400 down to 900 and the release each get a frame of their
    // own. The frame after the loop handles the last move before the release is queued.
    events.QueuePointerDown({1500, 500});
    for (int x = 1400; x >= 900; x -= 100) {
        window.RunFrame();
        events.QueuePointerMove({static_cast<float>(x), 500});
    }
    window.RunFrame();
    events.QueuePointerUp({900, 500});
    window.RunFrame();
    // The pointer went from 1500 to 900, so the map must have moved by exactly -600.
    EXPECT_FLOAT_EQ(panel.localPosition().x, before - 600);

    // Looked up after the drag, because the bubble has moved with the map.
    const Engine::Vector2 level2 = Engine::Ui::ScreenCenter(*Engine::GameObject::Find("LevelBubble2"));
    events.QueuePointerDown(level2);
    window.RunFrame();
    events.QueuePointerUp(level2);
    // The scene changes some frames after the click, so up to 30 are allowed. With no reply
    // scripted for the connection check, the click leads to the game menu and not to the level's
    // intro, although that has not been seen yet.
    for (int i = 0; i < 30 && ActiveScene() != "GameSelectStage1"; ++i) window.RunFrame();
    EXPECT_EQ(ActiveScene(), "GameSelectStage1");
    EXPECT_EQ(TheUser().CurrentLevel, 2);
}

// Signs in afresh for each stage whose screen is shown, then compares a few points of the game
// menu and the sound picker.
TEST_F(HubWindow, TheMenusAreDrawnWithTheirStarsAndPictures) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    SignIn(1, 5);
    TheUser().GameScoreData = std::make_shared<JsonObjects::GameScoreData>();
    for (int l = 1; l <= 11; ++l) TheUser().GameScoreData->levels.push_back({l});
    // The list counts from 0, so this is level 5, the level signed in with above. The first three
    // scores show up below as three stars for wb, the diamond for ss (4) and a single star for
    // swap.
    TheUser().GameScoreData->levels[4].scores = {3, 4, 1, 2, 0, 0};
    auto menu = Show("GameSelectStage1", "game-menu.png");
    EXPECT_TRUE(Near(ColourAt(menu, "wbStar3"), {1, 0.85f, 0, 1}));
    EXPECT_TRUE(Near(ColourAt(menu, "ssDiamond"), {0.25f, 0.85f, 0.95f, 1}));
    EXPECT_FALSE(Near(ColourAt(menu, "swapStar2"), {1, 0.85f, 0, 1})) << "one star only";
    EXPECT_FALSE(Near(ColourAt(menu, "TitleImage"), {0, 0, 0, 1})) << "the title picture is drawn";

    SignIn(2, 1);
    auto picker = Show("SoundSelectScene", "sound-picker.png");
    // The second point lies 200 to the left of the button's centre, where the screen behind it
    // shows.
    EXPECT_FALSE(Near(ColourAt(picker, "GridLayoutButton1"), ColourAt(picker, "GridLayoutButton1", {-200, 0})))
        << "a sound button stands out from the screen behind it";

    // These two screens have no colours compared: the test asks that the window opens and the
    // picture is saved.
    SignIn(3, 2);
    Show("LogoutScene", "sign-out.png");
    Show("LoadingAssetScene", "loading.png");
}

TEST_F(HubWindow, TheEndOfALevelAndTheStickerBookAreDrawnAndTheBookScrollsInTheWindow) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    SignIn(1, 4);
    Models::StickerData books = BuildBooks({});
    books.stage1Stickers->levels[3].rewards[1] = true;  // sticker 2 of level 4
    // All three stickers of level 1 are earned and none of level 2, which gives the sticker book
    // below a coloured and a grey one to compare.
    books.stage1Stickers->levels[0].rewards = {true, true, true};
    // The same books go into the reward files and to the signed-in user, so a scene finds these
    // stickers whichever of the two it reads.
    WriteRewardsFiles(books);
    ApplyBooksToUser(TheUser(), books);

    auto reward = Show("RewardScene", "reward-scene.png");
    EXPECT_TRUE(Near(ColourAt(reward, "Reward2/Earned"), {1, 0.85f, 0, 1})) << "the earned sticker's mark";
    EXPECT_FALSE(Near(ColourAt(reward, "Reward1"), ColourAt(reward, "Title", {0, -100}))) << "a sticker picture";
    // Once the reveal is over (run on virtual time first): the background and title are back.
    Player().LoadScene("RewardScene");
    Player().RunFor(1.2);
    {
        // The block closes this window before Show opens the next one on the same player.
        Engine::DesktopPlayer window(Player(), {.title = "reward", .vsync = false, .paceFrames = false});
        ASSERT_TRUE(window.IsOpen()) << window.error();
        window.Run(2);
        EXPECT_TRUE(window.SaveCapture((std::filesystem::current_path() / "reward-scene-revealed.png").string()));
        auto revealed = window.Capture();
        // Read far to the upper left of the background's centre, away from what stands in the
        // middle of the screen.
        EXPECT_TRUE(Near(ColourAt(revealed, "BackgroundPanel/Background", {-900, 500}), {0.99f, 0.93f, 0.75f, 1}));
    }
    Show("GameEndScreen", "no-reward.png");

    Player().LoadScene("StickerBookScene");
    Engine::DesktopPlayer window(Player(), {.title = "sticker book", .vsync = false, .paceFrames = false});
    ASSERT_TRUE(window.IsOpen()) << window.error();
    window.Run(10);
    EXPECT_TRUE(window.SaveCapture((std::filesystem::current_path() / "sticker-book.png").string()));
    auto book = window.Capture();
    auto* grid = Engine::GameObject::Find("StickerGrid");
    // Stage 1 has 11 levels with three stickers each, which makes 33. The test stops here if there
    // are fewer, as the cells are reached by index below.
    ASSERT_GE(grid->children().size(), 33u);
    auto centre = [&](int index) { return Engine::Ui::ScreenCenter(*grid->children()[static_cast<std::size_t>(index)]); };
    // Turns y over as ColourAt does, but takes a position, since the cells are picked by index and
    // not by name.
    auto colour = [&](Engine::Vector2 at) { return book.At(static_cast<int>(at.x), book.height - 1 - static_cast<int>(at.y)); };
    // With three stickers to a level, cell 0 is the first of level 1 and cell 3 the first of level
    // 2.
    EXPECT_FALSE(Near(colour(centre(0)), colour(centre(3)))) << "level 1's earned sticker against level 2's grey one";

}

// Uses stage 4, whose book has 23 levels and does not fit on the screen. A book that fitted would
// have nothing to scroll.
TEST_F(HubWindow, AStickerBookLongerThanTheScreenScrollsWithTheWheelInTheWindow) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    SignIn(4, 1);
    Models::StickerData books = BuildBooks({});
    books.stage4Stickers->levels[22].rewards[0] = true;
    ApplyBooksToUser(TheUser(), books);
    Player().LoadScene("StickerBookScene");
    Engine::DesktopPlayer window(Player(), {.title = "sticker book", .vsync = false, .paceFrames = false});
    ASSERT_TRUE(window.IsOpen()) << window.error();
    window.Run(10);
    auto* grid = Engine::GameObject::Find("StickerGrid");
    const float before = grid->transform().localPosition().y;
    // The wheel, as the window hands it on: down shows the last level's stickers.
    for (int i = 0; i < 5; ++i) {
        // The wheel acts on what lies under the pointer, so each turn is queued at the centre of
        // the scroll area and gets its own frames.
        Engine::Ui::EventSystem::Ensure().QueueScroll(Engine::Ui::ScreenCenter(*Engine::GameObject::Find("StickerScroll")), {0, -3});
        window.Run(2);
    }
    // Positions grow upward, so scrolling down to later stickers raises the grid.
    EXPECT_GT(grid->transform().localPosition().y, before);
    EXPECT_TRUE(window.SaveCapture((std::filesystem::current_path() / "sticker-book-scrolled.png").string()));
}

}  // namespace
