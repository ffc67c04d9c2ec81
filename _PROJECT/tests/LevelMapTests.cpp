// The four level maps on the headless player: what a learner sees after signing in against the
// local back-end (stars, locks, repaired landscape), what a finished level changes, where each
// click leads, the sticker sync of the own stage, and the drag-to-scroll surface.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "_PROJECT/LevelScores.h"
#include "_PROJECT/LevelSelectMap.h"
#include "_PROJECT/MapPictures.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/UpdateLocalScores.h"
#include "_PROJECT/scenes/LevelSelectScene.h"
#include "_PROJECT/tests/OnlineHubFixture.h"
#include "backend/Store.h"
#include "backend/TestBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/Http.h"
#include "engine/store/PasswordVerifier.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Raycast.h"

using namespace Quendle::Container;
using Engine::Format;
using Quendle::Backend::SeedAccount;
using Quendle::Backend::TestBackend;
namespace Accounts = Quendle::Backend::TestAccounts;
namespace fs = std::filesystem;

namespace {

// What one bubble shows.
struct Bubble {
    // The defaults describe a bubble that shows nothing at all. BubbleOf hands this value back for
    // a level the scene lacks, and it equals none of kLocked, Open(n) and kDiamond, so a missing
    // bubble fails a comparison instead of passing as locked.
    bool clickable = false;
    // Each flag stands for one picture at full opacity; a picture part-way through a fade counts
    // as not shown.
    bool lock = false, number = false, diamond = false, plain = false;
    int stars = 0;
    // Comparing whole bubbles checks what must be hidden along with what must be shown: a lock
    // left over on an open level fails just as a missing star does.
    bool operator==(const Bubble&) const = default;
};
// GoogleTest prints both sides of a failed EXPECT_EQ through this operator; without it a mismatch
// would come out as raw bytes.
std::ostream& operator<<(std::ostream& out, const Bubble& b) {
    return out << "{clickable " << b.clickable << ", lock " << b.lock << ", number " << b.number << ", diamond " << b.diamond
               << ", plain " << b.plain << ", stars " << b.stars << "}";
}
// The values follow the field order clickable, lock, number, diamond, plain, stars. A locked level
// keeps its plain bubble but shows the lock in place of the number.
const Bubble kLocked{false, true, false, false, true, 0};
Bubble Open(int stars) { return {true, false, true, false, true, stars}; }
// The diamond takes the place of the plain bubble and of the stars, so the star count is 0 here
// although the stored score is 4.
const Bubble kDiamond{true, false, true, true, false, 0};

// Gives -1 when the object or its CanvasGroup is missing. A check for 0 therefore proves that the
// object is there and hidden, and a check for 1 cannot pass by accident.
float Alpha(const std::string& path) {
    auto* object = Engine::GameObject::Find(path);
    auto* group = object ? object->GetComponent<Engine::Ui::CanvasGroup>() : nullptr;
    return group ? group->alpha : -1;
}
// Reads the live scene, so call it after the map has run its frames following a load; the parts
// are looked up by their path below the bubble.
Bubble BubbleOf(int level) {
    const std::string b = Format("LevelBubble{0}", level);
    Bubble shown;
    auto* object = Engine::GameObject::Find(b);
    if (!object) return shown;
    // The button is used without a null check: a bubble object that has no Button would crash the
    // test rather than fail it.
    shown.clickable = object->GetComponent<Engine::Ui::Button>()->interactable;
    shown.lock = Alpha(b + "/LockImage") == 1;
    shown.number = Alpha(b + "/NumberImage") == 1;
    shown.diamond = Alpha(b + "/DimondImage") == 1;
    shown.plain = Alpha(b + "/BubbleImage") == 1;
    // Adds up the lit stars without noting which they are: Star1 and Star2 at 1 with Star3 at 0
    // give 2, and so would Star1 with Star3.
    for (int n = 1; n <= 3; ++n) shown.stars += Alpha(Format("{0}/Stars/Star{1}", b, n)) == 1 ? 1 : 0;
    return shown;
}
// An absent object and a switched-off image both give false. EXPECT_TRUE thus needs the piece to
// exist, while EXPECT_FALSE also holds for a name the scene does not have.
bool PictureOn(const std::string& name) {
    auto* object = Engine::GameObject::Find(name);
    return object && object->GetComponent<Engine::Ui::Image>()->enabled();
}

class Maps : public HubTest::SceneHub {
protected:
    // The level assets are reached through static calls and so outlive one test. They are reset
    // here and again in the destructor, so that scores raised in one case do not show in the next.
    Maps() { LevelModelAssets::Reset(); }
    // Follows the player across restarts of the program.
    Engine::Ui::InputDriver& In() { return *in_; }
    // The base class is complete before this member is initialised, which is what lets Player() be
    // called here.
    std::unique_ptr<Engine::Ui::InputDriver> in_ = std::make_unique<Engine::Ui::InputDriver>(Player());
    ~Maps() override {
        // The player is closed before the assets are reset, so no scene is still running on them
        // at that moment.
        ClosePlayer();
        LevelModelAssets::Reset();
    }

    // A learner of the stage, her own stage `active`, with the given unlocked levels and scores.
    void SetLearner(int stage, int active, int unlocked, std::vector<int> scores, std::string name = "ann") {
        // The learner goes in through the same newUser call that takes a sign-in answer. `active`
        // is her own stage in that answer, while `stage` is the one whose map is opened; the two
        // differ for a visit to another stage.
        JsonObjects::UserData answer;
        answer.data.learner.username = name;
        answer.data.learner.stage = active;
        answer.data.learner.level = unlocked;
        answer.data.token = "token";
        TheUser().newUser(answer, "Learner");
        TheUser().Stage = stage;
        // Set after newUser so that the values of the case are the ones the map reads, including
        // odd ones such as 40 unlocked levels or a score list shorter than the stage.
        TheUser().UnlockedLevel = unlocked;
        *TheUser().LevelScore = std::move(scores);
        Engine::Store::Preferences::Instance().SetString("CurrentUsername", name);
    }
    void OpenMap(int stage) {
        // An ASSERT inside a helper leaves the helper but not the test that called it; the test
        // goes on and fails at its next look at the scene.
        ASSERT_NE(Player().LoadScene(Scenes::LevelSelect(stage)), nullptr);
        // The bubbles and pictures are read after these frames. A test that has to change the
        // scene before it is drawn loads the scene itself instead of calling this.
        Player().RunFrames(2);
    }
};

// Against a scripted back-end: the connection check answers as a case says.
class MapsScripted : public Maps {
protected:
    MapsScripted() {
        // The transport and the address are in place before a test opens its first map, so the
        // requests of the scene go to the script and not to the network.
        Engine::Http::SetDefault(http_);
        Network::Settings().overrideBaseUrl = "http://127.0.0.1:9";
    }
    ~MapsScripted() override {
        // The scene goes first, while its transport is still the default one. The base destructor
        // then calls ClosePlayer again, so that call has to bear being repeated.
        ClosePlayer();
        Engine::Http::ResetDefault();
        Network::ResetSettings();
    }
    void Online(bool up) {
        // This drops every scripted answer, not just the connection check. A test that also
        // scripts the sticker address has to do so after calling Online.
        http_->ClearScript();
        if (up) http_->Script("http://127.0.0.1:9/api/learner/healthcheck", Engine::Http::FakeReply::Answer(200, "OK"));
    }
    int StickerRequests() const {
        int count = 0;
        for (const auto& r : http_->Requests()) count += r.url == "http://127.0.0.1:9/api/learner/sticker" ? 1 : 0;
        return count;
    }
    // Shared with the Http default set in the constructor, so a test can change the script or read
    // the requests while a scene is using the transport.
    std::shared_ptr<Engine::Http::FakeTransport> http_ = std::make_shared<Engine::Http::FakeTransport>();
};

TEST_F(MapsScripted, OwnStageScoresShowAsStarsAndDiamondsAndRepairTheLandscape) {
    // Stage shown and own stage are both 1, so the scores count. With 5 levels unlocked, 3 gives
    // three stars, 4 the diamond, and 0, 5 and -1 an open bubble without stars; levels 6 to 11
    // stay locked.
    SetLearner(1, 1, 5, {3, 4, 0, 5, -1});
    OpenMap(1);
    EXPECT_EQ(BubbleOf(1), Open(3));
    EXPECT_EQ(BubbleOf(2), kDiamond) << "a diamond level shows the diamond without stars";
    EXPECT_EQ(BubbleOf(3), Open(0));
    EXPECT_EQ(BubbleOf(4), Open(0)) << "5 is no star count";
    EXPECT_EQ(BubbleOf(5), Open(0));
    for (int level = 6; level <= 11; ++level) EXPECT_EQ(BubbleOf(level), kLocked) << level;
    EXPECT_TRUE(PictureOn("House"));
    EXPECT_FALSE(PictureOn("BrokeHouse"));
    EXPECT_TRUE(PictureOn("Barn"));
    // Level 3 scored 0, so its piece stays broken, while the scores 3 and 4 of levels 1 and 2
    // repair the house and the barn. Both pictures of a pair are checked, since showing the two
    // together would be wrong as well.
    EXPECT_TRUE(PictureOn("BrokeHorse"));
    EXPECT_FALSE(PictureOn("Horse"));
    EXPECT_TRUE(PictureOn("Tractor") == false && PictureOn("BrokeTractor"));
    EXPECT_TRUE(In().IsShown("StickerBookButton"));
}

TEST_F(MapsScripted, EveryStagesMapHasItsLevelsAndLandscape) {
    for (int stage = 1; stage <= 4; ++stage) {
        SCOPED_TRACE(stage);
        const int count = LevelCount(stage);
        // Every level is unlocked with a score of 2, so each bubble must show the same thing and
        // each row of the picture table must have been applied.
        SetLearner(stage, stage, count, std::vector<int>(static_cast<std::size_t>(count), 2));
        OpenMap(stage);
        for (int level = 1; level <= count; ++level) EXPECT_EQ(BubbleOf(level), Open(2)) << level;
        // Pins the count from above: for a stage of 11 levels, LevelBubble12 must not exist.
        EXPECT_EQ(Engine::GameObject::Find(Format("LevelBubble{0}", count + 1)), nullptr);
        // The names come from the map's own table, so a new row is covered without a change here.
        // The tests that spell out names, such as House and Barn, pin single rows independently of
        // it.
        for (const auto& row : MapPictureTable(stage)) {
            for (const auto& name : row.off) EXPECT_FALSE(PictureOn(name)) << name;
            for (const auto& name : row.on) EXPECT_TRUE(PictureOn(name)) << name;
        }
        EXPECT_EQ(log_.Count("Failed to load level image 1"), 0);
    }
    // Stage 4 level 5 has no map line of its own.
    SetLearner(4, 4, 5, {0, 0, 0, 0, 3});
    // Only the last of the five scores is above 0, so what is switched on now comes from level 5
    // alone.
    OpenMap(4);
    EXPECT_TRUE(PictureOn("Zanzibar"));
    EXPECT_FALSE(PictureOn("MapLine3"));
    // Holds whether the scene has no such object or has it switched off, as PictureOn gives false
    // for both.
    EXPECT_FALSE(PictureOn("MapLine5"));
}

TEST_F(MapsScripted, AnotherStageOpensEveryLevelWithoutStarsStickersOrARequest) {
    // Her own stage is 1 and the map is that of stage 3. The scores of 4 would show three diamonds
    // if the map took them for its own.
    SetLearner(3, 1, 20, {4, 4, 4});
    OpenMap(3);
    for (int level = 1; level <= 20; ++level) EXPECT_EQ(BubbleOf(level), Open(0)) << level;
    EXPECT_FALSE(PictureOn("Tent"));
    EXPECT_EQ(Engine::GameObject::Find("StickerBookButton"), nullptr) << "hidden";
    // Gives a sync that was started by mistake the time to send its request before the requests
    // are counted.
    Player().RunFrames(5);
    EXPECT_EQ(StickerRequests(), 0);
    EXPECT_FALSE(fs::exists(Data() / "ann" / "RewardsStage3.json"));
}

TEST_F(MapsScripted, ShortListsAndTooManyUnlockedLevelsAreDrawnAsFarAsTheyGo) {
    // There are 40 unlocked levels on a map of 11, and one score. Levels 2 to 11 have no entry in
    // the list and must be drawn as if they had scored 0, without reading past its end.
    SetLearner(1, 1, 40, {2});
    OpenMap(1);
    EXPECT_EQ(BubbleOf(1), Open(2));
    for (int level = 2; level <= 11; ++level) EXPECT_EQ(BubbleOf(level), Open(0)) << level;

    // A landscape piece the scene lacks is reported and the other levels are still drawn.
    SetLearner(1, 1, 3, {3, 3, 3});
    // Loaded directly because OpenMap would run the frames that draw the landscape before the barn
    // could be taken away.
    ASSERT_NE(Player().LoadScene(Scenes::LevelSelect(1)), nullptr);
    Engine::DestroyImmediate(Engine::GameObject::Find("Barn"));
    Player().RunFrames(2);
    // One report for level 2, with the pieces of levels 1 and 3 in place on either side of it,
    // shows that drawing went on past the missing piece.
    EXPECT_EQ(log_.Count("Failed to load level image 2"), 1);
    EXPECT_TRUE(PictureOn("House"));
    EXPECT_TRUE(PictureOn("Horse"));
    EXPECT_EQ(BubbleOf(3), Open(3));
}

TEST_F(MapsScripted, TheStickerSyncRunsWhenTheOwnStagesMapOpens) {
    // Scripted before the map opens, because opening the map is what sends the request.
    http_->Script("http://127.0.0.1:9/api/learner/sticker",
                  Engine::Http::FakeReply::Answer(200, R"({"data":{"stickers":[{"id":1,"level_num":2,"name":"stage1_level2_3"}]}})"));
    SetLearner(1, 1, 3, {1, 1, 0});
    OpenMap(1);
    // The answer names a stage 1 sticker, yet the file of stage 4 is awaited: the sync writes the
    // books of the other stages too.
    ASSERT_TRUE(Player().RunUntil([&] { return fs::exists(Data() / "ann" / "RewardsStage4.json"); }, 5));
    EXPECT_EQ(StickerRequests(), 1);
    ASSERT_TRUE(TheUser().Rewards);
    // Sticker names count from 1 and the lists from 0, so stage1_level2_3 is levels[1].rewards[2].
    EXPECT_TRUE(TheUser().Rewards->levels[1].rewards[2]);
    EXPECT_TRUE(FileManager::Instance().LoadStickers("ann", 1));

    // Left before the answer came: the books are still brought up to date.
    fs::remove_all(Data() / "ann");
    // With the folder and the books in memory both gone, the checks below can pass only through
    // the second sync.
    TheUser().Rewards.reset();
    http_->ClearScript();
    // This answer is delayed so that the map can be left first. It also carries nothing but the
    // name, which must be enough to place the sticker.
    http_->Script("http://127.0.0.1:9/api/learner/sticker",
                  Engine::Http::FakeReply::Answer(200, R"({"data":{"stickers":[{"name":"stage1_level1_1"}]}})").After(30));
    OpenMap(1);
    // Leaves the map while the request is under way. The sync must not depend on an object of the
    // map scene, or the answer would be lost with it.
    Player().LoadScene(Scenes::Login);
    ASSERT_TRUE(Player().RunUntil([&] { return fs::exists(Data() / "ann" / "RewardsStage1.json"); }, 5));
    ASSERT_TRUE(TheUser().Rewards);
    EXPECT_TRUE(TheUser().Rewards->levels[0].rewards[0]);
}

TEST_F(MapsScripted, ALevelClickLeadsOnceToTheIntroTheSoundPickerOrTheGameMenu) {
    struct Case {
        int stage;
        // Whether the connection check is answered, and whether the intro flag of level 2 is set
        // before the tap.
        bool online, introSeen;
        const char* expected;
        // Stage 1 shows the rule: online and unseen, the intro plays and the flag is set; offline,
        // the tap goes to the game menu and the flag stays unset, so the intro is still to come.
        bool flagAfter;
    } cases[] = {
        {1, false, false, "GameSelectStage1", false}, {1, true, false, "IntroCutScene", true},
        {1, true, true, "GameSelectStage1", true},    {2, false, false, "SoundSelectScene", false},
        {3, true, true, "GameSelectStage3", true},    {4, false, false, "GameSelectStage4", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Format("stage {0}, online {1}, intro seen {2}", c.stage, c.online, c.introSeen));
        Online(c.online);
        auto& prefs = Engine::Store::Preferences::Instance();
        const std::string flag = Format("ann.PlayedS{0}L2Intro", c.stage);
        // Preferences carry over from row to row, and stage 1 appears three times, so the flag is
        // cleared before each row sets its own start.
        prefs.DeleteKey(flag);
        if (c.introSeen) prefs.SetInt(flag, 1);
        SetLearner(c.stage, c.stage, 3, {1, 0, 0});
        OpenMap(c.stage);
        log_.Clear();
        // Cleared once the map is open, so that the openings counted below are those the taps
        // caused.
        ClearOpenings();
        // Three taps in one frame: the second and third come while the first is on its way.
        for (const char* bubble : {"LevelBubble2", "LevelBubble2", "LevelBubble1"}) {
            const auto at = Engine::Ui::ScreenCenter(*Engine::GameObject::Find(bubble));
            In().Down(at);
            In().Up(at);
        }
        Player().RunFrame();
        ASSERT_TRUE(RunUntilScene(c.expected, 5));
        // A second route started by the later taps would show within these frames, either as
        // another active scene or as a second opening.
        Player().RunFrames(3);
        EXPECT_EQ(ActiveScene(), c.expected);
        // The third tap was on level 1. Had it been taken, the current level would now be 1
        // although the right scene might still have opened.
        EXPECT_EQ(TheUser().CurrentLevel, 2);
        // Compared as a std::string because == on two C strings would compare their addresses.
        if (std::string(c.expected) != "IntroCutScene") {
            EXPECT_EQ(Openings(c.expected), 1);
        }
        // A missing key counts as not seen, the same as a value other than 1.
        EXPECT_EQ(prefs.HasKey(flag) && prefs.GetInt(flag) == 1, c.flagAfter);
        EXPECT_FALSE(prefs.HasKey(Format("ann.PlayedS{0}L1Intro", c.stage)));
    }
}

TEST_F(MapsScripted, ALockedLevelTakesNoClickAndTheMapsButtonsLeadOnwardOnce) {
    Online(false);
    SetLearner(1, 1, 1, {0});
    OpenMap(1);
    // The result is left unchecked; what matters is that the map is still the active scene some
    // frames later.
    In().Click("LevelBubble5");
    Player().RunFrames(5);
    EXPECT_EQ(ActiveScene(), "Stage1LevelSelectScene");

    struct Case {
        const char* button;
        const char* scene;
    } cases[] = {{"StickerBookButton", "StickerBookScene"}, {"LogOutButton", "LogoutScene"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        OpenMap(1);
        ASSERT_TRUE(In().Click(c.button));
        // The second click follows with no frame in between. It may be taken or refused, so its
        // result is not checked; the count of openings below decides.
        In().Click(c.button);
        ASSERT_TRUE(RunUntilScene(c.scene, 2));
        Player().RunFrames(2);
        EXPECT_EQ(Openings(c.scene), 1);
    }
}

TEST_F(MapsScripted, TheStage1IntroReplayNeedsAConnection) {
    Online(false);
    SetLearner(1, 1, 1, {0});
    OpenMap(1);
    ASSERT_TRUE(In().Click("ReplayButton"));
    // The dialog waits for the outcome of the connection check, so it is awaited rather than
    // expected right after the click.
    ASSERT_TRUE(Player().RunUntil([&] { return In().IsShown("ErrorDialog"); }, 3));
    EXPECT_EQ(In().Text("ErrorDialog/Title"), "Oops...");
    EXPECT_EQ(In().Text("ErrorDialog/Message"), "Internet connection required to play Grade R intro video.");
    ASSERT_TRUE(In().Click("ErrorDialog/DismissButton"));
    EXPECT_FALSE(In().IsShown("ErrorDialog"));

    Online(true);
    // Clicked on the same map that showed the dialog: the connection is checked anew at each
    // click, and the dismissed dialog no longer covers the button.
    ASSERT_TRUE(In().Click("ReplayButton"));
    EXPECT_TRUE(RunUntilScene("LevelIntroScene", 3));
}

TEST_F(MapsScripted, DraggingMovesTheMapWithinItsEdgesAndOnlyWhileTheMapIsShowing) {
    SetLearner(1, 1, 3, {0, 0, 0});
    OpenMap(1);
    auto& panel = Engine::GameObject::Find("MapPanel")->transform();
    // How far the panel may move to either side of its middle on a screen 1920 wide. A panel 5000
    // wide could move (5000 - 1920) / 2 = 1540 each way.
    const float clamp = (MapPanelWidth(1) - 1920) / 2;
    EXPECT_FLOAT_EQ(panel.localPosition().x, clamp) << "the map opens at its first level";
    // From x 1500 to 600 moves the map by -900. The 20 the pointer drifts in y must be ignored, as
    // the next check of y shows.
    In().DragAt({1500, 540}, {600, 560}, 6);
    EXPECT_FLOAT_EQ(panel.localPosition().x, clamp - 900);
    EXPECT_FLOAT_EQ(panel.localPosition().y, 0);
    // This drag of +1700 starts 900 short of the edge, so unclamped it would end 800 beyond it.
    In().DragAt({200, 540}, {1900, 540}, 6);
    EXPECT_FLOAT_EQ(panel.localPosition().x, clamp) << "stopped at the edge";
    // Four drags of -1880 come to -7520, meant to cross the whole map and be stopped at its far
    // edge.
    for (int i = 0; i < 4; ++i) In().DragAt({1900, 300}, {20, 300}, 6);
    EXPECT_FLOAT_EQ(panel.localPosition().x, -clamp);
    EXPECT_EQ(ActiveScene(), "Stage1LevelSelectScene") << "a drag over a bubble is no click";

    // The options menu covers the map: nothing scrolls, and closing it brings the map back.
    ASSERT_TRUE(In().Click("OptionsButton"));
    Player().RunFrames(2);
    ASSERT_TRUE(In().IsShown("LevelOptionsPanel"));
    EXPECT_FALSE(In().IsShown("StickerBookButton"));
    auto* scroll = Engine::GameObject::Find("MapPanel")->GetComponent<CameraScroll>();
    Engine::PointerEventData drag;
    drag.delta = {300, 0};
    // Calls the handler itself instead of dragging with the pointer. This shows that the scrolling
    // is switched off, not merely that the panel catches the pointer.
    scroll->OnDrag(drag);
    EXPECT_FLOAT_EQ(panel.localPosition().x, -clamp);
    ASSERT_TRUE(In().Click("SoundsButton"));
    EXPECT_EQ(Alpha("Sounds"), 1);
    // Exactly 0, so the Images group must exist and be hidden; a missing one would give -1.
    EXPECT_EQ(Alpha("Images"), 0);
    ASSERT_TRUE(In().Click("CloseOptionsButton"));
    Player().RunFrames(2);
    EXPECT_TRUE(In().IsShown("StickerBookButton"));
    scroll->OnDrag(drag);
    // The same drag of +300 that had no effect under the menu now moves the map from -clamp to 300
    // - clamp.
    EXPECT_FLOAT_EQ(panel.localPosition().x, 300 - clamp);
}

TEST_F(MapsScripted, TheBackButtonSitsInsideTheMapBackgroundAsTheScreenShowsIt) {
    struct Case {
        int width, height;
        // On the wide screen the map is scaled by 400 / 1080 and centred, and half the space left
        // over is added to 70. A map 5400 wide would become 2000, leaving 200 on each side, so the
        // button would sit at 270.
        float expected;  // the button's world x
    } cases[] = {{1920, 1080, 70}, {2400, 400, 70 + (2400 - MapPanelWidth(1) * 400 / 1080) / 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // The screen size is set before the map opens, so the button is placed for it from the
        // start.
        Player().runtime().device().screenWidth = c.width;
        Player().runtime().device().screenHeight = c.height;
        SetLearner(1, 1, 1, {0});
        OpenMap(1);
        EXPECT_NEAR(Engine::GameObject::Find("LogOutButton")->transform().position().x, c.expected, 0.01);
    }
}

// Against the local back-end.
class MapsOnline : public HubTest::OnlineHub {
protected:
    void OpenMap(int stage) {
        ASSERT_NE(Player().LoadScene(Scenes::LevelSelect(stage)), nullptr);
        Player().RunFrames(2);
    }
    // A game of the current level ends with these stars and the reward scene keeps the score.
    void FinishGame(const std::string& tag, int stars) {
        auto& settings = GlobalData::Instance();
        settings.LastPlayedGame = tag;
        // All three level scores get the same value, so it does not matter which of them belongs
        // to the game named by the tag.
        settings.WBLevelScore = settings.SnSLevelScore = settings.SMLevelScore = stars;
        auto& upkeep = Engine::GameObject::Create("Upkeep").AddComponent<UpdateLocalScores>();
        // The lists are filled in stage order, which puts stage n at index n - 1.
        for (int stage = 1; stage <= 4; ++stage) {
            upkeep.levelSetInfoArray.push_back(LevelModelAssets::LevelSet(stage));
            upkeep.levelScoreInfoArray.push_back(LevelModelAssets::LevelScores(stage));
        }
        // These three calls keep their order: the level is set up first, then its score is
        // updated, and what is sent comes after that update.
        upkeep.SetLevelInfo();
        upkeep.UpdateLevelInfo();
        upkeep.SendLevelScoresToServer();
    }
    void WaitForLevelUploads(std::size_t count) { ASSERT_TRUE(WaitForUploads("score", count)); }
};

TEST_F(MapsOnline, ALearnerSeesExactlyTheStarsAndLocksOfHerStoredScores) {
    const auto ann = IdOf(Accounts::Ann);
    // Stored before the sign-in, because the sign-in is what downloads the scores. The arguments
    // begin with account, stage, level and score.
    backend_.Data().RaiseLevelScore(ann, 1, 1, 3, 0);
    backend_.Data().RaiseLevelScore(ann, 1, 2, 4, 0);
    SignInThrough(Accounts::Ann, "Stage1LevelSelectScene");
    EXPECT_EQ(BubbleOf(1), Open(3));
    EXPECT_EQ(BubbleOf(2), kDiamond);
    EXPECT_EQ(BubbleOf(3), Open(0));
    for (int level = 4; level <= 11; ++level) EXPECT_EQ(BubbleOf(level), kLocked) << level;
    EXPECT_TRUE(PictureOn("House") && PictureOn("Barn") && !PictureOn("Horse"));
    // The sync is awaited because its request may go out after the map has been drawn.
    ASSERT_TRUE(Player().RunUntil([&] { return !backend_.ReceivedOn("sticker").empty(); }, 10)) << "the map's sticker sync";
}

TEST_F(MapsOnline, ANewResultRaisesTheStarsOpensTheNextLevelAndSurvivesARestart) {
    SignInThrough(Accounts::Ann, "Stage1LevelSelectScene");
    // With the back-end up, the first tap on level 3 would lead to the intro; the flag sends it
    // straight to the game menu.
    Engine::Store::Preferences::Instance().SetInt("ann.PlayedS1L3Intro", 1);
    ASSERT_TRUE(In().Click("LevelBubble3"));
    ASSERT_TRUE(RunUntilScene("GameSelectStage1", 10));
    // Results of 3, 2 and 3 have to show as three stars, so the weakest of the three games does
    // not set the level's score.
    FinishGame("WB", 3);
    FinishGame("SnS", 2);
    FinishGame("SM", 3);
    // One upload per game. Waiting here makes sure the back-end holds them before the program is
    // restarted.
    WaitForLevelUploads(3);
    OpenMap(1);
    EXPECT_EQ(BubbleOf(3), Open(3));
    EXPECT_EQ(BubbleOf(4), Open(0)) << "opened at once";
    EXPECT_TRUE(PictureOn("Horse"));

    RestartProgram();
    // After the restart nothing is left in memory, so these stars come from what was stored. Level
    // 5 must stay locked, as one finished level opens one further level.
    SignInThrough(Accounts::Ann, "Stage1LevelSelectScene");
    EXPECT_EQ(BubbleOf(3), Open(3));
    EXPECT_EQ(BubbleOf(4), Open(0));
    EXPECT_EQ(BubbleOf(5), kLocked);
}

TEST_F(MapsOnline, AStage2ResultOfEverySoundOfALevelRaisesItsStars) {
    SignInThrough(Accounts::Ben, "Stage2LevelSelectScene");
    EXPECT_EQ(BubbleOf(2), Open(0));
    EXPECT_EQ(BubbleOf(3), kLocked);
    Engine::Store::Preferences::Instance().SetInt("ben.PlayedS2L2Intro", 1);
    ASSERT_TRUE(In().Click("LevelBubble2"));
    ASSERT_TRUE(RunUntilScene("SoundSelectScene", 10));
    GlobalData::Instance().numberOfSoundsInLevel = 2;  // the sound picker's count of level 2
    for (const char* sound : {"oo", "ai"}) {
        // FinishGame works on the current sound, so it has to be chosen before the three games of
        // each round.
        TheUser().ChosenSound = sound;
        FinishGame("WB", 2);
        FinishGame("SnS", 2);
        FinishGame("SM", 2);
    }
    // Two sounds with three games each make six uploads.
    WaitForLevelUploads(6);
    OpenMap(2);
    EXPECT_EQ(BubbleOf(2), Open(2));
    EXPECT_EQ(BubbleOf(3), Open(0));
    EXPECT_TRUE(PictureOn("CandyComplete"));

    RestartProgram();
    SignInThrough(Accounts::Ben, "Stage2LevelSelectScene");
    EXPECT_EQ(BubbleOf(2), Open(2));
    EXPECT_EQ(BubbleOf(3), Open(0));
}

// A learner plays online, then without the back-end takes level 3 to its diamond (which opens
// level 4), then signs in online again: her map keeps the diamond and the open level whichever
// comes first, the back-end's answers or the replay of what waited in the queue, and even
// when the replay does not get through at all; with the queue lost, the score the device
// holds is sent in its place.
TEST_F(MapsOnline, WhatWasEarnedOfflineStaysOnTheMapAtTheNextOnlineSignInWhateverAnswersFirst) {
    struct Case {
        const char* what;
        const char* fault;  // scripted on the back-end for the online sign-in, or none
        // Whether the queued scores arrive in the end; this selects which of the two checks at the
        // foot of the loop applies.
        bool reachesTheBackEnd;
        // Defaults to false, so the rows that keep the queue can leave it out.
        bool queueLost = false;  // the queue file gone before the sign-in: the device's scores are sent instead
    } cases[] = {
        {"the replay first", nullptr, true},
        {"the downloads first: the replay is answered 504 for a while", "POST:score=504x4", true},
        {"the replay refused", "POST:score=500", false},
        {"the queue lost", nullptr, true, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A learner of her own for each case, with level 2 played before: level 3 is open.
        const std::string login = "amy" + std::to_string(++n);
        // The account is given a pointer into `login`, which therefore has to be a named variable
        // that lives as long as `amy`.
        const Quendle::Backend::SeedAccount amy{login.c_str(), "amy-pass", false, 1, 3, "Amy", "Lee", "F", 6};
        Quendle::Backend::NewAccount account;
        account.login = login;
        account.password = amy.password;
        account.stage = 1;
        account.level = 3;
        const auto id = backend_.Data().AddAccount(account);
        backend_.Data().RaiseLevelScore(id, 1, 2, 2, 0);
        SignInThrough(amy, "Stage1LevelSelectScene");
        ASSERT_EQ(BubbleOf(3), Open(0));
        ASSERT_EQ(BubbleOf(4), kLocked);

        // Stopped before the restart, so the program starts without a back-end and the whole
        // sign-in below runs offline.
        backend_.Stop();
        RestartProgram();
        Engine::Store::Preferences::Instance().SetInt(login + ".PlayedS1L3Intro", 1);
        // Typed step by step here because an offline sign-in stops at a warning that must be
        // dismissed before the map opens.
        ASSERT_NE(Player().LoadScene(Scenes::Login), nullptr);
        Player().RunFrame();
        ASSERT_TRUE(In().Type("UsernameField", login));
        ASSERT_TRUE(In().Type("PasswordField", amy.password));
        ASSERT_TRUE(In().Click("LoginButton"));
        ASSERT_TRUE(Player().RunUntil([&] { return In().IsShown("ErrorDialog"); }, 40));
        ASSERT_TRUE(In().Click("ErrorDialog/DismissButton"));
        ASSERT_TRUE(RunUntilScene("Stage1LevelSelectScene", 10));
        Player().RunFrames(3);
        ASSERT_TRUE(In().Click("LevelBubble3"));
        ASSERT_TRUE(RunUntilScene("GameSelectStage1", 10));
        FinishGame("WB", 4);
        FinishGame("SnS", 4);
        FinishGame("SM", 4);
        // Gives the uploads that cannot get through time to fail and land in the queue before the
        // program is closed.
        Player().RunFor(1);
        OpenMap(1);
        ASSERT_EQ(BubbleOf(3), kDiamond);
        ASSERT_EQ(BubbleOf(4), Open(0));

        RestartProgram();
        // The file is removed and the fault scripted before the sign-in starts, so both already
        // apply to its first request.
        if (c.queueLost) std::filesystem::remove(Data() / "Queue.dat");
        backend_.Start();
        if (c.fault) backend_.ScriptFault(c.fault);
        SignInThrough(amy, "Stage1LevelSelectScene");
        // These hold in every row, including the one whose uploads are refused: a lower score from
        // the back-end must not overwrite the better one on the device.
        EXPECT_EQ(BubbleOf(2), Open(2));
        EXPECT_EQ(BubbleOf(3), kDiamond);
        EXPECT_EQ(BubbleOf(4), Open(0));
        EXPECT_EQ(BubbleOf(5), kLocked);
        auto stored = Files().LoadUserData(login);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->unlockedLevel, 4) << "her user record keeps the level she opened";
        auto scores = Files().LoadLevelScoreData(login, 1);
        ASSERT_TRUE(scores && scores->size() >= 3u);
        // Index 2 is level 3, and 4 is the diamond score.
        EXPECT_EQ((*scores)[2], 4);

        if (c.reachesTheBackEnd) {
            ASSERT_TRUE(Player().RunUntil([&] { return Files().QueuedEntries().empty(); }, 30));
            // One entry per level from 1 to 4: level 1 was never scored, level 2 has the 2 given
            // at the start, level 3 the diamond, and level 4 is open but unplayed.
            EXPECT_EQ(backend_.Data().LevelScores(id, 1, 4), (std::vector<int>{-1, 2, 4, -1}));
            EXPECT_EQ(backend_.Data().FindAccount(login)->level, 4);
        } else {
            Player().RunFor(5);
            EXPECT_FALSE(Files().QueuedEntries().empty()) << "what the back-end refused waits for the next sign-in";
        }
        // The faults are cleared and the program restarted, so the next row's first sign-in finds
        // a back-end that answers normally.
        backend_.ClearFaults();
        RestartProgram();
    }
}

TEST_F(MapsOnline, ATeachersMapOfAnotherStageOpensEveryLevelWithoutStarsOrStickers) {
    // A stored diamond on the very stage she will open: the map must leave it out because the
    // stage is not her own.
    backend_.Data().RaiseLevelScore(IdOf(Accounts::Tess), 3, 1, 4, 0);
    SignInThrough(Accounts::Tess, "StageSelectScene");
    // Cleared once the stage picker is reached, so that the sticker check below sees what opening
    // the map sent and nothing from the sign-in.
    backend_.ClearReceived();
    ASSERT_TRUE(In().Click("Stage3Button"));
    ASSERT_TRUE(RunUntilScene("Stage3LevelSelectScene", 20));
    Player().RunFrames(10);
    for (int level = 1; level <= 20; ++level) EXPECT_EQ(BubbleOf(level), Open(0)) << level;
    EXPECT_EQ(Engine::GameObject::Find("StickerBookButton"), nullptr);
    EXPECT_TRUE(In().IsShown("TeacherBackButton"));
    EXPECT_TRUE(backend_.ReceivedOn("sticker").empty());
    ASSERT_TRUE(In().Click("TeacherBackButton"));
    EXPECT_TRUE(RunUntilScene("StageSelectScene", 2));
}

}  // namespace
