// The hub's settings: the keyboard documents loaded one after another, the stage-2 sound
// positions, the played-games test and the version text.
#include "tests/HubFixture.h"

#include "engine/core/Text.h"

namespace {

using namespace Quendle::Container;
using HubTest::Slurp;
namespace fs = std::filesystem;

// Fixture for tests that ask the hub's shared settings about loading, sound positions, played
// games and version text. The answers depend on the current user's stage and level, on the sound
// lists and on preferences, so a test sets these first and then asks.
class HubSettings : public HubTest::Hub {
public:
    // Writes the two fields on the shared user directly; no scene is opened and no score table is
    // filled.
    void Play(int stage, int level) {
        TheUser().Stage = stage;
        TheUser().CurrentLevel = level;
    }
};

TEST_F(HubSettings, KeyboardDocumentsLoadOneAfterAnotherIntoTheirSlots) {
    GlobalData& settings = GlobalData::Instance();
    // The list is still empty because loading needs frames, and none has been run for it yet.
    EXPECT_TRUE(settings.keyboardJsonFiles.empty());
    int mostPending = 0;
    // The condition is evaluated repeatedly while the player runs, so it also serves to sample the
    // number of pending requests. The fourth slot is filled last, which makes it the sign that
    // loading is over.
    ASSERT_TRUE(Player().RunUntil(
        [&] {
            mostPending = std::max(mostPending, Engine::Assets::Store::Instance().PendingCount());
            return settings.keyboardJsonFiles.size() == 4 && settings.keyboardJsonFiles[3] != nullptr;
        },
        2.0));
    EXPECT_EQ(mostPending, 1);  // the next request starts only once the previous one completed
    for (int stage = 1; stage <= 4; ++stage) {
        // The slots count from 0 and the stages from 1: the keyboard of stage 4 is in slot 3.
        const auto& slot = settings.keyboardJsonFiles[stage - 1];
        ASSERT_TRUE(slot) << stage;
        EXPECT_EQ(slot->key, GlobalData::KeyboardKey(stage));
        EXPECT_EQ(slot->text, Slurp(fs::path(HubTest::ContentRoot()) / GlobalData::KeyboardKey(stage)));
    }
}

TEST_F(HubSettings, AKeyboardThatFailsToLoadLeavesItsSlotEmptyAndTheNextStillLoads) {
    // A copy of the content without the document of stage 3. The shared content folder stays
    // untouched.
    const fs::path content = Temp() / "content";
    for (int stage : {1, 2, 4}) {
        fs::path target = content / GlobalData::KeyboardKey(stage);
        fs::create_directories(target.parent_path());
        fs::copy_file(fs::path(HubTest::ContentRoot()) / GlobalData::KeyboardKey(stage), target);
    }
    // The folder must be changed before the player runs, or the requests would still find all four
    // documents.
    Engine::Assets::Store::Instance().SetContentRoot(content);
    GlobalData& settings = GlobalData::Instance();
    ASSERT_TRUE(Player().RunUntil([&] { return settings.keyboardJsonFiles.size() == 4 && settings.keyboardJsonFiles[3]; }, 2.0));
    EXPECT_TRUE(settings.keyboardJsonFiles[0]);
    EXPECT_TRUE(settings.keyboardJsonFiles[1]);
    // The failed document keeps its place as an empty slot, so stage 4 stays in slot 3 instead of
    // moving up.
    EXPECT_FALSE(settings.keyboardJsonFiles[2]);
    EXPECT_TRUE(log_.Contains(Engine::LogLevel::Warning, "Keyboard document could not be loaded: No asset found for key " +
                                                             GlobalData::KeyboardKey(3)))
        << log_.Dump();
}

TEST_F(HubSettings, SoundIndexIsThePositionInTheLevelsListOnStageTwoOnly) {
    Settings().SetAllSounds();
    struct Case {
        int stage, level;
        const char* sound;
        int expected;
    };
    const Case cases[] = {
        {2, 4, "ay", 1},  {1, 4, "ay", 0},    {3, 4, "ay", 0},    {2, 4, "a-e", 2}, {2, 4, "oo", -1},
        {2, 1, "ng", 3},  {2, 14, "allaw", 0}, {2, 12, "oy", -1}, {2, 15, "sh", 0}, {2, 0, "sh", 0},
    };
    // On stage 2 a sound missing from the list gives -1, while other stages and levels outside 1
    // to 14 give 0. At level 12 "oy" is not found because the list holds the joined "oioy".
    for (const auto& c : cases) {
        Play(c.stage, c.level);
        EXPECT_EQ(Settings().GetSoundIdx(c.sound), c.expected) << c.stage << " " << c.level << " " << c.sound;
    }
}

TEST_F(HubSettings, GamesPlayedNeedsEveryGameOfTheLevel) {
    auto& preferences = Engine::Store::Preferences::Instance();
    Settings().SetAllSounds();
    auto keys = [](int stage, int level, std::vector<std::string> games) {
        std::vector<std::string> out;
        for (const auto& g : games) out.push_back(Engine::Format("amy.PlayedS{0}L{1}{2}", stage, level, g));
        return out;
    };
    // On stage 2 the four games are needed for each sound of the level, so three sounds make
    // twelve keys.
    auto stage2 = [](int level, std::vector<std::string> sounds) {
        std::vector<std::string> out;
        for (const auto& s : sounds)
            for (const char* g : {"WB", "SnS", "SM", "MM_1"}) out.push_back(Engine::Format("amy.PlayedS2L{0}S{1}{2}", level, s, g));
        return out;
    };
    // The list is taken by value, so dropping a key leaves the caller's full list as it was for
    // later cases.
    auto without = [](std::vector<std::string> list, std::size_t drop) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(drop));
        return list;
    };
    const auto level3 = keys(1, 3, {"WB", "SnS", "SM", "MM_1", "HW"});
    // The keys run sound by sound, four at a time. Index 7, dropped in one of the cases, is
    // therefore the MM_1 key of "y".
    const auto level9 = stage2(9, {"i-e", "y", "igh"});
    struct Case {
        const char* name;
        int stage, level;
        std::vector<std::string> played;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"stage 1 level 3, no sentences needed", 1, 3, level3, true},
        {"stage 1 level 3 without handwriting", 1, 3, without(level3, 4), false},
        {"stage 1 level 3 without word builder", 1, 3, without(level3, 0), false},
        {"stage 1 level 5 needs the sentences", 1, 5, keys(1, 5, {"WB", "SnS", "SM", "MM_1", "HW"}), false},
        {"stage 1 level 5 with them", 1, 5, keys(1, 5, {"WB", "SnS", "SM", "MM_1", "MM_2", "HW"}), true},
        {"stage 3 without handwriting", 3, 2, keys(3, 2, {"WB", "SnS", "SM", "MM_1", "MM_2"}), true},
        {"stage 3 without the sentences", 3, 2, keys(3, 2, {"WB", "SnS", "SM", "MM_1", "HW"}), false},
        {"stage 4 level 23", 4, 23, keys(4, 23, {"WB", "SnS", "SM", "MM_1", "MM_2"}), true},
        {"stage 2 level 8, the one sound nk", 2, 8, stage2(8, {"nk"}), true},
        {"stage 2 level 8, three of four", 2, 8, without(stage2(8, {"nk"}), 3), false},
        {"stage 2 level 9, all twelve", 2, 9, level9, true},
        {"stage 2 level 9, eleven", 2, 9, without(level9, 7), false},
        {"stage 2 keys of another level", 2, 9, stage2(8, {"i-e", "y", "igh"}), false},
        {"stage 2 level outside the lists", 2, 15, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the keys of the previous case, and the user name with them, which is why the name
        // is set again right after.
        preferences.DeleteAll();
        preferences.SetString("CurrentUsername", "amy");
        for (const auto& key : c.played) preferences.SetInt(key, 1);
        Play(c.stage, c.level);
        EXPECT_EQ(Settings().CheckIfGamesPlayed(), c.expected);
    }

    // Only the value 1 counts, for the signed-in user only.
    Play(1, 3);
    // The name "amy" is still set from the last case, which stored no played keys, so exactly
    // these five are present.
    for (const auto& key : level3) preferences.SetInt(key, 1);
    preferences.SetInt(level3[1], 2);
    EXPECT_FALSE(Settings().CheckIfGamesPlayed());
    // A text "1" in place of the number does not count as played either.
    preferences.SetString(level3[1], "1");
    EXPECT_FALSE(Settings().CheckIfGamesPlayed());
    preferences.SetInt(level3[1], 1);
    EXPECT_TRUE(Settings().CheckIfGamesPlayed());
    // The keys carry the user's name, so what amy has played says nothing about ben.
    preferences.SetString("CurrentUsername", "ben");
    EXPECT_FALSE(Settings().CheckIfGamesPlayed());
}

TEST_F(HubSettings, VersionTextOfTheBuild) {
    Player().runtime().RegisterScene("Assets/_PROJECT/Scenes/Staging", [](Engine::Scene& s) {
        // The flag is set while the scene is being built, before the object makes its version
        // text.
        s.CreateObject("GlobalData").AddComponent<GlobalData>().ReleaseBuild = false;
    });
    Player().LoadScene("Staging");
    ASSERT_TRUE(GlobalData::Registered());
    EXPECT_EQ(GlobalData::Registered()->versionNumber, "STAGING Version 23.10.08");
    // After the restart no staging scene is loaded, so the settings come up with their defaults
    // and the text has no STAGING prefix.
    Restart();
    EXPECT_EQ(GlobalData::Instance().versionNumber, "Version 23.10.08");
}

}  // namespace
