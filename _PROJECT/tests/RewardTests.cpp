// The end of a level and the sticker book: the reward scene's stickers, the pick, its upload and
// its record, the way on through the outro; the no-reward screen; the sticker book's grid; and,
// against the local back-end, whole levels finished online and offline.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include "_PROJECT/HubResources.h"
#include "_PROJECT/HubSounds.h"
#include "_PROJECT/RewardScene.h"
#include "_PROJECT/StickerBook.h"
#include "_PROJECT/StickerSync.h"
#include "_PROJECT/tests/OnlineHubFixture.h"
#include "engine/core/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/json/Json.h"
#include "engine/media/AudioSource.h"
#include "engine/net/FakeTransport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Raycast.h"

using namespace Quendle::Container;
using Engine::Format;
namespace Accounts = Quendle::Backend::TestAccounts;
namespace fs = std::filesystem;

namespace {

// The client's base address in the tests on the fake transport. Scripted answers and expected URLs
// are both built from it, so they match whatever it is.
constexpr const char* kBase = "http://127.0.0.1:9";

// Gives -1 when the object or its group is missing. That is neither of the values the tests
// expect, 0 and 1, so a renamed object fails a check for "hidden" too instead of passing it.
float Alpha(const std::string& path) {
    auto* object = Engine::GameObject::Find(path);
    auto* group = object ? object->GetComponent<Engine::Ui::CanvasGroup>() : nullptr;
    return group ? group->alpha : -1;
}
// A missing object counts as not interactable. An object that is found must carry a Button, since
// the pointer is used unchecked.
bool Interactable(const std::string& button) {
    auto* object = Engine::GameObject::Find(button);
    return object && object->GetComponent<Engine::Ui::Button>()->interactable;
}

// Scenes run against a scripted transport, with the learner "ann" written straight into the user,
// the files and the preferences. No sign-in takes place; a test says through Online whether the
// back-end answers.
class Rewards : public HubTest::SceneHub {
protected:
    // The transport and address are in place before a test opens its first scene. The level scores
    // are reset because they are static and would otherwise carry over from the test before.
    Rewards() {
        Engine::Http::SetDefault(http_);
        Network::Settings().overrideBaseUrl = kBase;
        LevelModelAssets::Reset();
    }
    ~Rewards() override {
        // The player closes first, while the fake transport and the address are still in force, so
        // that nothing it still runs meets the real defaults.
        ClosePlayer();
        Engine::Http::ResetDefault();
        Network::ResetSettings();
        LevelModelAssets::Reset();
    }
    // Can be called again within a test, since the old script is dropped first. "Down" means that
    // the health check has no scripted answer and that posts get a 500; the posts are still
    // recorded by the transport, so a test can count attempts that failed.
    void Online(bool up) {
        http_->ClearScript();
        if (up) http_->Script(std::string(kBase) + "/api/learner/healthcheck", Engine::Http::FakeReply::Answer(200, "OK"));
        // The prefix covers the sticker and the score uploads with one entry.
        http_->ScriptPrefix(Engine::Http::Method::Post, std::string(kBase) + "/api/learner/", Engine::Http::FakeReply::Answer(up ? 200 : 500, "{}"));
    }
    // "ann" on her own stage playing a level, with the stage's rewards file holding `earned`
    // (sticker numbers of the level; of the chosen sound on stage 2).
    User& Learner(int stage, int level, std::vector<int> earned = {}, std::string sound = "") {
        // Builds the user as an answer to a sign-in would. The stage set here is the learner's
        // own, which is what makes her eligible for stickers in these tests.
        JsonObjects::UserData answer;
        answer.data.learner.username = "ann";
        answer.data.learner.stage = stage;
        answer.data.learner.level = level;
        TheUser().newUser(answer, "Learner");
        auto& user = TheUser();
        user.CurrentLevel = level;
        user.ChosenSound = std::move(sound);
        *user.LevelScore = std::vector<int>(static_cast<std::size_t>(level), 0);
        // Fills the sound lists that the stage 2 branch below looks up, so it has to come before
        // the loop.
        Settings().SetAllSounds();
        Models::StickerData books = BuildBooks({});
        for (int n : earned) {
            if (stage == 2) {
                // The chosen sound's place in the level's list selects its row of stickers. A
                // sound that is not in the list would give an index past the end, so an unknown
                // one, such as "zz", may be passed only with nothing earned.
                const auto& list = Settings().allSounds[Format("level{0}", level)];
                auto k = std::find(list.begin(), list.end(), user.ChosenSound) - list.begin();
                books.stage2Stickers->levels[static_cast<std::size_t>(level - 1)].sounds[static_cast<std::size_t>(k)].rewards[n - 1] = true;
            } else {
                auto& book = stage == 1 ? books.stage1Stickers : stage == 3 ? books.stage3Stickers : books.stage4Stickers;
                // Levels and stickers count from 1 and the vectors from 0: sticker 2 of level 4 is
                // levels[3].rewards[1].
                book->levels[static_cast<std::size_t>(level - 1)].rewards[n - 1] = true;
            }
        }
        // The files and the user get the same books, so a test starts with the two in agreement. A
        // test that wants them to differ must change one after this call, because a further call
        // overwrites both.
        WriteRewardsFiles(books);
        ApplyBooksToUser(user, books);
        Engine::Store::Preferences::Instance().SetString("CurrentUsername", "ann");
        return user;
    }
    // Returns nothing because the ASSERT macros need a void function. The three frames let the
    // scene start before the test looks at it.
    void Open(const std::string& scene) {
        ASSERT_NE(Player().LoadScene(scene), nullptr);
        Player().RunFrames(3);
    }
    // Lists the sticker posts in the order they were sent, whatever the answer was. A failed
    // upload is therefore included, and a repeated one appears twice.
    std::vector<std::string> StickerUploads() const {
        std::vector<std::string> names;
        for (const auto& r : http_->Requests())
            if (r.url == std::string(kBase) + "/api/learner/sticker" && r.method == Engine::Http::Method::Post)
                names.push_back(QuendleTest::Field(r, "sticker_name"));
        return names;
    }
    // Reads the learner's file on disk and not the book in memory, so it proves that a pick was
    // saved. Text that does not parse gives an empty list, which differs from the three flags a
    // test expects. The sound index matters for stage 2 alone.
    std::vector<bool> FileFlags(int stage, int level, int soundIndex = 0) const {
        const std::string text = QuendleTest::Slurp(Data() / "ann" / RewardsFileName(stage));
        if (stage == 2) {
            auto book = Engine::Json::FromJson<JsonObjects::JsonStage2Reward>(text);
            return book ? book->levels[static_cast<std::size_t>(level - 1)].sounds[static_cast<std::size_t>(soundIndex)].rewards
                        : std::vector<bool>{};
        }
        auto book = Engine::Json::FromJson<JsonObjects::JsonReward>(text);
        return book ? book->levels[static_cast<std::size_t>(level - 1)].rewards : std::vector<bool>{};
    }

    // Initialised before the constructor's body runs, which hands it on as the default transport.
    // The fixture keeps its own share to script answers and read requests.
    std::shared_ptr<Engine::Http::FakeTransport> http_ = std::make_shared<Engine::Http::FakeTransport>();
};

// ---- the reward scene

TEST_F(Rewards, TheLevelsStickersAreOfferedWithTheEarnedOnesMarked) {
    // None, one and all three stickers earned. The home button is expected in the last case alone,
    // where no sticker is left to pick.
    struct Case {
        std::vector<int> earned;
        bool home;
    } cases[] = {{{}, false}, {{2}, false}, {{1, 2, 3}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.earned.size());
        Learner(1, 4, c.earned);
        Open("RewardScene");
        Player().RunFrames(3);  // the pictures load one after another
        EXPECT_EQ(Alpha("RewardContainer"), 1);
        for (int n = 1; n <= 3; ++n) {
            const bool earned = std::find(c.earned.begin(), c.earned.end(), n) != c.earned.end();
            // The mark and the button are opposites: an earned sticker shows its mark and cannot
            // be picked, an open one has no mark and can.
            EXPECT_EQ(Alpha(Format("Reward{0}/Earned", n)), earned ? 1 : 0) << n;
            EXPECT_EQ(Interactable(Format("Reward{0}", n)), !earned) << n;
            EXPECT_EQ(Engine::GameObject::Find(Format("Reward{0}", n))->GetComponent<Engine::Ui::Image>()->spriteKey(),
                      Format("Assets/_PROJECT/Sprites/Rewards/Stage1/stage1_level4_{0}.png", n));
            auto* animator = Engine::GameObject::Find(Format("Reward{0}", n))->GetComponent<Engine::Animator>();
            // The whole list is compared, so a reveal that played twice, or another state played
            // beside it, would fail.
            EXPECT_EQ(animator->playedStates(), std::vector<std::string>{Format("RevealReward{0}", n)});
        }
        EXPECT_EQ(input_.IsShown("HomeButton"), c.home);
    }
}

TEST_F(Rewards, TheRevealSwitchesTheBackgroundOffWhileItPlays) {
    Learner(3, 2);
    ASSERT_NE(Player().LoadScene("RewardScene"), nullptr);
    auto* background = Engine::GameObject::Find("BackgroundPanel")->GetComponent<Engine::Ui::Canvas>();
    Player().RunFrames(3);
    EXPECT_FALSE(background->enabled());
    // Long enough for the reveal to end; the background must then be back on.
    Player().RunFor(1.1);
    EXPECT_TRUE(background->enabled());
}

TEST_F(Rewards, PickingAStickerUploadsItOnceRecordsItAndLeavesForTheGameMenu) {
    // With the back-end down one pick can be followed through the places it is kept: the rewards
    // file, the user's book, the sticker record and the upload queue.
    Online(false);
    auto& user = Learner(1, 4);
    Open("RewardScene");
    // Two taps on one sticker and a click on another: the first tap decides and the rest must
    // change nothing, neither the uploads nor the flags.
    DoubleTap("Reward2");
    input_.Click("Reward3");
    ASSERT_TRUE(RunUntilScene("GameSelectStage1", 2));
    Player().RunFrames(3);
    EXPECT_EQ(StickerUploads(), std::vector<std::string>{"stage1_level4_2"}) << "one sticker for one level";
    EXPECT_EQ(FileFlags(1, 4), (std::vector<bool>{false, true, false}));
    ASSERT_TRUE(user.Rewards);
    EXPECT_TRUE(user.Rewards->levels[3].rewards[1]) << "the sticker book shows it at once";
    // The sticker record is stored apart from the rewards file checked above, so it is read back
    // on its own.
    auto record = Files().LoadStickers("ann", 1);
    ASSERT_TRUE(record && record->stage1Stickers);
    EXPECT_TRUE(record->stage1Stickers->levels[3].rewards[1]);
    auto queue = Files().LoadQueue();
    ASSERT_TRUE(queue) << "offline, the upload waits";
    EXPECT_TRUE(std::any_of(queue->begin(), queue->end(), [](const ApiRequest& r) { return r.type == RequestTypes::SET_STICKERS; }));

    // Stage 2: the sound in its sticker spelling, the flag in the chosen sound's row.
    Online(true);
    // Drops the stage 1 upload from the transport's list, so that the comparison below sees the
    // stage 2 pick alone.
    http_->ClearRequests();
    // The sound "oioy" is spelled "oy" in the names of its sticker pictures and uploads, while the
    // book's row is found by the full "oioy".
    Learner(2, 12, {}, "oioy");
    Open("RewardScene");
    EXPECT_EQ(Engine::GameObject::Find("Reward2")->GetComponent<Engine::Ui::Image>()->spriteKey(),
              "Assets/_PROJECT/Sprites/Rewards/Stage2/stage2_level12_oy_2.png");
    ASSERT_TRUE(input_.Click("Reward2"));
    ASSERT_TRUE(RunUntilScene("GameSelectStage2", 2));
    Player().RunFrames(3);
    EXPECT_EQ(StickerUploads(), std::vector<std::string>{"stage2_level12_oy_2"});
    // Row 0, as "oioy" is the first sound in the list of level 12.
    EXPECT_EQ(FileFlags(2, 12, 0), (std::vector<bool>{false, true, false}));
}

TEST_F(Rewards, TheStickersGrowIntoViewWithASoundAndAPickedOneFliesIntoTheBookBeforeTheSceneLeaves) {
    Online(false);
    Learner(1, 4);
    ASSERT_NE(Player().LoadScene("RewardScene"), nullptr);
    // The key of the clip now playing, or an empty string when the source is silent or has no
    // clip, so it can be polled while sounds start and stop.
    auto sounding = [] {
        auto* source = Engine::GameObject::Find("HubSounds")->GetComponent<Engine::Media::AudioSource>();
        return source->isPlaying() && source->clip() ? source->clip()->key : std::string();
    };
    auto& sticker = Engine::GameObject::Find("Reward2")->transform();
    Player().RunFrames(3);
    EXPECT_EQ(sounding(), HubSounds::kReveal);
    // Taken after three frames, while the sticker is still growing. The check after 1.1 seconds
    // wants exactly 1, so the growth must end on its target and not merely near it.
    const float early = sticker.localScale().x;
    EXPECT_LT(early, 0.8f) << "the sticker starts small";
    Player().RunFor(1.1);
    EXPECT_FLOAT_EQ(sticker.localScale().x, 1) << "and settles at its size";

    ASSERT_TRUE(input_.Click("Reward2"));
    // Looked up with no frame run in between: the copy must exist as soon as the click has been
    // handled.
    auto* flyer = Engine::GameObject::Find("FlyingSticker");
    ASSERT_NE(flyer, nullptr) << "a copy of the picked sticker flies";
    EXPECT_EQ(flyer->GetComponent<Engine::Ui::Image>()->spriteKey(), "Assets/_PROJECT/Sprites/Rewards/Stage1/stage1_level4_2.png");
    // Start and goal are noted before time passes. Half a second later the copy must be nearer to
    // the book horizontally and smaller than full size, which holds for different flight curves.
    const Engine::Vector3 from = flyer->transform().position();
    const Engine::Vector3 book = Engine::GameObject::Find("StickerBookIcon")->transform().position();
    Player().RunFor(0.5);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "RewardScene") << "the scene waits for it";
    const Engine::Vector3 halfway = flyer->transform().position();
    EXPECT_LT(std::abs(halfway.x - book.x), std::abs(from.x - book.x)) << "on its way to the book";
    EXPECT_LT(flyer->transform().localScale().x, 1);
    // The landing sound marks the moment of arrival. At that point the scene is still loaded, so
    // the flyer can be asked whether it has been hidden.
    ASSERT_TRUE(Player().RunUntil([&] { return sounding() == HubSounds::kIntoBook; }, 1));
    EXPECT_FALSE(flyer->activeSelf()) << "it is in the book";
    EXPECT_TRUE(RunUntilScene("GameSelectStage1", 2));
}

TEST_F(Rewards, AHubButtonTapsAndItsTapIsHeardWholeInTheSceneItOpens) {
    Learner(1, 4);
    Open("StickerBookScene");
    ASSERT_TRUE(input_.Click("HomeButton"));
    // The click is followed by a change of scene, and the checks after it look at the sound from
    // the new scene.
    ASSERT_TRUE(RunUntilScene("Stage1LevelSelectScene", 1));
    auto* sounds = Engine::GameObject::Find("HubSounds");
    ASSERT_NE(sounds, nullptr) << "the hub's sounds outlive the scene";
    auto* source = sounds->GetComponent<Engine::Media::AudioSource>();
    ASSERT_TRUE(source->clip());
    EXPECT_EQ(source->clip()->key, HubSounds::kTap);
    EXPECT_TRUE(source->isPlaying());
    // Scenes come and go, yet there must be one HubSounds object; a second would mean that a scene
    // had added its own.
    EXPECT_EQ(Engine::FindObjectsOfType<HubSounds>().size(), 1u) << "one for the whole run";
}

TEST_F(Rewards, LeavingOnlineAfterTheLevelsLastGameOpensTheOutroOnce) {
    // Marks the six games of stage 1, level 6 as played by "ann", which is one of the conditions
    // for the outro.
    auto playEverything = [] {
        auto& prefs = Engine::Store::Preferences::Instance();
        for (const char* game : {"WB", "SnS", "SM", "MM_1", "MM_2", "HW"}) prefs.SetInt(Format("ann.PlayedS1L6{0}", game), 1);
    };
    // The cases run in order and build on each other. The last has the same inputs as the one
    // before it, but by then the outro has been shown, so the way leads to the menu.
    struct Case {
        bool online;
        bool allPlayed;
        const char* next;
    } cases[] = {{false, true, "GameSelectStage1"}, {true, false, "GameSelectStage1"}, {true, true, "OutroCutScene"},
                 {true, true, "GameSelectStage1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Format("online {0}, all played {1}", c.online, c.allPlayed));
        Online(c.online);
        Learner(1, 6, {1, 2, 3});
        if (c.allPlayed) playEverything();
        Open("RewardScene");
        // Openings are counted from here, so the count covers the leaving alone, and the double
        // tap must still open the next scene once.
        ClearOpenings();
        DoubleTap("HomeButton");
        ASSERT_TRUE(RunUntilScene(c.next, 2));
        Player().RunFrames(3);
        EXPECT_EQ(Openings(c.next), 1);
        // The mark that the outro was shown is not removed between the cases. It is absent in the
        // first two, set in the third and still there in the fourth, so a case that expects it
        // absent cannot follow the third.
        EXPECT_EQ(Engine::Store::Preferences::Instance().HasKey("ann.PlayedS1L6Outro"), c.online && c.allPlayed);
        // One missing game is enough to make the level unfinished.
        Engine::Store::Preferences::Instance().DeleteKey("ann.PlayedS1L6WB");  // the next case starts unplayed
        if (std::string(c.next) == "OutroCutScene") playEverything();
    }
}

TEST_F(Rewards, ABookThatCannotBeReadShowsWhatItCanAndTheLevelsScoreIsKeptAllTheSame) {
    Online(true);
    // Each case damages the book in its own way. Where the file is missing or damaged the stickers
    // are still offered; where the book reads but lacks the level or the sound there is nothing to
    // offer, and the home button takes their place.
    struct Case {
        const char* what;
        std::function<void()> spoil;
        int stage, level;
        const char* warning;
        bool offered;  // stickers are offered (else only the home button)
    } cases[] = {
        {"missing", [this] { fs::remove(Data() / "ann" / "RewardsStage1.json"); }, 1, 3, "there is no rewards file", true},
        {"damaged", [this] { QuendleTest::Spit(Data() / "ann" / "RewardsStage1.json", "{\"levels\": [{\"lev"); }, 1, 3, "is damaged",
         true},
        {"without the level", [this] { QuendleTest::Spit(Data() / "ann" / "RewardsStage1.json", R"({"levels":[{"level":1,"rewards":[false]}]})"); },
         1, 3, "The sticker book has no stickers of stage 1, level 3", false},
        {"an unknown sound", [] {}, 2, 3, "The sticker book has no stickers of stage 2, level 3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        http_->ClearRequests();
        auto& user = Learner(c.stage, c.level, {}, c.stage == 2 ? "zz" : "");
        user.CurrentLevel = c.level;
        // Has to follow Learner, which writes fresh rewards files and would undo the damage.
        c.spoil();
        // As if a game had just ended with three stars: the reward scene takes the score from
        // these settings and adds it to the level's scores, which is checked below.
        Settings().LastPlayedGame = "WB";
        Settings().WBLevelScore = 3;
        // Cleared after the set-up, so that the count covers what opening the scene logs.
        log_.Clear();
        Open("RewardScene");
        int warnings = 0;
        for (const auto& e : log_.Entries()) warnings += e.text.find(c.warning) != std::string::npos ? 1 : 0;
        // One warning, not merely at least one: the same trouble must not be reported again by
        // another part of the scene.
        EXPECT_EQ(warnings, 1) << log_.Dump();
        EXPECT_EQ(input_.IsShown("Reward1"), c.offered);
        EXPECT_EQ(input_.IsShown("HomeButton"), !c.offered) << "never without a way on";
        auto* entry = LevelModelAssets::LevelScores(c.stage)->GetGameScoreContainer(c.level, "WB", "");
        ASSERT_NE(entry, nullptr) << "the game's score joined the level's";
        EXPECT_EQ(entry->gameScore, 3);
        Player().RunFrames(3);
        // The score goes to the back-end even when no sticker can be shown.
        EXPECT_TRUE(std::any_of(http_->Requests().begin(), http_->Requests().end(), [](const Engine::Http::Request& r) {
            return r.url == std::string(kBase) + "/api/learner/score" && r.method == Engine::Http::Method::Post;
        })) << "and uploaded";
    }
}

TEST_F(Rewards, AStickerWaitingInTheQueueStaysInTheBooksWhenTheBackEndsListIsReadAgain) {
    auto& user = Learner(1, 4);
    ApiRequest mine("ann", StickerDto("stage1_level4_2"), RequestTypes::SET_STICKERS, nullptr);
    ApiRequest theirs("bob", StickerDto("stage1_level4_3"), RequestTypes::SET_STICKERS, nullptr);
    Files().InsertRequest(mine);
    Files().InsertRequest(theirs);
    // The back-end's list holds a single sticker, of level 1. The picked one of level 4 is not in
    // it, so after the sync it can come only from the queue.
    JsonObjects::StickerMap answer;
    answer.data.stickers.push_back({});
    answer.data.stickers.back().name = "stage1_level1_1";
    ASSERT_TRUE(SyncStickers(true, answer));
    EXPECT_TRUE(user.Rewards->levels[0].rewards[0]);
    EXPECT_TRUE(user.Rewards->levels[3].rewards[1]) << "picked, not yet sent";
    EXPECT_FALSE(user.Rewards->levels[3].rewards[2]) << "another user's";
    // The merged books go to the file as well, with the other user's sticker left out there too.
    EXPECT_EQ(FileFlags(1, 4), (std::vector<bool>{false, true, false}));
}

// ---- the no-reward screen

TEST_F(Rewards, TheNoRewardScreenGrowsOneOfFourPicturesAndLeadsBack) {
    Online(false);
    Learner(3, 2);
    std::set<std::string> seen;
    // The random choices are scripted, so four openings show four different pictures and the set
    // below can name them all.
    Player().runtime().random().Script({1, 2, 3, 4});
    for (int run = 0; run < 4; ++run) {
        Open("GameEndScreen");
        auto& image = *Engine::GameObject::Find("RewardImage")->GetComponent<Engine::Ui::Image>();
        seen.insert(image.spriteName());
        float last = image.transform().localScale().x;
        // The picture starts at about half its final size: at least 2.5 once the scene is open,
        // and about 5 after eight seconds.
        EXPECT_GE(last, 2.5f);
        Player().RunFor(8);
        EXPECT_NEAR(image.transform().localScale().x, 5, 0.01);
        EXPECT_FLOAT_EQ(image.transform().localScale().x, image.transform().localScale().y);
        EXPECT_EQ(image.transform().localScale().z, 0);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"icon-1", "icon-2", "icon-3", "icon-4"}));
    ClearOpenings();
    // Two taps must open the menu once, as the count of openings shows.
    DoubleTap("ReturnButton");
    ASSERT_TRUE(RunUntilScene("GameSelectStage3", 2));
    Player().RunFrames(2);
    EXPECT_EQ(Openings("GameSelectStage3"), 1);

    // Without its pictures the screen still leads on.
    Engine::Assets::Store::Instance().SetContentRoot(Temp());
    // The content root now points to a folder without the pictures, so the image stays empty while
    // the button must still work.
    Open("GameEndScreen");
    EXPECT_FALSE(Engine::GameObject::Find("RewardImage")->GetComponent<Engine::Ui::Image>()->HasSprite());
    ASSERT_TRUE(input_.Click("ReturnButton"));
    EXPECT_TRUE(RunUntilScene("GameSelectStage3", 2));
    // The asset store is shared by the whole process, so later tests need the real content root
    // again.
    Engine::Assets::Store::Instance().SetContentRoot(QuendleTest::ContentRoot());
}

// ---- the sticker book

TEST_F(Rewards, TheStickerBookDrawsEveryStickerOfTheStageColouredWhereEarned) {
    // The cell counts cover the whole stage and not just the level being played: the 33 of stage 1
    // are 11 levels with three stickers each.
    struct Case {
        int stage, level;
        std::string sound;
        std::size_t cells;
        std::string earnedPicture;  // the coloured picture of the earned sticker
    } cases[] = {
        {3, 5, "", 60, "Assets/_PROJECT/Sprites/Rewards/Stage3/stage3_level5_2.png"},
        {2, 7, "le", 99, "Assets/_PROJECT/Sprites/Rewards/Stage2/stage2_level7_le_2.png"},
        {1, 11, "", 33, "Assets/_PROJECT/Sprites/Rewards/Stage1/stage1_level11_2.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        // One sticker is earned, so one coloured cell is expected and the rest must be grey.
        Learner(c.stage, c.level, {2}, c.sound);
        Open("StickerBookScene");
        auto* grid = Engine::GameObject::Find("StickerGrid");
        ASSERT_EQ(grid->children().size(), c.cells);
        std::size_t coloured = 0;
        std::string key;
        for (auto* cell : grid->children()) {
            const std::string k = cell->GetComponent<Engine::Ui::Image>()->spriteKey();
            // The folder tells the two kinds apart: coloured pictures lie under Rewards, the grey
            // one under StickerBook.
            if (k.find("/Rewards/") != std::string::npos) {
                ++coloured;
                key = k;
            } else {
                EXPECT_EQ(k, "Assets/_PROJECT/Sprites/StickerBook/sticker_greyed.png");
            }
        }
        EXPECT_EQ(coloured, 1u);
        // The count above makes this the sole coloured cell, so comparing the last key seen is
        // enough.
        EXPECT_EQ(key, c.earnedPicture);
    }
    // The spelling can depend on the sticker's number as well as on the sound: for "le" of level 7
    // sticker 1 is named with "ie", while sticker 2 in the table above keeps "le". The sound
    // "irer" becomes "ir".
    EXPECT_EQ(PopulateGrid::SpriteName(2, 7, "le", 1), "stage2_level7_ie_1");
    EXPECT_EQ(PopulateGrid::SpriteName(2, 13, "irer", 3), "stage2_level13_ir_3");
}

TEST_F(Rewards, TheGridKeepsItsProportionsAndScrollsWithinItsStickers) {
    auto& device = Player().runtime().device();
    // The screen size is set before the scene opens, since the grid's cells and gaps are sized
    // from it.
    device.screenWidth = 1600;
    device.screenHeight = 1200;
    Learner(4, 1);
    Open("StickerBookScene");
    auto& layout = *Engine::GameObject::Find("StickerGrid")->GetComponent<Engine::Ui::GridLayoutGroup>();
    EXPECT_EQ(layout.cellSize, Engine::Vector2(140, 140)) << "twice the scene's 70 x 70";
    EXPECT_EQ(layout.spacing, Engine::Vector2(16, 16));
    EXPECT_EQ(Engine::GameObject::Find("StickerScroll")->GetComponent<Engine::Ui::ScrollRect>()->scrollSensitivity, 1);

    auto& grid = Engine::GameObject::Find("StickerGrid")->transform();
    const float top = grid.localPosition().y;
    // The furthest the grid can move: its full height less the 900 of the view. The check after it
    // makes sure the first scroll of 150 does not reach the end.
    const float range = grid.sizeDelta.y - 900;  // how far the rows reach below the view
    ASSERT_GT(range, 150) << "69 stickers fill more than the view";
    input_.Scroll("StickerScroll", {0, -3});
    // Three units of the wheel move the grid by 150, that is 50 a unit at sensitivity 1.
    EXPECT_FLOAT_EQ(grid.localPosition().y, top + 150);
    input_.DragAt({800, 300}, {800, 340}, 4);
    // A drag moves the grid by as much as the pointer: 40 more after the 150 make 190.
    EXPECT_FLOAT_EQ(grid.localPosition().y, top + 190);
    input_.DragAt({800, 300}, {800, 700}, 4);
    // A further 400 would bring it to 590, so this drag runs into the lower limit.
    EXPECT_FLOAT_EQ(grid.localPosition().y, top + range) << "stops at the last row";
    input_.Scroll("StickerScroll", {0, 100});
    // A hundred units would be 5000, far past the start, so the grid stops at the upper limit.
    EXPECT_FLOAT_EQ(grid.localPosition().y, top);

    ASSERT_TRUE(input_.Click("HomeButton"));
    EXPECT_TRUE(RunUntilScene("Stage4LevelSelectScene", 1));
}

TEST_F(Rewards, ABookMissingDamagedOrNamingStickersWithoutPicturesShowsWhatItCanWithOneWarning) {
    // The user's own book is taken away in these cases, so the scene has to fall back on the
    // rewards file. No value for the file means that it is deleted.
    struct Case {
        const char* what;
        std::optional<std::string> file;  // the rewards file when the user holds no book
        std::size_t cells;
        const char* warning;
    } cases[] = {
        {"no book, no file", std::nullopt, 33, "The sticker book is drawn empty: there is no rewards file"},
        {"no book, a damaged file", std::string("{\"levels\":[{"), 33, "The sticker book is drawn empty: the rewards file"},
        {"a level the pictures do not have", std::string(R"({"levels":[{"level":1,"rewards":[true,false]},)"
                                                         R"({"level":2,"rewards":[false]},{"level":3,"rewards":[]},)"
                                                         R"({"level":4,"rewards":[]},{"level":5,"rewards":[]},)"
                                                         R"({"level":6,"rewards":[]},{"level":7,"rewards":[]},)"
                                                         R"({"level":8,"rewards":[]},{"level":9,"rewards":[]},)"
                                                         R"({"level":10,"rewards":[]},{"level":11,"rewards":[]},)"
                                                         R"({"level":12,"rewards":[true,true]}]})"),
         3, "2 stickers of the book have no picture and are left out (the first: stage1_level12_1)"},
    };
    // In the last case level 1 has two stickers, level 2 one and level 12 two. The two of level 12
    // have no picture, so 3 of the 5 become cells, and a single warning speaks for both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& user = Learner(1, 1);
        // Learner has just filled the book, so it is dropped here; with the book in place the file
        // would not be put to the test.
        user.Rewards.reset();
        if (c.file) QuendleTest::Spit(Data() / "ann" / "RewardsStage1.json", *c.file);
        else fs::remove(Data() / "ann" / "RewardsStage1.json");
        log_.Clear();
        Open("StickerBookScene");
        EXPECT_EQ(Engine::GameObject::Find("StickerGrid")->children().size(), c.cells);
        int warnings = 0;
        // An entry counts when it is a warning and holds the expected text; the same text at
        // another level would not.
        for (const auto& e : log_.Entries()) warnings += e.level == Engine::LogLevel::Warning && e.text.find(c.warning) != std::string::npos;
        EXPECT_EQ(warnings, 1) << log_.Dump();
    }
}

// ---- whole levels against the local back-end

class RewardsOnline : public HubTest::OnlineHub {
protected:
    // From the map: the level (its intro seen), then each game of the menu through the loading
    // screen to the level's end, where `pick` chooses the sticker ("" leaves by home).
    void PlayLevel(int level, const std::vector<std::pair<const char*, const char*>>& gamesAndPicks) {
        // With the intro marked as seen, the bubble leads straight to the game menu.
        Engine::Store::Preferences::Instance().SetInt(Format("ann.PlayedS1L{0}Intro", level), 1);
        ASSERT_TRUE(In().Click(Format("LevelBubble{0}", level)));
        ASSERT_TRUE(RunUntilScene("GameSelectStage1", 10));
        for (const auto& [game, pick] : gamesAndPicks) {
            // The menu needs its first frames before a click can reach its buttons.
            Player().RunFrames(2);
            ASSERT_TRUE(In().Click(game));
            ASSERT_TRUE(RunUntilScene("RewardScene", 10)) << game;
            Player().RunFrames(2);
            // The pick is the name of the button to click in the reward scene; leaving that scene
            // leads back to the menu for the next game.
            ASSERT_TRUE(In().Click(pick));
            ASSERT_TRUE(RunUntilScene("GameSelectStage1", 10)) << ActiveScene();
        }
        Player().RunFrames(2);
        // Returns to the map, where callers check the level's stars; the last three frames let the
        // map draw them.
        ASSERT_TRUE(In().Click("BackButton"));
        ASSERT_TRUE(RunUntilScene("Stage1LevelSelectScene", 10));
        Player().RunFrames(3);
    }
    std::vector<std::string> EarnedOnTheBackEnd(const Quendle::Backend::SeedAccount& account) {
        std::vector<std::string> names;
        for (const auto& s : backend_.Data().Stickers(IdOf(account))) names.push_back(s.name);
        // The order of arrival follows the order of the picks, so the names are sorted to compare
        // with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The stickers the sticker book draws in colour.
    std::vector<std::string> ColouredInTheBook() {
        std::vector<std::string> keys;
        // Keeps the order of the grid and does not sort, so the tests that use it also check the
        // order in which the stickers are drawn.
        for (auto* cell : Engine::GameObject::Find("StickerGrid")->children()) {
            const std::string key = cell->GetComponent<Engine::Ui::Image>()->spriteKey();
            if (key.find("/Rewards/") != std::string::npos) keys.push_back(Engine::Ui::SpriteName(key));
        }
        return keys;
    }
};

TEST_F(RewardsOnline, ALevelFinishedOnHerStageGivesStickersInHerBookAfterARestartAndTheLevelsStars) {
    SignInThrough(Accounts::Ann, "Stage1LevelSelectScene");
    // The stickers are picked in the order 1, 3, 2, so a name tied to the wrong button would show.
    PlayLevel(1, {{"WordBuilderButton", "Reward1"}, {"SoundsAndSymbolsButton", "Reward3"}, {"SoundManipulationButton", "Reward2"}});
    // The uploads run beside the scenes, so the back-end's list may be read only after all three
    // have arrived.
    ASSERT_TRUE(WaitForUploads("sticker", 3));
    EXPECT_EQ(EarnedOnTheBackEnd(Accounts::Ann), (std::vector<std::string>{"stage1_level1_1", "stage1_level1_2", "stage1_level1_3"}));
    EXPECT_EQ(Engine::GameObject::Find("LevelBubble1/Stars/Star3")->GetComponent<Engine::Ui::CanvasGroup>()->alpha, 1)
        << "three games of three stars";

    // After a restart the stars and the stickers can no longer come from the memory of the first
    // run.
    RestartProgram();
    SignInThrough(Accounts::Ann, "Stage1LevelSelectScene");
    EXPECT_EQ(Engine::GameObject::Find("LevelBubble1/Stars/Star3")->GetComponent<Engine::Ui::CanvasGroup>()->alpha, 1);
    ASSERT_TRUE(In().Click("StickerBookButton"));
    ASSERT_TRUE(RunUntilScene("StickerBookScene", 5));
    Player().RunFrames(2);
    EXPECT_EQ(ColouredInTheBook(), (std::vector<std::string>{"stage1_level1_1", "stage1_level1_2", "stage1_level1_3"}));
}

TEST_F(RewardsOnline, ATeacherOrAVisitorOfAnotherStageGetsTheNoRewardScreenAndNoSticker) {
    SignInThrough(Accounts::Tess, "StageSelectScene");
    ASSERT_TRUE(In().Click("Stage3Button"));
    ASSERT_TRUE(RunUntilScene("Stage3LevelSelectScene", 20));
    // The preference key begins with the account's user name, here the teacher's full login.
    Engine::Store::Preferences::Instance().SetInt("tess@school.test.PlayedS3L2Intro", 1);
    Player().RunFrames(2);
    ASSERT_TRUE(In().Click("LevelBubble2"));
    ASSERT_TRUE(RunUntilScene("GameSelectStage3", 10));
    Player().RunFrames(2);
    ASSERT_TRUE(In().Click("SoundsAndSymbolsButton"));
    ASSERT_TRUE(RunUntilScene("GameEndScreen", 10));
    Player().RunFrames(2);
    ASSERT_TRUE(In().Click("ReturnButton"));
    ASSERT_TRUE(RunUntilScene("GameSelectStage3", 10));
    // No sticker upload was answered on the whole way from the map through the game and back to
    // the menu.
    EXPECT_EQ(Answered("sticker"), 0u);

    // A learner who switched to another stage.
    RestartProgram();
    SignInThrough(Accounts::Ann, "Stage1LevelSelectScene");
    // Sets the stage she is visiting. Her own stage stays 1, as she signed in on it, and this
    // difference is what must send her to the no-reward screen.
    TheUser().Stage = 3;
    TheUser().UnlockedLevel = 20;
    TheUser().CurrentLevel = 2;
    // The menu is loaded directly, so neither the map nor the level's intro plays a part here.
    ASSERT_NE(Player().LoadScene("GameSelectStage3"), nullptr);
    Player().RunFrames(2);
    ASSERT_TRUE(In().Click("WordBuilderButton"));
    ASSERT_TRUE(RunUntilScene("GameEndScreen", 10));
    EXPECT_EQ(Answered("sticker"), 0u);
    // Nothing may be recorded on the device either, or a later run could show a sticker she did
    // not earn.
    EXPECT_FALSE(fs::exists(Data() / "ann" / "stage3" / "StickerData.dat"));
}

TEST_F(RewardsOnline, WithTheBackEndDownTheStickerAndTheLevelScoreWaitAndAreSentOnceAtTheNextSignIn) {
    SignInThrough(Accounts::Ann, "Stage1LevelSelectScene");
    // Stopped after the sign-in, which needs the back-end; the whole level is then played without
    // it.
    backend_.Stop();
    PlayLevel(2, {{"WordBuilderButton", "Reward2"}, {"SoundsAndSymbolsButton", "Reward1"}, {"SoundManipulationButton", "Reward3"}});
    // Gives the last uploads time to fail and reach the queue before it is read.
    Player().RunFor(1);
    auto queue = Files().LoadQueue();
    ASSERT_TRUE(queue);
    auto count = [&](RequestTypes type) {
        return std::count_if(queue->begin(), queue->end(), [&](const ApiRequest& r) { return r.type == type; });
    };
    // Three games were finished, and each leaves one sticker and one level score: three entries of
    // either type.
    EXPECT_EQ(count(RequestTypes::SET_STICKERS), 3);
    EXPECT_EQ(count(RequestTypes::SET_LEVEL_SCORES), 3);
    EXPECT_EQ(Engine::GameObject::Find("LevelBubble2/Stars/Star3")->GetComponent<Engine::Ui::CanvasGroup>()->alpha, 1)
        << "kept on the device";

    // The program restarts while the back-end is still down, so the entries have to survive in the
    // file. The back-end is up again before the sign-in that sends them.
    RestartProgram();
    backend_.Start();
    // The counts below must cover the replay and not the first run.
    backend_.ClearReceived();
    SignInThrough(Accounts::Ann, "Stage1LevelSelectScene");
    ASSERT_TRUE(WaitForUploads("sticker", 3));
    ASSERT_TRUE(WaitForUploads("score", 3));
    // The waits above end as soon as three have arrived. Two more seconds give a second sending
    // time to show up, so the exact counts mean something.
    Player().RunFor(2);
    EXPECT_EQ(Answered("sticker"), 3u) << "each sent once";
    EXPECT_EQ(Answered("score"), 3u);
    EXPECT_EQ(EarnedOnTheBackEnd(Accounts::Ann), (std::vector<std::string>{"stage1_level2_1", "stage1_level2_2", "stage1_level2_3"}));
    auto left = Files().LoadQueue();
    // Both a queue that gives no value and an empty one count as nothing left to send.
    EXPECT_TRUE(!left || left->empty());
    ASSERT_TRUE(In().Click("StickerBookButton"));
    ASSERT_TRUE(RunUntilScene("StickerBookScene", 5));
    Player().RunFrames(2);
    EXPECT_EQ(ColouredInTheBook(), (std::vector<std::string>{"stage1_level2_1", "stage1_level2_2", "stage1_level2_3"}));
}

}  // namespace
