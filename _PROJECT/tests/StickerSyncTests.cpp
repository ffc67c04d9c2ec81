// Sticker names, the books rebuilt from the back-end's list and kept with what the device
// holds, and the sync's files, uploads and user books on success and on failure.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "_PROJECT/HubResources.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/StickerSync.h"
#include "_PROJECT/tests/HubFixture.h"
#include "engine/core/Text.h"
#include "engine/json/Json.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/Http.h"

#include <set>

using namespace Quendle::Container;
namespace fs = std::filesystem;

namespace {

// Runs each name through ParseStickerName and, where it fits, back through FormatStickerName. The
// parser settles the format only: stage and number are one digit, a level has one or two, and a
// sound is required in stage 2 and refused elsewhere. Whether the stage or level exists is left to
// BuildBooks.
TEST(StickerNames, ReadTheStageLevelSoundAndNumberOrNothingForANameOffTheFormat) {
    struct Case {
        const char* name;
        // Empty where the parser must refuse the name. The sound is the book's spelling, not
        // always the name's: "oy" is read as "oioy" and "ir" as "irer", while "allaw" and "a-e"
        // stay as they are.
        std::optional<StickerName> expected;
    } cases[] = {
        {"stage1_level3_2", StickerName{1, 3, "", 2}},
        {"stage4_level12_1", StickerName{4, 12, "", 1}},
        {"stage2_level12_oy_3", StickerName{2, 12, "oioy", 3}},
        {"stage2_level13_ir_1", StickerName{2, 13, "irer", 1}},
        {"stage2_level14_allaw_2", StickerName{2, 14, "allaw", 2}},
        {"stage2_level4_a-e_1", StickerName{2, 4, "a-e", 1}},
        {"stage5_level1_1", StickerName{5, 1, "", 1}},  // read; the sync skips the stage
        {"stage1_level0_1", StickerName{1, 0, "", 1}},  // read; the sync skips the level
        {"garbage", std::nullopt},
        {"", std::nullopt},
        {"stage_level1_1", std::nullopt},
        {"stageX_level1_1", std::nullopt},
        {"stage12_level1_1", std::nullopt},
        {"Stage1_level3_2", std::nullopt},
        {"stage1_level_1", std::nullopt},
        {"stage1_levelX_1", std::nullopt},
        {"stage1_level123_1", std::nullopt},
        {"stage1_level3_x", std::nullopt},
        {"stage1_level3_12", std::nullopt},
        {"stage1_level3_", std::nullopt},
        {"stage1_level3_oy_2", std::nullopt},  // a sound outside stage 2
        {"stage2_level1_1", std::nullopt},     // stage 2 without a sound
        {"stage2_level1__1", std::nullopt},
        {"stage1_level3_2_", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseStickerName(c.name), c.expected);
        // Stage 5 and level 0 are parsed but left out of the way back. For the rest the text must
        // match exactly, so "oioy" has to be written as "oy" again: stage 2, level 12, number 3
        // gives "stage2_level12_oy_3".
        if (c.expected && c.expected->level > 0 && c.expected->stage <= 4) {
            EXPECT_EQ(FormatStickerName(c.expected->stage, c.expected->level, c.expected->sound, c.expected->number),
                      c.name)
                << "written back in the sticker spelling";
        }
    }
}

// The earned stickers of four books, as "stage/level/sound position/number".
std::set<std::string> Earned(const Models::StickerData& books) {
    // Levels and numbers are turned from indexes into the counts from 1 that names use, but a
    // sound stays a position from 0. So levels[2].rewards[1] of stage 1 is "1/3/-/2", and
    // levels[11].sounds[0].rewards[2] of stage 2 is "2/12/0/3".
    std::set<std::string> earned;
    auto add = [&](int stage, const std::shared_ptr<JsonObjects::JsonReward>& book) {
        if (!book) return;
        for (std::size_t l = 0; l < book->levels.size(); ++l)
            for (std::size_t n = 0; n < book->levels[l].rewards.size(); ++n)
                if (book->levels[l].rewards[n]) earned.insert(Engine::Format("{0}/{1}/-/{2}", stage, l + 1, n + 1));
    };
    add(1, books.stage1Stickers);
    add(3, books.stage3Stickers);
    add(4, books.stage4Stickers);
    // Stage 2 can't go through add: its rewards lie one step deeper, under the sounds of a level.
    if (books.stage2Stickers)
        for (std::size_t l = 0; l < books.stage2Stickers->levels.size(); ++l)
            for (std::size_t k = 0; k < books.stage2Stickers->levels[l].sounds.size(); ++k)
                for (std::size_t n = 0; n < books.stage2Stickers->levels[l].sounds[k].rewards.size(); ++n)
                    if (books.stage2Stickers->levels[l].sounds[k].rewards[n])
                        earned.insert(Engine::Format("2/{0}/{1}/{2}", l + 1, k, n + 1));
    return earned;
}

// A back-end list in which only the names are filled in; every other field keeps its default.
JsonObjects::StickerMap Answer(std::initializer_list<const char*> names) {
    JsonObjects::StickerMap map;
    for (const char* name : names) {
        Sticker sticker;
        sticker.name = name;
        map.data.stickers.push_back(sticker);
    }
    return map;
}

// Signs "ann" in twice, in the preferences and on the user object, and starts her on stage 1. The
// files are looked for under her name in the data folder, so a test that changes the name moves
// away from RewardsFile.
class StickerSync : public HubTest::Hub {
protected:
    StickerSync() {
        Engine::Store::Preferences::Instance().SetString("CurrentUsername", "ann");
        TheUser().Username = "ann";
        TheUser().Stage = 1;
    }
    fs::path RewardsFile(int stage) const { return Data() / "ann" / Engine::Format("RewardsStage{0}.json", stage); }
    template <typename Book>
    Book ReadBook(int stage) const {
        // EXPECT rather than ASSERT, since a fatal assertion can only return from a void function.
        // A file that can't be read fails the test and gives an empty book.
        auto book = Engine::Json::FromJson<Book>(HubTest::Slurp(RewardsFile(stage)));
        EXPECT_TRUE(book) << stage;
        return book ? *book : Book{};
    }
};

TEST_F(StickerSync, EveryNameThatFitsItsBookIsEarnedAndEveryOtherSkippedWithAWarning) {
    // Five names fit and eleven don't. Some of the eleven are off the format ("garbage", a
    // three-digit level); others parse but have no place in the book: level 12 of stage 1's 11,
    // level 21 of stage 3's 20, number 0 or 9, or "ir" at level 12, whose sound is "oy".
    auto books = BuildBooks(Answer({
        "stage1_level3_2", "stage4_level12_1", "stage2_level12_oy_3", "stage2_level13_ir_1", "stage2_level14_allaw_2",
        // skipped:
        "stage5_level1_1", "stage1_level0_1", "stage1_level3_9", "stage1_level3_0", "stage1_level12_1",
        "stage3_level21_1", "stage2_level1_xx_1", "stage2_level12_ir_1", "stage2_level15_sh_1", "stage1_level123_1",
        "garbage",
    }));
    EXPECT_EQ(Earned(books), (std::set<std::string>{"1/3/-/2", "4/12/-/1", "2/12/0/3", "2/13/0/1", "2/14/0/2"}));
    // An exact count, so a name dropped silently fails the test just as one warned about twice
    // does.
    int skipped = 0;
    for (const auto& entry : log_.Entries())
        if (entry.level == Engine::LogLevel::Warning && Engine::StartsWith(entry.text, "Skipped the sticker ")) ++skipped;
    EXPECT_EQ(skipped, 11);
    // Every book keeps the shape of its empty one.
    EXPECT_EQ(books.stage1Stickers->levels.size(), 11u);
    EXPECT_EQ(books.stage2Stickers->levels.size(), 14u);
    EXPECT_EQ(books.stage3Stickers->levels.size(), 20u);
    EXPECT_EQ(books.stage4Stickers->levels.size(), 23u);
}

TEST_F(StickerSync, ASuccessfulSyncWritesTheFourBooksAndTheStagesRecordAndGivesTheUserHisStagesBook) {
    for (int stage : {1, 2, 4}) {
        SCOPED_TRACE(stage);
        TheUser().Stage = stage;
        // The three turns share one user and one log. Without these resets the book from stage 1
        // would still be set at stage 2, where Rewards must be empty, and an old log line could
        // satisfy the checks below.
        TheUser().Rewards = nullptr;
        TheUser().Stage2Rewards = nullptr;
        log_.Clear();
        ASSERT_TRUE(SyncStickers(true, Answer({"stage1_level3_2", "stage2_level12_oy_3", "stage4_level23_3"})));

        auto stage1 = ReadBook<JsonObjects::JsonReward>(1);
        auto stage2 = ReadBook<JsonObjects::JsonStage2Reward>(2);
        auto stage3 = ReadBook<JsonObjects::JsonReward>(3);
        auto stage4 = ReadBook<JsonObjects::JsonReward>(4);
        // Indexes are one less than the name's figures: "stage1_level3_2" is levels[2].rewards[1],
        // and "stage4_level23_3" further down is levels[22].rewards[2].
        EXPECT_TRUE(stage1.levels[2].rewards[1]);
        EXPECT_TRUE(stage2.levels[11].sounds[0].rewards[2]);
        // No stage 3 sticker is in the answer, yet its file is written, equal to the empty book.
        EXPECT_EQ(stage3, *LoadEmptyRewards(3));
        EXPECT_TRUE(stage4.levels[22].rewards[2]);

        // The record is stored under the learner's stage but holds all four books, whichever stage
        // that is.
        auto record = Files().LoadStickers("ann", stage);
        ASSERT_TRUE(record);
        EXPECT_EQ(*record->stage1Stickers, stage1);
        EXPECT_EQ(*record->stage2Stickers, stage2);
        EXPECT_EQ(*record->stage3Stickers, stage3);
        EXPECT_EQ(*record->stage4Stickers, stage4);

        if (stage == 2) {
            ASSERT_TRUE(TheUser().Stage2Rewards);
            EXPECT_EQ(*TheUser().Stage2Rewards, stage2);
            EXPECT_FALSE(TheUser().Rewards);
        } else {
            ASSERT_TRUE(TheUser().Rewards);
            // Only stages 1 and 4 reach this branch, so anything but 1 means stage 4.
            EXPECT_EQ(*TheUser().Rewards, stage == 1 ? stage1 : stage4);
            EXPECT_FALSE(TheUser().Stage2Rewards);
        }
        ASSERT_TRUE(log_.Contains("Saving Stickers now"));
        EXPECT_TRUE(log_.Contains(Engine::Format("StickerData saved at -> .../ann/stage{0}/StickerData.dat", stage)));
    }
}

// A sync never takes away a sticker the device holds: one the back-end's list lacks stays in
// the books, and those of the learner's own stage are sent to the back-end, once.
TEST_F(StickerSync, ASyncKeepsWhatTheDeviceHoldsAndSendsWhatTheBackEndLacksOnce) {
    auto http = std::make_shared<Engine::Http::FakeTransport>();
    Engine::Http::SetDefault(http);
    Network::Settings().overrideBaseUrl = "http://127.0.0.1:9";
    // The scripted prefix has to begin with the base address set above, or the uploads would not
    // match this reply.
    http->ScriptPrefix("http://127.0.0.1:9/api/learner/", Engine::Http::FakeReply::Answer(200, "{}"));
    TheUser().ActiveStage = 1;
    TheUser().SetToken("tok");
    // Collects from every request since the transport was made, without clearing. A multiset keeps
    // repeats, so a sticker sent again at the second sync would show up twice.
    auto sent = [&] {
        std::multiset<std::string> names;
        for (const auto& r : http->Requests())
            for (const auto& f : r.form)
                if (f.name == "sticker_name") names.insert(f.value);
        return names;
    };

    ASSERT_TRUE(SyncStickers(true, Answer({"stage1_level3_2", "stage3_level20_1"})));
    EXPECT_TRUE(sent().empty()) << "the back-end has all the device has";
    // Stickers the device holds that the back-end's next list lacks: in the rewards files (one of
    // the learner's own stage, one of a stage he visited) and in his sticker record.
    auto book1 = ReadBook<JsonObjects::JsonReward>(1);
    book1.levels[0].rewards[0] = true;
    HubTest::Spit(RewardsFile(1), Engine::Json::ToJson(book1));
    auto book4 = ReadBook<JsonObjects::JsonReward>(4);
    book4.levels[0].rewards[0] = true;
    HubTest::Spit(RewardsFile(4), Engine::Json::ToJson(book4));
    auto record = Files().LoadStickers("ann", 1);
    ASSERT_TRUE(record);
    // The book is copied before it is changed, so the new sticker is in this record alone and not
    // in any other holder of the same pointer. As the rewards file lacks it, finding
    // "stage1_level2_3" later proves that the record is merged in too.
    record->stage1Stickers = std::make_shared<JsonObjects::JsonReward>(*record->stage1Stickers);
    record->stage1Stickers->levels[1].rewards[2] = true;
    ASSERT_TRUE(Files().SaveStickers("ann", *record, 1));

    for (int sync = 1; sync <= 2; ++sync) {
        SCOPED_TRACE(sync);
        // A success whose answer lists nothing, so all that the device holds is now missing at the
        // back-end. That includes "stage1_level3_2", which came from there at first and is
        // therefore among the three names sent.
        ASSERT_TRUE(SyncStickers(true, ResponseData{}));
        auto kept = ReadBook<JsonObjects::JsonReward>(1);
        EXPECT_TRUE(kept.levels[2].rewards[1]);
        EXPECT_TRUE(kept.levels[0].rewards[0]);
        EXPECT_TRUE(kept.levels[1].rewards[2]);
        EXPECT_TRUE(ReadBook<JsonObjects::JsonReward>(3).levels[19].rewards[0]);
        EXPECT_TRUE(ReadBook<JsonObjects::JsonReward>(4).levels[0].rewards[0]);
        EXPECT_EQ(*TheUser().Rewards, kept);
        // Gives the uploads time to go out and be answered before the requests are counted.
        Player().RunFor(1);
        // Sent once, at the first sync; the stage-3 and stage-4 ones are not the learner's stage.
        EXPECT_EQ(sent(), (std::multiset<std::string>{"stage1_level1_1", "stage1_level2_3", "stage1_level3_2"}));
    }
    EXPECT_TRUE(Files().QueuedEntries().empty()) << "the back-end took them";
    Engine::Http::ResetDefault();
    Network::ResetSettings();
}

// On failure the result tells whether a record was stored for the user's stage. Stages 1 and 2 get
// one from a good sync first. Stage 3 has none, although those syncs wrote its rewards file, so
// the sync returns false and leaves the user's books alone.
TEST_F(StickerSync, AFailedSyncTakesTheStoredRecordAndChangesNoFile) {
    struct Case {
        int stage;
        bool stored;
    } cases[] = {{1, true}, {2, true}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        TheUser().Stage = c.stage;
        if (c.stored) {
            ASSERT_TRUE(SyncStickers(true, Answer({"stage1_level1_1", "stage2_level1_sh_2"})));
        }
        // Taken after the good sync and before the failed one, so only changes made by the failure
        // count.
        const auto before = HubTest::AllFiles(Data());
        // Markers compared by pointer: an equal one afterwards means the sync did not replace that
        // book. Only the book of the user's own stage may change.
        auto keep1 = std::make_shared<JsonObjects::JsonReward>();
        auto keep2 = std::make_shared<JsonObjects::JsonStage2Reward>();
        TheUser().Rewards = keep1;
        TheUser().Stage2Rewards = keep2;

        EXPECT_EQ(SyncStickers(false, Answer({"stage1_level2_2"})), c.stored);
        EXPECT_EQ(HubTest::AllFiles(Data()), before);
        if (!c.stored) {
            EXPECT_EQ(TheUser().Rewards, keep1);
            EXPECT_EQ(TheUser().Stage2Rewards, keep2);
        } else if (c.stage == 1) {
            ASSERT_TRUE(TheUser().Rewards);
            EXPECT_TRUE(TheUser().Rewards->levels[0].rewards[0]);
            EXPECT_FALSE(TheUser().Rewards->levels[1].rewards[1]) << "the failed answer is not read";
            EXPECT_EQ(TheUser().Stage2Rewards, keep2);
        } else {
            ASSERT_TRUE(TheUser().Stage2Rewards);
            // From the stored "stage2_level1_sh_2": level 1, its first sound, number 2.
            EXPECT_TRUE(TheUser().Stage2Rewards->levels[0].sounds[0].rewards[1]);
            EXPECT_EQ(TheUser().Rewards, keep1);
        }
    }
}

TEST_F(StickerSync, NoRewardsFileIsWrittenOutsideTheUsersFolder) {
    // Only the preference changes, and the user object still says "ann", so the refusal below
    // rests on the name in the preferences.
    Engine::Store::Preferences::Instance().SetString("CurrentUsername", "../../escape");
    EXPECT_FALSE(WriteRewardsFiles(BuildBooks(Answer({}))));
    EXPECT_FALSE(fs::exists(Temp() / "escape"));
    // Where "../../escape" leads when it is joined to the data folder: two folders up.
    EXPECT_FALSE(fs::exists(Data().parent_path().parent_path() / "escape"));
}

}  // namespace
