// From a level's game menu to a game and back, on the headless player with a scripted
// back-end: the stars of the stored scores, each game reached through the loading screen once,
// the stage-2 sound picker, the loading screen on its own, the reader books, the sign-out
// screen, and what bad menu documents and unknown games do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "_PROJECT/GameLaunch.h"
#include "_PROJECT/GameLinks.h"
#include "_PROJECT/GameSelect.h"
#include "_PROJECT/OptionsMenu.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/ReaderBooks.h"
#include "_PROJECT/SoundSelect.h"
#include "_PROJECT/tests/SceneFixture.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/media/WebView.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/Http.h"
#include "engine/store/SecretStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Raycast.h"
#include "engine/ui/Slider.h"
#include "framework/utilities/Utilities.h"

using namespace Quendle::Container;
using Engine::Format;
namespace fs = std::filesystem;

namespace {

// The base URL override and the scripted health-check address are both built from this string, so
// a request and its scripted answer stay in step.
constexpr const char* kBase = "http://127.0.0.1:9";

// Fixture that opens the hub's scenes on the headless player with a fake transport behind the
// default HTTP client. Learner() fills the one shared user and the score tables, Open() then loads
// a scene that reads them, and the static helpers look at the resulting objects. Data must be in
// place before Open(), because a scene that is already showing is not told of later changes; the
// tests open it again instead.
class Menus : public HubTest::SceneHub {
protected:
    // The transport, network settings, web policy, reader books and game links are process-wide,
    // so they are brought to a known state here whatever an earlier test did to them.
    Menus() {
        Engine::Http::SetDefault(http_);
        Network::Settings().overrideBaseUrl = kBase;
        Engine::Media::SetWebPolicy({});
        ReaderBooks::Reset();
        GameLinks::Reset();
    }
    // The player is closed first, so its scenes end while the fake transport and the overridden
    // settings are still in force. Resetting before that could let a closing scene reach the
    // default transport.
    ~Menus() override {
        ClosePlayer();
        Engine::Http::ResetDefault();
        Network::ResetSettings();
        Engine::Media::SetWebPolicy({});
        ReaderBooks::Reset();
        GameLinks::Reset();
    }
    // Clearing the script comes first in both cases: Online(false) leaves no scripted answer, and
    // repeated Online(true) calls do not pile up answers. Being online means here that the health
    // check answers 200.
    void Online(bool up) {
        http_->ClearScript();
        if (up) http_->Script(std::string(kBase) + "/api/learner/healthcheck", Engine::Http::FakeReply::Answer(200, "OK"));
    }
    // A signed-in learner playing a level; her own stage is `active`.
    User& Learner(int stage, int active, int level, std::string sound = "") {
        // The stage in the sign-in answer is her own stage, while the stage being played is
        // written to the user afterwards. Keeping them apart lets a test send a stage-1 learner to
        // a stage-3 menu, as Learner(3, 1, 2) does.
        JsonObjects::UserData answer;
        answer.data.learner.username = "ann";
        answer.data.learner.stage = active;
        answer.data.learner.level = 5;
        TheUser().newUser(answer, "Learner");
        auto& user = TheUser();
        user.Stage = stage;
        user.CurrentLevel = level;
        user.ChosenSound = std::move(sound);
        user.GameScoreData = std::make_shared<JsonObjects::GameScoreData>();
        // Level n lies at index n - 1, so a test that plays level 5 writes its scores to
        // levels[4].
        for (int l = 1; l <= 23; ++l) user.GameScoreData->levels.push_back({l});
        user.Stage2GameScoreData = std::make_shared<JsonObjects::Stage2GameScore>();
        // The sound lists must be filled before the loop below, which makes one score row per
        // listed sound.
        Settings().SetAllSounds();
        for (int l = 1; l <= 14; ++l) {
            Stage2Level row{l, {}};
            // Rows keep the order of the level's sound list. Level 2 lists "oo" and then "ai", so
            // the scores of "ai" are at levels[1].sounds[1].
            for (const auto& s : Settings().allSounds[Format("level{0}", l)]) row.sounds.push_back({s});
            user.Stage2GameScoreData->levels.push_back(row);
        }
        // The remembered name is the prefix of the preference keys the tests check, such as
        // "ann.PlayedS1L5WB".
        Engine::Store::Preferences::Instance().SetString("CurrentUsername", "ann");
        return user;
    }
    // A failed ASSERT leaves this helper but not the test that called it. The three frames let a
    // scene finish its delayed setup; tests that must look or step in earlier call LoadScene
    // themselves.
    void Open(const std::string& scene) {
        ASSERT_NE(Player().LoadScene(scene), nullptr);
        Player().RunFrames(3);
    }
    // Returns -1 when the object or its canvas group is missing, which keeps a missing mark
    // distinct from one faded to 0.
    static float Alpha(const std::string& path) {
        auto* object = Engine::GameObject::Find(path);
        auto* group = object ? object->GetComponent<Engine::Ui::CanvasGroup>() : nullptr;
        return group ? group->alpha : -1;
    }
    // How many of a game's four marks show: 0..3 stars, 4 for three stars and the diamond.
    static int Shown(const std::string& prefix) {
        // Counts marks whose alpha is exactly 1, so a missing or half-faded mark counts as not
        // shown. A score of 2 gives Star1 and Star2 at 1 and the result 2. The count does not tell
        // which marks they are.
        int shown = 0;
        for (const char* mark : {"Star1", "Star2", "Star3", "Diamond"}) shown += Alpha(prefix + mark) == 1 ? 1 : 0;
        return shown;
    }
    // Looks among the roots that survive scene changes, where a loader left over from an earlier
    // menu would still be found by its name.
    static int PersistingLoaders() {
        int count = 0;
        for (auto* root : TarnwickCore::Utilities::DontDestroyOnLoadObjects::GetDontDestroyOnLoadObjects())
            count += root->name() == LoadingGameProgress::kObjectName ? 1 : 0;
        return count;
    }
    // On from the end of a level: a sticker not earned yet, else home (or the no-reward screen's button).
    void LeaveTheLevelsEnd() {
        // The buttons are read only after two frames, so that the screen has had time to set which
        // rewards can be pressed.
        Player().RunFrames(2);
        if (ActiveScene() == "GameEndScreen") {
            ASSERT_TRUE(input_.Click("ReturnButton"));
            return;
        }
        // The first reward that can be pressed is taken and the helper returns, since one press
        // already leaves the screen. Each reward object found must carry a Button.
        for (const char* reward : {"Reward1", "Reward2", "Reward3"})
            if (auto* o = Engine::GameObject::Find(reward); o && o->GetComponent<Engine::Ui::Button>()->interactable) {
                ASSERT_TRUE(input_.Click(reward));
                return;
            }
        // Reached when no reward can be pressed, as when the stickers of the level are already
        // earned.
        ASSERT_TRUE(input_.Click("HomeButton"));
    }
    // An empty result means that no dialog is showing, so a test can poll this until a message
    // appears.
    std::string ErrorMessage() { return input_.IsShown("ErrorDialog") ? input_.Text("ErrorDialog/Message") : std::string(); }

    // Created before the constructor body runs, which hands it to the HTTP layer. The fixture
    // keeps its own share so that Online() can change the script during a test.
    std::shared_ptr<Engine::Http::FakeTransport> http_ = std::make_shared<Engine::Http::FakeTransport>();
};

// ---- the game menu

TEST_F(Menus, EachGameShowsTheStarsOfItsStoredScore) {
    auto& user = Learner(1, 1, 5);
    // The first five values belong to wb, ss, swap, MegaWords and MegaSentences in that order. The
    // -1 shows no marks, just like 0, and the sixth value, 4, must not appear on the handwriting
    // button.
    user.GameScoreData->levels[4].scores = {3, 4, 0, 2, -1, 4};
    Open("GameSelectStage1");
    EXPECT_EQ(Shown("wb"), 3);
    EXPECT_EQ(Shown("ss"), 4);
    EXPECT_EQ(Shown("swap"), 0);
    EXPECT_EQ(Shown("MegaWords"), 2);
    EXPECT_EQ(Shown("MegaSentences"), 0);
    EXPECT_EQ(Shown("hw"), 0) << "Handwriting keeps its own stars, none stored yet";
    // These lines tell that a mark's object was found, not that it is visible: the diamond is
    // reported too, although wb shows three marks.
    EXPECT_TRUE(log_.Contains("wbStar1 successfully assigned"));
    EXPECT_TRUE(log_.Contains("wbDiamond successfully assigned"));
    EXPECT_EQ(Engine::GameObject::Find("TitleImage")->GetComponent<Engine::Ui::Image>()->spriteName(), "pick_text_pickagame_stage1");

    // The key carries user, stage and level. The menu is opened again because it reads the stars
    // while it is being set up.
    Engine::Store::Preferences::Instance().SetInt("ann.StarsS1L5HW", 4);
    Open("GameSelectStage1");
    EXPECT_EQ(Shown("hw"), 4);

    // Stage 2: the chosen sound's row, Mega Match on the display the stage-2 menu shows.
    Learner(2, 2, 2, "ai");
    // Learner() refilled the same user object, so the reference from the start of the test now
    // reaches the new tables. The row of the other sound holds different numbers on purpose:
    // reading it by mistake would show 4 for wb and 1 for MegaSentences.
    user.Stage2GameScoreData->levels[1].sounds[1].scores = {1, 2, 3, 4, 4, 4};
    user.Stage2GameScoreData->levels[1].sounds[0].scores = {4, 4, 4, 1, 1, 1};
    Open("GameSelectStage2");
    EXPECT_EQ(Shown("wb"), 1);
    EXPECT_EQ(Shown("ss"), 2);
    EXPECT_EQ(Shown("swap"), 3);
    EXPECT_EQ(Shown("MegaSentences"), 4);
    EXPECT_TRUE(input_.IsShown("MegaMatchWordsButton/MegaSentencesDiamond"));

    // Another stage than her own, or a table without the level: no stars, no crash.
    Learner(3, 1, 2);
    // Full scores are stored for level 2, so the zeros below come from the stage differing from
    // her own and not from an empty table.
    user.GameScoreData->levels[1].scores = {4, 4, 4, 4, 4, 4};
    Open("GameSelectStage3");
    EXPECT_EQ(Shown("wb") + Shown("ss") + Shown("MegaWords"), 0);
    Learner(4, 4, 2);
    // Learner() has just built the table again, so it is dropped after that call and before the
    // menu opens.
    user.GameScoreData.reset();
    Open("GameSelectStage4");
    EXPECT_EQ(Shown("ss"), 0);
    EXPECT_TRUE(log_.ContainsSubstring("No game scores for stage 4, level 2"));
}

// On stage 1 the second activity starts at level 5, with level 4 as the last one without it. Stage
// 2 does not have it even at level 5, and stages 3 and 4 have it from level 1 on.
TEST_F(Menus, TheSecondMegaMatchActivityShowsFromStage1Level5AndOnStages3And4) {
    struct Case {
        int stage, level;
        bool shown;
    } cases[] = {{1, 1, false}, {1, 4, false}, {1, 5, true}, {2, 5, false}, {3, 1, true}, {4, 23, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Format("stage {0}, level {1}", c.stage, c.level));
        Learner(c.stage, c.stage, c.level, c.stage == 2 ? "ar" : "");
        Open(Scenes::GameSelect(c.stage));
        EXPECT_EQ(Engine::GameObject::Find("MegaMatchSentencesButton") != nullptr, c.shown);
        EXPECT_TRUE(input_.IsShown("MegaMatchWordsButton"));
        // Handwriting is offered on stage 1 alone, whatever the level.
        EXPECT_EQ(input_.IsShown("HandWritingButton"), c.stage == 1);
    }
}

// Plays six launches in a row from stage 1, level 5, where both Mega Match buttons are present.
// Each round goes from the menu through the loading screen and the game to the level's end and
// back, so a loader or flag left by one round would disturb the next.
TEST_F(Menus, EachGameIsReachedThroughTheLoadingScreenOnceAndTheLevelComesBackToTheMenu) {
    struct Case {
        const char* button;
        const char* scene;     // the game's scene name
        // Both Mega Match buttons lead to the same scene, MMMainScene. The preference, 1 or 2, is
        // what tells the game which activity to run.
        int activity;          // "MegaMatchActivity" afterwards, 0: not set
        const char* playedKey;
        const char* next;
    } cases[] = {
        {"WordBuilderButton", "Stage1_scene", 0, "ann.PlayedS1L5WB", "RewardScene"},
        {"SoundsAndSymbolsButton", "SnSMainScene", 0, "ann.PlayedS1L5SnS", "RewardScene"},
        {"SoundManipulationButton", "SMMainScene", 0, "ann.PlayedS1L5SM", "RewardScene"},
        {"MegaMatchWordsButton", "MMMainScene", 1, "ann.PlayedS1L5MM_1", "RewardScene"},
        {"MegaMatchSentencesButton", "MMMainScene", 2, "ann.PlayedS1L5MM_2", "RewardScene"},
        {"HandWritingButton", "MainScene", 0, "ann.PlayedS1L5HW", "RewardScene"},
    };
    std::vector<std::string> written;
    // Two of the games are given their stage and level through a writer. Each call is noted, and
    // the final check on the list shows that every writer ran once, for its own game only.
    for (const char* game : {"SoundsAndSymbols", "SoundManipulation"})
        GameLinks::SetStageLevelWriter(game, [&written, game](int s, int l) { written.push_back(Format("{0} {1} {2}", game, s, l)); });
    Learner(1, 1, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto& prefs = Engine::Store::Preferences::Instance();
        // Without this the value 2 from the sentences round would still be there in the
        // handwriting round, which expects 0.
        prefs.DeleteKey("MegaMatchActivity");
        Open("GameSelectStage1");
        // Drops the count of the scenes opened so far, so the numbers below cover this launch
        // alone.
        ClearOpenings();
        // A child may tap twice. The second tap must not start a second launch, which would show
        // as two openings of the loading or game scene.
        DoubleTap(c.button);
        Player().RunFrame();
        EXPECT_EQ(ActiveScene(), "LoadingAssetScene");
        // The loader outlives the menu scene, because it carries the name of the chosen game's
        // scene into the loading screen.
        EXPECT_EQ(PersistingLoaders(), 1);
        // The limit of 8 seconds leaves room for the loading screen, which takes about 5 on its
        // own.
        ASSERT_TRUE(RunUntilScene(c.next, 8));
        EXPECT_EQ(Openings("LoadingAssetScene"), 1);
        EXPECT_EQ(Openings(c.scene), 1);
        EXPECT_EQ(PersistingLoaders(), 0) << "the loader goes once the game's scene loads";
        EXPECT_EQ(prefs.GetInt("MegaMatchActivity"), c.activity);
        EXPECT_EQ(prefs.GetInt(c.playedKey), 1);
        LeaveTheLevelsEnd();
        // The round must end on the menu with its setup done before the next one begins.
        ASSERT_TRUE(RunUntilScene("GameSelectStage1", 2));
        Player().RunFrames(2);
    }
    EXPECT_THAT(written, ::testing::ElementsAre("SoundsAndSymbols 1 5", "SoundManipulation 1 5"));
    // The stand-ins end with three stars: the menu shows them on coming back.
    EXPECT_EQ(Shown("wb"), 3);
    EXPECT_EQ(Shown("MegaSentences"), 3);
    // Handwriting comes back with four marks where the other games show three.
    EXPECT_EQ(Shown("hw"), 4);

    // A teacher, or a visitor of another stage, ends the first three games without a reward.
    auto& visitor = Learner(3, 1, 2);
    (void)visitor;
    // Her own stage is 1 while she plays stage 3. Sounds and Symbols therefore ends on the plain
    // end screen, while Mega Match still leads to the rewards.
    Open("GameSelectStage3");
    ASSERT_TRUE(input_.Click("SoundsAndSymbolsButton"));
    EXPECT_TRUE(RunUntilScene("GameEndScreen", 8));
    Open("GameSelectStage3");
    ASSERT_TRUE(input_.Click("MegaMatchWordsButton"));
    EXPECT_TRUE(RunUntilScene("RewardScene", 8));
}

TEST_F(Menus, VisitingTheMenuTwiceLeavesOneLoaderAndAGameNameOutsideTheTableReturnsToTheMenu) {
    Learner(1, 1, 1);
    Open("GameSelectStage1");
    // The loader survives scene changes, so a menu that simply made a new one at each visit would
    // leave two here and three after the next opening.
    Open("GameSelectStage1");
    EXPECT_EQ(PersistingLoaders(), 1);
    Open("GameSelectStage1");
    EXPECT_EQ(PersistingLoaders(), 1);

    // No button carries an unknown game name, so the launcher is called directly. The loading
    // screen then has no scene to open, reports it and goes back to the menu.
    auto* launcher = Engine::FindObjectOfType<RunGame>();
    launcher->StartGame("Chess", 1, 1);
    ASSERT_TRUE(RunUntilScene("LoadingAssetScene", 1));
    ASSERT_TRUE(RunUntilScene("GameSelectStage1", 8)) << "never a dead loading screen";
    EXPECT_TRUE(log_.Contains(Engine::LogLevel::Error, "The game could not be started: no game scene was named"));
    EXPECT_EQ(PersistingLoaders(), 1) << "only the new menu's own loader";

    // A game whose scene the program does not have.
    auto& loader = *Engine::GameObject::Find(LoadingGameProgress::kObjectName)->GetComponent<LoadingGameProgress>();
    // The loader is filled by hand in place of a launch. This time a scene is named, but none is
    // registered under that name, and the error line repeats it.
    loader.SetSceneName("Assets/Submodules/QDL_XX/Scenes/Nowhere");
    loader.SetInitialized(true);
    Open("LoadingAssetScene");
    ASSERT_TRUE(RunUntilScene("GameSelectStage1", 8));
    EXPECT_TRUE(log_.Contains(Engine::LogLevel::Error, "The game could not be started: no game scene Assets/Submodules/QDL_XX/Scenes/Nowhere"));
}

// On stage 2 the back button leads to the sound picker, because a sound is chosen between the
// level map and the game menu. The other stages go straight to their maps.
TEST_F(Menus, TheBackAndReplayButtonsLeadToTheLevelOrItsIntro) {
    struct Case {
        int stage;
        const char* back;
    } cases[] = {{1, "Stage1LevelSelectScene"}, {2, "SoundSelectScene"}, {3, "Stage3LevelSelectScene"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        Learner(c.stage, c.stage, 2, "ai");
        Open(Scenes::GameSelect(c.stage));
        ASSERT_TRUE(input_.Click("BackButton"));
        EXPECT_TRUE(RunUntilScene(c.back, 1));
    }
    Learner(1, 1, 2);
    // With no scripted health check the replay button must stop at the dialog instead of opening
    // the cutscene.
    Online(false);
    Open("GameSelectStage1");
    ASSERT_TRUE(input_.Click("ReplayButton"));
    // The outcome of the check arrives over several frames, so the dialog is waited for rather
    // than expected at once.
    ASSERT_TRUE(Player().RunUntil([&] { return input_.IsShown("ErrorDialog"); }, 2));
    EXPECT_EQ(input_.Text("ErrorDialog/Title"), "Oops...");
    EXPECT_EQ(ErrorMessage(), "Internet connection required to play level cutscene videos.");
    ASSERT_TRUE(input_.Click("ErrorDialog/DismissButton"));
    // The menu is not opened again: the same button has to work once the connection is back and
    // the dialog is dismissed.
    Online(true);
    ASSERT_TRUE(input_.Click("ReplayButton"));
    ASSERT_TRUE(RunUntilScene("IntroCutScene", 2));
    EXPECT_FALSE(Engine::Store::Preferences::Instance().HasKey("ann.PlayedS1L2Intro")) << "a replay sets no flag";
}

TEST_F(Menus, AMenuWithoutItsLayoutDocumentShowsTheErrorDialogAndCanBeLeft) {
    Learner(1, 1, 1);
    for (const char* text : {"", "{\"stages\": [", "[1, 2]"}) {
        SCOPED_TRACE(text);
        // Open() would run frames with the proper document. Loading the scene alone leaves a
        // moment to swap the document before the menu uses it.
        ASSERT_NE(Player().LoadScene("GameSelectStage1"), nullptr);
        auto* menu = Engine::FindObjectOfType<GameSelect>();
        // The empty text stands for no document at all. The other two are JSON that breaks off and
        // valid JSON with an array where an object is needed.
        menu->jsonMapLayout = *text ? std::make_shared<Engine::Assets::TextAsset>(Engine::Assets::TextAsset{"layout", text}) : nullptr;
        Player().RunFrames(2);
        EXPECT_EQ(ErrorMessage(), "This game menu could not be loaded. Please go back and try again.");
        ASSERT_TRUE(input_.Click("ErrorDialog/DismissButton"));
        // The dialog must not be a dead end: after it is dismissed, the back button still works
        // although the menu has no layout.
        ASSERT_TRUE(input_.Click("BackButton"));
        EXPECT_TRUE(RunUntilScene("Stage1LevelSelectScene", 1));
    }
}

// ---- reader books

TEST_F(Menus, TheReaderBookOfTheLevelOpensInAFullScreenWebView) {
    // The allowed hosts come from the reader books themselves, so this also shows that the default
    // pages pass the policy in force.
    Engine::Media::SetWebPolicy({.httpsOnly = true, .allowedHosts = ReaderBooks::Instance().Hosts()});
    struct Case {
        int stage, level;
        const char* sound;
        std::string url;
    } cases[] = {
        {2, 14, "allaw", "https://readers.quendle.example/Readers/Grade1/L14+AL_AW/Grade+1+Level+14+AW+AL.html"},
        {2, 2, "ai", "https://readers.quendle.example/Readers/Grade1/L2+AI/Grade+1+Level+2+ai.html"},
        {2, 12, "oioy", "https://readers.quendle.example/Readers/Grade1/L12+OI_OY/Grade+1+Level+12+OI+OY.html"},
        {3, 7, "", "https://www.quendle.example/wp-content/uploads/reader/Grade%201%20Level%205%20OR/index.html"},
        {1, 11, "", "https://www.quendle.example/wp-content/uploads/reader/Grade%201%20Level%205%20OR/index.html"},
    };
    // The sound picks the book on stage 2, and joined sounds are split in the address: "oioy"
    // gives OI_OY in the folder and OI+OY in the page name. Stage 3 level 7 and stage 1 level 11
    // expect one and the same page.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // New media for each round, so that the view counted and read below is the one this round
        // opened.
        auto& media = Engine::Media::UseHeadless();
        Learner(c.stage, c.stage, c.level, c.sound);
        Open(Scenes::GameSelect(c.stage));
        // Opening the menu also writes to the log. Clearing it here ties the lines below to the
        // press.
        log_.Clear();
        ASSERT_TRUE(input_.Click("ReaderButton"));
        Player().RunFrames(2);
        EXPECT_TRUE(log_.Contains("URL: " + c.url));
        EXPECT_TRUE(log_.Contains("Attempting to load URL on Android or HarmonyOS: " + c.url));
        ASSERT_EQ(media.webViews().size(), 1u);
        const auto& view = media.webViews()[0];
        // Comparing the whole list shows that the page was requested once and nothing else was
        // loaded.
        EXPECT_EQ(view.loads, std::vector<std::string>{c.url});
        EXPECT_TRUE(view.shown);
        EXPECT_FALSE(view.fade);
        EXPECT_FLOAT_EQ(view.showSeconds, 0.4f);
        EXPECT_FLOAT_EQ(view.frame.width, 1920);
        EXPECT_FLOAT_EQ(view.frame.height, 1080);
        EXPECT_TRUE(log_.Contains("WebView loaded successfully: " + c.url));
        // Loading the same scene again ends the old one, and the view has to close with it or it
        // would lie over the new menu.
        Open(Scenes::GameSelect(c.stage));
        EXPECT_TRUE(media.webViews()[0].closed) << "the view goes with its scene";
    }
    EXPECT_EQ(ReaderBooks::Instance().Table()[1].size(), 14u);
}

// A failure of the web view itself, on creation or on load, sends the page to the external
// browser. A page answering 404, or one the policy refuses, is only reported, since the browser
// must not become a way past the policy.
TEST_F(Menus, AReaderBookThatCannotBeShownIsOnlyReportedOrGoesToTheBrowser) {
    const std::string page = "https://readers.quendle.example/Readers/Grade1/L1+SH/Grade+1+Level+1+SH.html";
    using Script = Engine::Media::HeadlessMedia::PageScript;
    struct Case {
        const char* what;
        Script script;
        std::string storeBase;
        const char* error;  // the error line expected
        bool browser;       // the page went to the external browser
    } cases[] = {
        {"a page that is not found", {.status = 404}, "", "WebView failed to load, status code: 404", false},
        {"no web view", {.failure = Script::Failure::OnCreate, .error = "no web engine"}, "", "WebView failed: no web engine", true},
        {"the load fails", {.failure = Script::Failure::OnLoad, .error = "no network"}, "", "WebView failed: no network", true},
        {"a plain http store", {}, "http://readers.quendle.example/", "WebView failed: Only https pages may be opened.", false},
        {"another host", {}, "https://elsewhere.example/", "WebView failed: The host elsewhere.example is not one of the configured hosts.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& media = Engine::Media::UseHeadless();
        // The last rounds change the store's address. The reset puts the default back before the
        // hosts are read for the policy.
        ReaderBooks::Reset();
        Engine::Media::SetWebPolicy({.httpsOnly = true, .allowedHosts = ReaderBooks::Instance().Hosts()});
        // The order matters: the policy has already taken the default hosts, so the new address is
        // not among them. Setting it earlier could make elsewhere.example an allowed host.
        if (!c.storeBase.empty()) ReaderBooks::Instance().SetBases(c.storeBase, ReaderBooks::kDefaultProductSiteBase);
        // The script is set as the default and for the exact page, so the failure also strikes if
        // the address asked for differs.
        media.defaultPage = c.script;
        media.SetPage(page, c.script);
        Learner(2, 2, 1, "sh");
        Open("GameSelectStage2");
        log_.Clear();
        ASSERT_TRUE(input_.Click("ReaderButton"));
        Player().RunFrames(3);
        EXPECT_TRUE(log_.Contains(Engine::LogLevel::Error, c.error)) << log_.Dump();
        EXPECT_EQ(media.externalBrowserUrls().size(), c.browser ? 1u : 0u);
        // Whatever went wrong, the child is still on the game menu.
        EXPECT_EQ(ActiveScene(), "GameSelectStage2");
    }
}

// ---- the sound picker

TEST_F(Menus, TheSoundPickerShowsOneButtonPerSoundInItsLayout) {
    struct Case {
        int level;
        const char* layout;
        std::vector<std::string> pictures;
    } cases[] = {
        {1, "GridLayout", {"sh", "ch", "th", "ng"}},
        {2, "TwoRow", {"oo", "ai"}},
        {4, "ThreeRow", {"ai_long", "ay_long", "a_e_long"}},
        {10, "ThreeRow", {"o_e_long", "oa_long", "ow_long"}},
        {3, "TwoRow", {"ou_extra", "ow_extra"}},
        {14, "OneRow", {"al_extra"}},
    };
    // The number of sounds decides the layout: one gives OneRow, two TwoRow, three ThreeRow and
    // four GridLayout.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Learner(2, 2, c.level);
        // A single frame is run instead of the three of Open(), because the state before the
        // pictures arrive is checked first.
        ASSERT_NE(Player().LoadScene("SoundSelectScene"), nullptr);
        Player().RunFrame();
        EXPECT_TRUE(input_.IsShown(c.layout));
        EXPECT_EQ(Engine::GameObject::Find(std::string(c.layout) + "Button1")->GetComponent<Engine::Ui::Image>()->spriteName(), "")
            << "the pictures wait for the atlas";
        Player().RunFrames(2);
        for (std::size_t i = 0; i < c.pictures.size(); ++i) {
            // Buttons are numbered from 1 and the list from 0, so "ng", at index 3 of level 1, is
            // on GridLayoutButton4.
            auto* button = Engine::GameObject::Find(Format("{0}Button{1}", c.layout, static_cast<int>(i) + 1));
            EXPECT_EQ(button->GetComponent<Engine::Ui::Image>()->spriteName(), "sound_button_selection_" + c.pictures[i]);
        }
        for (const char* other : {"OneRow", "TwoRow", "ThreeRow", "GridLayout"}) {
            if (std::string(other) != c.layout) {
                EXPECT_FALSE(input_.IsShown(other)) << other;
            }
        }
        // The picker also stores the number of sounds in the shared settings.
        EXPECT_EQ(Settings().numberOfSoundsInLevel, static_cast<int>(c.pictures.size()));
    }
    // The code depends on the level as well as the sound: "ai" stays plain at level 2 but has the
    // ending _long at level 4. A joined sound such as "irer" uses its first spelling, and an
    // unknown sound gives no code.
    EXPECT_EQ(SoundSelect::PictureCode("ai", 2), "ai");
    EXPECT_EQ(SoundSelect::PictureCode("y", 9), "y_long");
    EXPECT_EQ(SoundSelect::PictureCode("irer", 13), "ir_extra");
    EXPECT_EQ(SoundSelect::PictureCode("zz", 1), std::nullopt);
}

TEST_F(Menus, PickingASoundChoosesItOnceAndOpensTheMenu) {
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        Learner(2, 2, 1);
        Open("SoundSelectScene");
        // Together with the double tap this shows that a second tap neither opens the menu again
        // nor changes the choice.
        ClearOpenings();
        DoubleTap(Format("GridLayoutButton{0}", index + 1));
        ASSERT_TRUE(RunUntilScene("GameSelectStage2", 1));
        Player().RunFrames(2);
        // Button n must choose entry n - 1 of the level's list, the same order in which the
        // pictures were laid out.
        EXPECT_EQ(TheUser().ChosenSound, Settings().allSounds["level1"][static_cast<std::size_t>(index)]);
        EXPECT_EQ(Openings("GameSelectStage2"), 1);
    }
    Learner(2, 2, 14);
    Open("SoundSelectScene");
    ASSERT_TRUE(input_.Click("OneRowButton1"));
    ASSERT_TRUE(RunUntilScene("GameSelectStage2", 1));
    // The value kept is the joined sound from the list, not the picture code, which is al_extra
    // for this button.
    EXPECT_EQ(TheUser().ChosenSound, "allaw");

    Open("SoundSelectScene");
    ASSERT_TRUE(input_.Click("BackButton"));
    EXPECT_TRUE(RunUntilScene("Stage2LevelSelectScene", 1));
    // The picker's replay button follows the same connection rule as the one on the game menu.
    Online(false);
    Open("SoundSelectScene");
    ASSERT_TRUE(input_.Click("ReplayButton"));
    ASSERT_TRUE(Player().RunUntil([&] { return !ErrorMessage().empty(); }, 2));
    EXPECT_EQ(ErrorMessage(), "Internet connection required to play level cutscene videos.");
}

TEST_F(Menus, ASoundMapThatCannotBeUsedShowsTheErrorDialogAndThePickerCanBeLeft) {
    struct Case {
        const char* what;
        std::optional<std::string> document;  // none: no document
        int level;
    } cases[] = {
        {"no document", std::nullopt, 1},
        {"not JSON", std::string("{levels"), 1},
        {"no such level", std::string(R"({"levels":[{"level":1,"sounds":["sh"]}]})"), 2},
        {"no sounds", std::string(R"({"levels":[{"level":1,"sounds":[]}]})"), 1},
        {"five sounds", std::string(R"({"levels":[{"level":1,"sounds":["sh","ch","th","ng","ck"]}]})"), 1},
    };
    // Five sounds are refused as well, since the largest layout has room for four. The case
    // without the level holds a valid map for level 1 but plays level 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Learner(2, 2, c.level);
        // As with the game menu, the document is replaced before a frame runs, so the picker never
        // sees its proper map.
        ASSERT_NE(Player().LoadScene("SoundSelectScene"), nullptr);
        auto* picker = Engine::FindObjectOfType<SoundSelect>();
        picker->JsonFile = c.document ? std::make_shared<Engine::Assets::TextAsset>(Engine::Assets::TextAsset{"map", *c.document}) : nullptr;
        Player().RunFrames(2);
        EXPECT_EQ(ErrorMessage(), "The sounds of this level could not be loaded. Please go back and try again.");
        // No layout may show, or the child could press a button that has no sound behind it.
        for (const char* layout : {"OneRow", "TwoRow", "ThreeRow", "GridLayout"}) EXPECT_FALSE(input_.IsShown(layout));
        ASSERT_TRUE(input_.Click("ErrorDialog/DismissButton"));
        ASSERT_TRUE(input_.Click("BackButton"));
        EXPECT_TRUE(RunUntilScene("Stage2LevelSelectScene", 1));
    }
}

// ---- the loading screen

TEST_F(Menus, TheLoadingBarFillsInTenStepsAndItsMaskNarrowsInTwentyThreeSteps) {
    Learner(1, 1, 1);
    Open("GameSelectStage1");
    // Started through the launcher, which skips the menu's button; the loading screen then runs as
    // it does for a real choice.
    Engine::FindObjectOfType<RunGame>()->StartGame("WordBuilder", 1, 1);
    ASSERT_TRUE(RunUntilScene("LoadingAssetScene", 1));
    auto* bar = Engine::GameObject::Find("ProgressBar")->GetComponent<Engine::Ui::Slider>();
    float last = 0;
    const double start = Player().runtime().unscaledTime();
    // The time limit makes a loading screen that never ends fail the checks below instead of
    // hanging the test.
    while (ActiveScene() == "LoadingAssetScene" && Player().runtime().unscaledTime() - start < 8) {
        Player().RunFrame();
        // The frame just run may have changed the scene. The bar belongs to the old one, so its
        // pointer must not be read after that.
        if (ActiveScene() != "LoadingAssetScene") break;
        EXPECT_GE(bar->value(), last);
        last = bar->value();
    }
    // Unscaled time is measured, and the screen is expected to last 5 seconds, give or take 0.2.
    EXPECT_NEAR(Player().runtime().unscaledTime() - start, 5, 0.2);
    EXPECT_GT(last, 0.9f) << "the bar is all but full as the game's scene loads";
    EXPECT_EQ(ActiveScene(), "Stage1_scene");

    // One step is 600 / 23, about 26.09 wide. For 0.5 the product with 23 is 11.5 and for 0.52 it
    // is 11.96; both count as 12 steps and leave a width of about 286.96. At 1 nothing is left.
    struct Case {
        float percent, width;
    } cases[] = {{0, 600}, {0.5f, 600 - 26.086956f * 12}, {0.52f, 600 - 26.086956f * 12}, {1, 0}};
    // The scaler is put on an object of its own and Update() is called by hand, so the widths are
    // checked without a running loading screen.
    auto& object = Engine::GameObject::Create("Mask");
    auto& real = object.AddComponent<LoadingBarMaskScaler>();
    real.rect = &object.transform();
    for (const auto& c : cases) {
        real.percent = c.percent;
        real.Update();
        EXPECT_NEAR(object.transform().sizeDelta.x, c.width, 0.01) << c.percent;
        // The height must stay as it is while the width shrinks.
        EXPECT_FLOAT_EQ(object.transform().sizeDelta.y, 100);
    }
}

// With no game chosen the screen still waits its 5 seconds and then goes to the map of the user's
// stage. Stage 0 has no map and leads to the login.
TEST_F(Menus, OpenedWithoutAGameTheLoadingScreenWaitsAndLeadsToTheUsersOwnMap) {
    struct Case {
        int stage;
        const char* next;
    } cases[] = {{3, "Stage3LevelSelectScene"}, {1, "Stage1LevelSelectScene"}, {0, "LoginScene"}};
    StandInForLogin();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        Learner(c.stage, c.stage, 1);
        log_.Clear();
        Open("LoadingAssetScene");
        const std::string message = input_.Text("MessageText");
        // The message is one of three texts, and the test does not fix which. rfind with position
        // 0 matches at the start of the text only.
        EXPECT_TRUE(message.rfind("It may take a few moments", 0) == 0 || message.rfind("A good internet connection", 0) == 0 ||
                    message.rfind("We can hear some movement", 0) == 0)
            << message;
        EXPECT_TRUE(log_.Contains("Downloading the content of the label GameAssets"));
        const double start = Player().runtime().unscaledTime();
        ASSERT_TRUE(RunUntilScene(c.next, 8));
        EXPECT_NEAR(Player().runtime().unscaledTime() - start, 5, 0.2);
    }
}

// ---- sign-out

TEST_F(Menus, SigningOutForgetsTheRememberedUserAndKeepsEveryFileAndTheQueue) {
    StandInForLogin();
    auto& user = Learner(3, 3, 2);
    user.Username = "ann";
    ASSERT_TRUE(Engine::Store::SecretStore::Instance().Put("CurrentPassword", "ann-pass-1"));
    // The queue of every user and another user's files stay.
    ApiRequest waiting("ann", StickerDto("stage3_level2_1"), RequestTypes::SET_STICKERS, nullptr);
    // A waiting request and the files of a second user are put down first, so that a sign-out
    // which cleared too much would be noticed.
    Files().InsertRequest(waiting);
    Files().SaveUserData("ben", Models::UserData("ben", "Learner", 2, 2));
    const auto before = HubTest::AllFiles(Data());
    // With an empty listing the comparison after the sign-out would hold without proving anything.
    ASSERT_FALSE(before.empty());

    Open("LogoutScene");
    // Background and avatar follow the learner's stage, 3 here.
    EXPECT_EQ(Engine::GameObject::Find("Background")->GetComponent<Engine::Ui::Image>()->spriteName(), "map3_bg");
    EXPECT_EQ(Engine::GameObject::Find("Avatar")->GetComponent<Engine::Ui::Image>()->spriteName(), "map_avatar_stage3");
    DoubleTap("LogOutButton");
    ASSERT_TRUE(RunUntilScene("LoginScene", 1));
    Player().RunFrames(2);
    EXPECT_EQ(Openings("LoginScene"), 1);
    // The fallback "x" would come back if the key were gone. The empty result shows that the key
    // is still there and holds an empty name.
    EXPECT_EQ(Engine::Store::Preferences::Instance().GetString("CurrentUsername", "x"), "");
    EXPECT_FALSE(Engine::Store::SecretStore::Instance().Get("CurrentPassword"));
    EXPECT_EQ(HubTest::AllFiles(Data()), before) << "nothing on the device is lost";
    // The queue is also read back through its own loader, which shows that it can still be used
    // and holds the one request.
    auto queue = Files().LoadQueue();
    ASSERT_TRUE(queue);
    EXPECT_EQ(queue->size(), 1u);
}

TEST_F(Menus, TheSignOutScreensOtherButtonsLeadBackSwitchGradesOrQuit) {
    struct Case {
        const char* button;
        const char* next;
    } cases[] = {{"BackButton", "Stage3LevelSelectScene"}, {"SwitchGradesButton", "StageSelectScene"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Stage 3 is what makes the stage-3 map the target of the back button.
        Learner(3, 3, 2);
        Open("LogoutScene");
        ASSERT_TRUE(input_.Click(c.button));
        EXPECT_TRUE(RunUntilScene(c.next, 1));
    }
    Open("LogoutScene");
    ASSERT_TRUE(input_.Click("ExitButton"));
    // The player records the wish to quit and keeps running, so the test can ask for it.
    EXPECT_TRUE(Player().QuitRequested());
}

// The trigger remembers in menuFrom which view the options were opened from, 1 for the stage view
// and 2 for the level view. Back uses that number to satisfy the matching back condition.
TEST_F(Menus, TheOptionsButtonOpensTheMenuOfTheViewShowingAndBackReturnsToIt) {
    using Condition = OptionsMenuTrigger::Condition;
    auto& trigger = Engine::GameObject::Create("Options").AddComponent<OptionsMenuTrigger>();
    // Whether the object is active stands for whether its view is showing. The trigger reads this
    // and marks the condition it picks as satisfied.
    auto condition = [](const char* name, bool shown) {
        auto& object = Engine::GameObject::Create(name);
        object.SetActive(shown);
        return &object.AddComponent<Condition>();
    };
    Condition* stageOptions = condition("StageView", true);
    Condition* levelOptions = condition("LevelView", true);
    Condition* stageBack = condition("StageMenu", false);
    Condition* levelBack = condition("LevelMenu", false);
    trigger.stageOptionsTrigger = stageOptions;
    trigger.levelOptionsTrigger = levelOptions;
    trigger.stageBackTrigger = stageBack;
    trigger.levelBackTrigger = levelBack;

    // Nothing has been opened yet, so there is no view to return to: an error is logged and
    // neither back condition is set.
    trigger.BackClicked();
    EXPECT_TRUE(log_.Contains(Engine::LogLevel::Error, "No valid state for this item."));
    EXPECT_FALSE(stageBack->isSatisfied() || levelBack->isSatisfied());

    // Both views are active at this point, which is what shows that the stage view is looked at
    // first.
    trigger.OptionsClicked();
    EXPECT_EQ(trigger.menuFrom, 1) << "the stage view comes first";
    EXPECT_TRUE(stageOptions->isSatisfied());
    EXPECT_FALSE(levelOptions->isSatisfied());
    trigger.BackClicked();
    EXPECT_TRUE(stageBack->isSatisfied());

    // With the stage view hidden, the same press has to fall through to the level view.
    stageOptions->gameObject().SetActive(false);
    trigger.OptionsClicked();
    EXPECT_EQ(trigger.menuFrom, 2);
    EXPECT_TRUE(levelOptions->isSatisfied());
    trigger.BackClicked();
    EXPECT_TRUE(levelBack->isSatisfied());
    EXPECT_EQ(trigger.menuFrom, 2) << "kept after a back";

    // No view of the three showing (the game view's conditions are not in this scene).
    levelOptions->gameObject().SetActive(false);
    // The same error line was logged by the first BackClicked(), so without clearing the log the
    // check below would pass on the old entry.
    log_.Clear();
    trigger.OptionsClicked();
    EXPECT_TRUE(log_.Contains(Engine::LogLevel::Error, "No valid state for this item."));
    // A press that finds no view leaves the remembered one alone.
    EXPECT_EQ(trigger.menuFrom, 2);
}

}  // namespace
