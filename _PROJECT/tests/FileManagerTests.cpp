// The save store's files: where they lie, what they hold, and what happens to files that are
// missing, damaged, or named by hostile user names.
#include "tests/HubFixture.h"

#include "engine/store/RecordFile.h"

#include <functional>

namespace {

using namespace Quendle::Container;
using HubTest::AllFiles;
using HubTest::Names;
using HubTest::Slurp;
using HubTest::Spit;
using PathTypes = FileManager::PathTypes;
namespace fs = std::filesystem;

// Files() is the store under test, Data() the folder it writes in and log_ the messages it leaves.
// The tests look at the disk and the log as well as at return values, because a failed load shows
// in all three places.
class Store : public HubTest::Hub {};

// Builds rows for levels 1 to the given count, each with six score slots set to fill. The row of
// level n lies at index n - 1, which the tests use to address it. A fill other than 0 makes a
// table easy to tell from a fresh one.
std::shared_ptr<JsonObjects::GameScoreData> Table(int levels, int fill = 0) {
    auto table = std::make_shared<JsonObjects::GameScoreData>();
    for (int level = 1; level <= levels; ++level)
        table->levels.push_back({level, std::vector<int>(6, fill)});
    return table;
}

// Needs SetAllSounds to have run on the settings, as at() throws for a level that is not there.
// Sounds keep the order of the settings, so the third sound of level 4 is levels[3].sounds[2].
std::shared_ptr<JsonObjects::Stage2GameScore> Stage2Table(const GlobalData& settings) {
    auto table = std::make_shared<JsonObjects::Stage2GameScore>();
    for (int level = 1; level <= 14; ++level) {
        Stage2Level row{level, {}};
        for (const auto& sound : settings.allSounds.at("level" + std::to_string(level)))
            row.sounds.push_back({sound, std::vector<int>(6, 0)});
        table->levels.push_back(row);
    }
    return table;
}

TEST_F(Store, CreatePathNamesTheFileAndMakesItsFolder) {
    // The type is a plain int so that values with no file name, such as 7 and -1, can be tried
    // too. A stage of -1 means no stage folder, and an empty file means the result is the folder's
    // path with a closing slash.
    struct Case {
        int type;
        std::string user;
        int stage;
        fs::path folder;
        std::string file;
    };
    const Case cases[] = {
        {5, "", -1, "", "Queue.dat"},
        {1, "amy", -1, "amy", "Token.dat"},
        {0, "amy", -1, "amy", "UserData.dat"},
        {3, "amy", 2, "amy/stage2", "GameScoreData.dat"},
        {4, "amy", 4, "amy/stage4", "LevelScoreData.dat"},
        {2, "t@school.test", 1, "t@school.test/stage1", "StickerData.dat"},
        {7, "ben", -1, "ben", ""},
        {-1, "", -1, "", ""},
    };
    for (const auto& c : cases) {
        auto path = Files().CreatePath(static_cast<PathTypes>(c.type), c.user, c.stage);
        ASSERT_TRUE(path) << c.type << " " << c.user;
        // Appending an empty path would add a separator, and the row with neither folder nor file
        // would then expect two slashes at the end. The data folder is therefore used as it is.
        fs::path folder = c.folder.empty() ? Data() : Data() / c.folder;
        std::string expected = c.file.empty() ? folder.string() + "/" : (folder / c.file).string();
        EXPECT_EQ(*path, expected);
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    }
}

// Everything is saved before anything is loaded, so a save that wrote over another record's file
// would show up in the comparisons.
TEST_F(Store, EveryRecordRoundTripsThroughItsFile) {
    ASSERT_TRUE(Files().SaveUserData("amy", Models::UserData("amy", "Learner", 2, 5)));
    ASSERT_TRUE(Files().SaveToken("amy", "tok-RoundTrip-42"));
    ASSERT_TRUE(Files().SaveLevelScoreData("amy", {3, 4, 0, -1}, 1));
    auto table = Table(11, 2);
    // Level 11 is the last row. Its uneven values reveal slots that come back in another order,
    // which the even fill of 2 in the other rows would hide.
    table->levels[10].scores = {1, 2, 3, 4, 4, 0};
    ASSERT_TRUE(Files().SaveGameScoreData("amy", table, 1));
    Settings().SetAllSounds();
    auto stage2 = Stage2Table(Settings());
    stage2->levels[3].sounds[2].scores[3] = 4;
    ASSERT_TRUE(Files().SaveGameScoreData("amy", stage2, 2));
    // Stage 3 stays null while stage 4 gets a book without levels. The file has to keep the two
    // apart: null must load as null, and the empty book as a book.
    Models::StickerData books;
    books.stage1Stickers = std::make_shared<JsonObjects::JsonReward>();
    books.stage1Stickers->levels.push_back({1, {true, false, true}});
    books.stage2Stickers = std::make_shared<JsonObjects::JsonStage2Reward>();
    books.stage2Stickers->levels.push_back({1, {{"sh", {false, true, false}}, {"ch", {false, false, false}}}});
    books.stage4Stickers = std::make_shared<JsonObjects::JsonReward>();
    ASSERT_TRUE(Files().SaveStickers("amy", books, 1));

    EXPECT_EQ(Files().LoadUserData("amy"), Models::UserData("amy", "Learner", 2, 5));
    EXPECT_EQ(Files().LoadToken("amy"), "tok-RoundTrip-42");
    ASSERT_TRUE(Files().LoadLevelScoreData("amy", 1));
    EXPECT_EQ(*Files().LoadLevelScoreData("amy", 1), (std::vector<int>{3, 4, 0, -1}));

    auto games = Files().LoadGameScoreData("amy", 1);
    ASSERT_TRUE(games && games->gameScoreData);
    EXPECT_EQ(*games->gameScoreData, *table);
    // A loaded result carries the table for its own kind of stage and leaves the other pointer
    // null. Here that is the plain table; for stage 2 it is the table with sounds.
    EXPECT_EQ(games->stage2GameScoreData, nullptr);
    auto games2 = Files().LoadGameScoreData("amy", 2);
    ASSERT_TRUE(games2 && games2->stage2GameScoreData);
    EXPECT_EQ(*games2->stage2GameScoreData, *stage2);
    EXPECT_EQ(games2->gameScoreData, nullptr);

    auto loaded = Files().LoadStickers("amy", 1);
    ASSERT_TRUE(loaded && loaded->stage1Stickers && loaded->stage2Stickers && loaded->stage4Stickers);
    EXPECT_EQ(*loaded->stage1Stickers, *books.stage1Stickers);
    EXPECT_EQ(*loaded->stage2Stickers, *books.stage2Stickers);
    EXPECT_EQ(loaded->stage3Stickers, nullptr);
    EXPECT_TRUE(loaded->stage4Stickers->levels.empty());

    // Both score tables have the same file name, and it is the stage folder that keeps stage 2
    // from replacing stage 1.
    for (const char* file : {"amy/UserData.dat", "amy/Token.dat", "amy/stage1/LevelScoreData.dat",
                             "amy/stage1/GameScoreData.dat", "amy/stage2/GameScoreData.dat", "amy/stage1/StickerData.dat"})
        EXPECT_TRUE(fs::is_regular_file(Data() / file)) << file;
}

TEST_F(Store, MissingFilesLoadAsNoneWithAWarningNamingThePath) {
    struct Case {
        const char* file;
        // Some loaders return an optional and others a pointer. Wrapping each call turns both into
        // one yes or no, so a single loop can run them.
        std::function<bool(FileManager&)> loadsNone;
    };
    const Case cases[] = {
        {"ben/UserData.dat", [](FileManager& f) { return !f.LoadUserData("ben"); }},
        {"ben/Token.dat", [](FileManager& f) { return !f.LoadToken("ben"); }},
        {"ben/stage3/LevelScoreData.dat", [](FileManager& f) { return !f.LoadLevelScoreData("ben", 3); }},
        {"ben/stage3/GameScoreData.dat", [](FileManager& f) { return !f.LoadGameScoreData("ben", 3); }},
        {"ben/stage3/StickerData.dat", [](FileManager& f) { return !f.LoadStickers("ben", 3); }},
        {"Queue.dat", [](FileManager& f) { return !f.LoadQueue(); }},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the warning must come from this load. The full path in the
        // expected text ties it to this file.
        log_.Clear();
        EXPECT_TRUE(c.loadsNone(Files())) << c.file;
        EXPECT_TRUE(log_.Contains(Engine::LogLevel::Warning, "No saved file at " + (Data() / c.file).string()))
            << log_.Dump();
    }
    // Deleting what is not there only logs.
    Files().DeleteGameScoreData("ben", 3);
    Files().DeleteToken("ben");
    EXPECT_TRUE(log_.Contains("Nothing to delete at " + (Data() / "ben/Token.dat").string()));
}

// Each kind of file, damaged in several ways: the load gives none with a clear warning, the
// damaged bytes are kept beside the file, and every other file still loads.
TEST_F(Store, DamagedFilesOfEachKindAreReportedKeptAndHarmNothingElse) {
    // A failed ASSERT inside a lambda leaves the lambda but not the test, so the failure is
    // recorded and the rounds go on.
    auto saveAll = [&] {
        ASSERT_TRUE(Files().SaveUserData("amy", Models::UserData("amy", "Learner", 1, 3)));
        ASSERT_TRUE(Files().SaveToken("amy", "tok-Damage-7"));
        ASSERT_TRUE(Files().SaveLevelScoreData("amy", {3, 4, 0}, 1));
        ASSERT_TRUE(Files().SaveGameScoreData("amy", Table(11, 1), 1));
        Models::StickerData books;
        books.stage1Stickers = std::make_shared<JsonObjects::JsonReward>();
        ASSERT_TRUE(Files().SaveStickers("amy", books, 1));
    };
    struct Kind {
        const char* file;
        std::function<bool(FileManager&)> loads;
        // True where the test also demands that the damaged file is moved aside. For the token
        // file it demands the failed load and the warning.
        bool recordFile;
    };
    const Kind kinds[] = {
        {"amy/UserData.dat", [](FileManager& f) { return f.LoadUserData("amy").has_value(); }, true},
        {"amy/Token.dat", [](FileManager& f) { return f.LoadToken("amy").has_value(); }, false},
        {"amy/stage1/LevelScoreData.dat", [](FileManager& f) { return f.LoadLevelScoreData("amy", 1) != nullptr; }, true},
        {"amy/stage1/GameScoreData.dat", [](FileManager& f) { return f.LoadGameScoreData("amy", 1).has_value(); }, true},
        {"amy/stage1/StickerData.dat", [](FileManager& f) { return f.LoadStickers("amy", 1).has_value(); }, true},
    };
    struct Damage {
        const char* name;
        std::function<std::string(const std::string&)> apply;
    };
    // Each entry gets the good bytes and returns the bad ones; those that replace the whole
    // content ignore their input. The last two pass through EncodeRecordFile, so for a record file
    // the wrapping is sound and the refusal has to come from reading the body.
    const Damage damages[] = {
        {"garbage", [](const std::string&) { return std::string("this is not a save file at all \x01\x02"); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        {"one byte short", [](const std::string& good) { return good.substr(0, good.size() - 1); }},
        {"flipped byte", [](const std::string& good) {
             std::string bad = good;
             // XOR with 0x20 changes one bit of the third byte from the end. The length stays the
             // same, so a size check alone would not notice.
             bad[bad.size() - 3] ^= 0x20;
             return bad;
         }},
        {"checked body that is not JSON", [](const std::string&) { return Engine::Store::EncodeRecordFile("{\"levels\":[1,"); }},
        {"checked body of another shape", [](const std::string&) { return Engine::Store::EncodeRecordFile("[1,2,3]"); }},
    };
    for (const auto& kind : kinds)
        for (const auto& damage : damages) {
            SCOPED_TRACE(std::string(kind.file) + ", " + damage.name);
            // Removes what earlier rounds set aside as well. Otherwise a .corrupt-1 could already
            // be there when this round looks for its own.
            fs::remove_all(Data());
            saveAll();
            const fs::path file = Data() / kind.file;
            const std::string bad = damage.apply(Slurp(file));
            Spit(file, bad);
            // Cleared after the saves and the damage, so what is checked next was logged by the
            // load.
            log_.Clear();

            EXPECT_FALSE(kind.loads(Files()));
            EXPECT_TRUE(log_.ContainsSubstring(file.string())) << log_.Dump();
            // The search for the path above does not look at the level, so the level is checked in
            // a pass of its own.
            bool warned = false;
            for (const auto& entry : log_.Entries()) warned = warned || entry.level == Engine::LogLevel::Warning;
            EXPECT_TRUE(warned);
            if (kind.recordFile) {
                EXPECT_FALSE(fs::exists(file));
                fs::path aside = file;
                // += adds to the file name itself, giving UserData.dat.corrupt-1 in the same
                // folder; / would have named a child of the file.
                aside += ".corrupt-1";
                EXPECT_EQ(Slurp(aside), bad);
            }
            // The addresses tell the kinds apart, which works because both loops take references
            // into the same array.
            for (const auto& other : kinds)
                if (&other != &kind) {
                    EXPECT_TRUE(other.loads(Files())) << other.file;
                }
            // Damage must not block later use: a new save has to succeed and load again in the
            // same place.
            saveAll();
            EXPECT_TRUE(kind.loads(Files()));
        }
    EXPECT_FALSE(log_.ContainsSubstring("tok-Damage-7"));
}

TEST_F(Store, HostileUserNamesCannotLeaveTheDataFolder) {
    const fs::path outside = Temp() / "outside";
    fs::create_directories(outside);
    fs::create_directories(Data());
    // The name "mallory" looks harmless as text, so refusing it takes a look at where the folder
    // really leads.
    fs::create_directory_symlink(outside, Data() / "mallory");  // a folder in the data folder that leads out

    // "../evil" would land beside the data folder. "a/../../evil" begins inside it, but a and the
    // first ".." cancel out and the second climbs above it. "." would put a user's files at the
    // top level, where Queue.dat lies.
    for (std::string name : {"../evil", "../../evil", "..", ".", "a/../../evil", "/tmp/evil", "", "x\ny", "mallory"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Files().SaveUserData(name, Models::UserData(name, "Learner", 1, 1)));
        EXPECT_FALSE(Files().SaveToken(name, "tok-Evil"));
        EXPECT_FALSE(Files().SaveLevelScoreData(name, {1}, 1));
        EXPECT_FALSE(Files().SaveGameScoreData(name, Table(1), 1));
        EXPECT_FALSE(Files().SaveStickers(name, Models::StickerData(), 1));
        EXPECT_FALSE(Files().LoadUserData(name));
        Files().DeleteToken(name);
        // An empty user is valid for CreatePath, which uses it for files that belong to nobody,
        // such as Queue.dat. The calls above need a user and must refuse it.
        if (!name.empty()) {
            EXPECT_FALSE(Files().CreatePath(PathTypes::TOKEN, name, -1));
        }
    }
    EXPECT_TRUE(Names(outside).empty());
    EXPECT_EQ(Names(Temp()), (std::vector<std::string>{"data", "outside"}));
    EXPECT_FALSE(fs::exists("/tmp/evil/UserData.dat"));
    // The loop body runs once for each file found, so an empty data folder passes without a check
    // being made.
    for (const auto& [path, bytes] : AllFiles(Data())) ADD_FAILURE() << "unexpected file " << path;
}

TEST_F(Store, TheTokenFileIsSealedToItsKeyAndItsUser) {
    const std::string token = "tok-Sealed-9f8e7d6c";
    ASSERT_TRUE(Files().SaveToken("amy", token));
    const fs::path file = Data() / "amy/Token.dat";
    EXPECT_EQ(Slurp(file).find(token), std::string::npos);
    // Not even the word "Token" may be readable, so the content is hidden along with the value.
    EXPECT_EQ(Slurp(file).find("Token"), std::string::npos);
    EXPECT_EQ(Files().LoadToken("amy"), token);

    // Copied into another user's folder, it does not open.
    fs::create_directories(Data() / "ben");
    // The copy is byte for byte, with the same key still in the secret store, so the user's name
    // is the one thing left that can make the load fail.
    fs::copy_file(file, Data() / "ben/Token.dat");
    EXPECT_EQ(Files().LoadToken("ben"), std::nullopt);

    // Without its key it does not open.
    ASSERT_TRUE(Engine::Store::SecretStore::Instance().Erase("token-key"));
    log_.Clear();
    EXPECT_EQ(Files().LoadToken("amy"), std::nullopt);
    EXPECT_TRUE(log_.Contains(Engine::LogLevel::Warning, "No key to decrypt " + file.string())) << log_.Dump();
    // A new key (made by the next save) does not open the old file either.
    ASSERT_TRUE(Files().SaveToken("cat", "tok-Other"));
    EXPECT_EQ(Files().LoadToken("amy"), std::nullopt);
    // Shows that the new key works, so the failed load before it is due to the old file and not to
    // a broken key.
    EXPECT_EQ(Files().LoadToken("cat"), "tok-Other");

    // Both tokens start with "tok-", so one search covers them.
    for (const auto& entry : log_.Entries()) EXPECT_EQ(entry.text.find("tok-"), std::string::npos) << entry.text;
}

TEST_F(Store, TokenBytesFlippedDoNotOpen) {
    ASSERT_TRUE(Files().SaveToken("amy", "tok-Flip"));
    const fs::path file = Data() / "amy/Token.dat";
    const std::string good = Slurp(file);
    // The first, sixth, middle and last bytes are tried. Each round starts again from the good
    // bytes, so exactly one bit differs and flips do not add up.
    for (std::size_t at : {std::size_t{0}, std::size_t{5}, good.size() / 2, good.size() - 1}) {
        std::string bad = good;
        bad[at] ^= 0x01;
        Spit(file, bad);
        EXPECT_EQ(Files().LoadToken("amy"), std::nullopt) << at;
    }
}

class ScoreUpdates : public HubTest::Hub {
protected:
    // A score is recorded when the active stage equals the user's own, so both are set. The sounds
    // are filled in as well, because Stage2Table and the stage 2 rows depend on them; call this
    // before building such a table.
    void PlayOwnStage(int stage) {
        TheUser().ActiveStage = stage;
        TheUser().Stage = stage;
        Settings().SetAllSounds();
    }
    // Reads the file again on each call, so comparisons with it test what is on disk and not the
    // table in memory.
    std::optional<Models::GameScoreData> Stored(int stage) { return Files().LoadGameScoreData("amy", stage); }
};

TEST_F(ScoreUpdates, StageOneRaisesOnlyAHigherScoreAndRewritesTheFileEachTime) {
    PlayOwnStage(1);
    auto table = Table(11);
    table->levels[1].scores[0] = 2;
    // The user and the test share this table. The update raises scores in place, and the test sees
    // them through its own pointer.
    TheUser().GameScoreData = table;
    struct Case {
        Models::GameTypes game;
        int score;
        int slotIndex;
        int expected;
    };
    // The cases build on each other in this order. Word Builder starts at 2, stays there for 1 and
    // 2, and rises to 3; the last game reaches 3 and keeps it when -1 arrives.
    const Case cases[] = {
        {Models::GameTypes::WORD_BUILDER, 1, 0, 2},        // lower
        {Models::GameTypes::WORD_BUILDER, 2, 0, 2},        // equal
        {Models::GameTypes::WORD_BUILDER, 3, 0, 3},        // higher
        {Models::GameTypes::SOUNDS_AND_SYMBOLS, 4, 1, 4},
        {Models::GameTypes::SOUND_MANIPULATION, 1, 2, 1},
        {Models::GameTypes::MEGA_MATCH_1, 2, 3, 2},
        {Models::GameTypes::MEGA_MATCH_2, 3, 4, 3},
        {Models::GameTypes::MEGA_MATCH_2, -1, 4, 3},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Files().SaveGameScoreData("amy", Table(1, 9), 1));  // stale content, to see the rewrite
        // The numbers after the score are stage 1 and level 2, so the row that changes is
        // levels[1].
        GameScoreDto update(c.game, c.score, 1, 2, TheUser().GameScoreData, "12/26/2026 09:05:00");
        Files().UpdateGameScoreData("amy", update);
        EXPECT_EQ(table->levels[1].scores[c.slotIndex], c.expected) << static_cast<int>(c.game) << " " << c.score;
        auto stored = Stored(1);
        ASSERT_TRUE(stored && stored->gameScoreData);
        EXPECT_EQ(*stored->gameScoreData, *table);
    }
    EXPECT_EQ(table->levels[0].scores, std::vector<int>(6, 0));
    EXPECT_EQ(table->levels[1].scores[5], 0);  // Handwriting's slot is never written here
}

TEST_F(ScoreUpdates, StageTwoRaisesTheRowOfTheChosenSound) {
    PlayOwnStage(2);
    auto table = Stage2Table(Settings());
    TheUser().Stage2GameScoreData = table;
    TheUser().ChosenSound = "a-e";  // level 4: "ai", "ay", "a-e"
    Files().UpdateGameScoreData("amy", GameScoreDto(Models::GameTypes::MEGA_MATCH_1, 3, 2, 4, table, "t"));
    // Level 4 is row 3, "a-e" is its third sound and this game owns slot 3, so the 3 lands there
    // and the other sounds of the level stay at zero.
    EXPECT_EQ(table->levels[3].sounds[2].scores, (std::vector<int>{0, 0, 0, 3, 0, 0}));
    EXPECT_EQ(table->levels[3].sounds[0].scores, std::vector<int>(6, 0));
    auto stored = Stored(2);
    ASSERT_TRUE(stored && stored->stage2GameScoreData);
    EXPECT_EQ(*stored->stage2GameScoreData, *table);
    EXPECT_EQ(stored->gameScoreData, nullptr);

    // An equal score still rewrites the file, with the table unchanged.
    ASSERT_TRUE(Files().SaveGameScoreData("amy", std::make_shared<JsonObjects::Stage2GameScore>(), 2));
    Files().UpdateGameScoreData("amy", GameScoreDto(Models::GameTypes::MEGA_MATCH_1, 3, 2, 4, table, "t"));
    stored = Stored(2);
    ASSERT_TRUE(stored && stored->stage2GameScoreData);
    EXPECT_EQ(*stored->stage2GameScoreData, *table);
}

TEST_F(ScoreUpdates, NothingChangesOffTheOwnStageOrWithoutARow) {
    PlayOwnStage(1);
    TheUser().Stage = 3;  // a teacher or learner playing a stage that is not his own
    auto table = Table(20);
    Files().UpdateGameScoreData("amy", GameScoreDto(Models::GameTypes::WORD_BUILDER, 3, 3, 1, table, "t"));
    EXPECT_EQ(*table, *Table(20));
    EXPECT_FALSE(fs::exists(Data() / "amy/stage3/GameScoreData.dat"));

    PlayOwnStage(2);
    auto stage2 = Stage2Table(Settings());
    // A copy of the table itself, not of the pointer, so later changes to stage2 would not reach
    // it.
    const auto untouched = *stage2;
    struct Case {
        int level;
        std::string sound;
    };
    // Level 4 exists but has no "oo". Level 15 lies one past the last of the 14 rows, and 0 and -3
    // lie before the first, where level - 1 would give a negative index.
    for (const auto& c : {Case{4, "oo"}, Case{15, "sh"}, Case{0, "sh"}, Case{-3, "sh"}}) {
        TheUser().ChosenSound = c.sound;
        log_.Clear();
        Files().UpdateGameScoreData("amy", GameScoreDto(Models::GameTypes::WORD_BUILDER, 3, 2, c.level, stage2, "t"));
        EXPECT_TRUE(log_.ContainsSubstring("the score is not recorded")) << c.level;
    }
    EXPECT_EQ(*stage2, untouched);
    PlayOwnStage(1);
    // Level 12 is one past the end of an 11-row table. The call has to return without touching
    // memory outside it.
    Files().UpdateGameScoreData("amy", GameScoreDto(Models::GameTypes::WORD_BUILDER, 3, 1, 12, Table(11), "t"));
    auto shortRow = Table(1);
    shortRow->levels[0].scores = {1};
    Files().UpdateGameScoreData("amy", GameScoreDto(Models::GameTypes::MEGA_MATCH_2, 3, 1, 1, shortRow, "t"));
    // The row held a single score. It is filled with zeros to six slots before slot 4 takes the 3,
    // and the old 1 stays.
    EXPECT_EQ(shortRow->levels[0].scores, (std::vector<int>{1, 0, 0, 0, 3, 0}));
    Files().UpdateGameScoreData("amy", GameScoreDto(Models::GameTypes::HAND_WRITING, 3, 1, 1, shortRow, "t"));
    // Handwriting's slot stays 0 although 3 is higher: this update leaves that game alone.
    EXPECT_EQ(shortRow->levels[0].scores, (std::vector<int>{1, 0, 0, 0, 3, 0}));
}

TEST_F(ScoreUpdates, LevelScoreRaisesTheCurrentLevelAndRewritesTheFile) {
    // The update takes the level from the user, not from its argument. Levels count from 1, so
    // level 2 is the entry at index 1, which goes from 1 to 2.
    TheUser().CurrentLevel = 2;
    auto list = std::make_shared<std::vector<int>>(std::vector<int>{3, 1, 0});
    TheUser().LevelScore = list;
    Files().UpdateLevelScoreData("amy", LevelScoreDto(TheUser().LevelScore, 2, 1));
    EXPECT_EQ(*list, (std::vector<int>{3, 2, 0}));
    EXPECT_EQ(*Files().LoadLevelScoreData("amy", 1), *list);

    // Empties the file first. A lower score leaves the list as it was, so finding the full list on
    // disk afterwards proves that the file was written again.
    ASSERT_TRUE(Files().SaveLevelScoreData("amy", {}, 1));
    Files().UpdateLevelScoreData("amy", LevelScoreDto(list, 1, 1));  // lower
    EXPECT_EQ(*list, (std::vector<int>{3, 2, 0}));
    EXPECT_EQ(*Files().LoadLevelScoreData("amy", 1), *list);

    TheUser().CurrentLevel = 9;  // beyond the list: nothing happens
    Files().UpdateLevelScoreData("amy", LevelScoreDto(list, 4, 1));
    EXPECT_EQ(*list, (std::vector<int>{3, 2, 0}));
    // Back to a level the list has, so the null list is the one reason left for the update to do
    // nothing.
    TheUser().CurrentLevel = 1;
    Files().UpdateLevelScoreData("amy", LevelScoreDto(nullptr, 4, 1));
    EXPECT_FALSE(Files().LoadLevelScoreData("amy", 4));
}

}  // namespace
