// The offline queue file: inserts with the one-entry-per-attempt rule, pops by id, ids that
// stay unique, game records kept byte for byte, and damaged files set aside with every entry
// that still reads taken back.
#include "tests/HubFixture.h"

#include "_PROJECT/RecordForms.h"
#include "engine/core/Text.h"
#include "engine/json/Json.h"
#include "engine/store/RecordFile.h"

#include <functional>
#include <set>

namespace {

using namespace Quendle::Container;
using HubTest::Slurp;
using HubTest::Spit;
using Models::GameTypes;
namespace fs = std::filesystem;

// Builds uploads without a listener and reads the queue back in two ways. Tests insert, pop and
// load through Files(), and Stored() shows what a reader of the queue gets, while Slurp on
// QueueFile() shows the bytes really on disk. Damage is made by writing altered bytes over that
// path between two calls, so the next call has to cope with them.
class Queue : public HubTest::Hub {
public:
    // The stage score is fixed at 40 and only the level varies, so uploads for different levels
    // can be told apart by currentLevel.
    ApiRequest LevelUpload(const std::string& user, int level) {
        return ApiRequest(user, LevelScoreDto(3, 1, level, 40), RequestTypes::SET_LEVEL_SCORES, nullptr);
    }
    // User, game and attempt time are parameters because the tests vary them to see when one entry
    // replaces another; details is the record's text as given.
    ApiRequest GameUpload(const std::string& user, GameTypes game, const std::string& attempt, const std::string& details) {
        return ApiRequest(user, GameScoreDto(game, 0, 1, GameRecordJson{details}, attempt), RequestTypes::SET_GAME_SCORES,
                          nullptr);
    }
    // A queue that cannot be read also comes back as an empty list, so tests that need to tell the
    // two apart call LoadQueue themselves.
    std::vector<ApiRequest> Stored() {
        auto queue = Files().LoadQueue();
        return queue ? *queue : std::vector<ApiRequest>{};
    }
    fs::path QueueFile() const { return Data() / "Queue.dat"; }
};

TEST_F(Queue, InsertKeepsOneEntryPerGameAttemptAndPopRemovesByIdOnly) {
    auto first = LevelUpload("amy", 2);
    auto second = LevelUpload("amy", 2);  // the same level score failing twice: two entries
    auto word1 = GameUpload("amy", GameTypes::WORD_BUILDER, "12/26/2026 09:05:00", R"({"words":1})");
    auto word2 = GameUpload("amy", GameTypes::WORD_BUILDER, "12/26/2026 09:05:00", R"({"words":2})");
    auto otherGame = GameUpload("amy", GameTypes::SOUNDS_AND_SYMBOLS, "12/26/2026 09:05:00", R"({"sns":1})");
    auto otherAttempt = GameUpload("amy", GameTypes::WORD_BUILDER, "12/26/2026 09:07:00", R"({"words":1})");
    auto sticker = ApiRequest("ben", StickerDto("stage2_level1_sh_1"), RequestTypes::SET_STICKERS, nullptr);
    for (ApiRequest* request : {&first, &second, &word1, &otherGame, &otherAttempt, &sticker}) Files().InsertRequest(*request);
    Files().InsertRequest(word2);  // all within one frame

    auto stored = Stored();
    ASSERT_EQ(stored.size(), 6u);
    std::set<std::int64_t> ids;
    for (const auto& entry : stored) {
        ids.insert(entry.id);
        EXPECT_FALSE(entry.listener);
    }
    EXPECT_EQ(ids.size(), 6u) << "ids must be unique even within one frame";
    EXPECT_EQ(stored[0].id, first.id);
    EXPECT_EQ(stored[1].id, second.id);
    EXPECT_NE(first.id, second.id);
    // The later upload of the attempt replaced the earlier one, at the end, with a later id.
    EXPECT_EQ(stored[5].id, word2.id);
    EXPECT_GT(word2.id, word1.id);
    ASSERT_TRUE(stored[5].Payload<GameScoreDto>());
    EXPECT_EQ(*stored[5].Payload<GameScoreDto>()->LevelScore(), R"({"words":2})");
    EXPECT_EQ(stored[2].Payload<GameScoreDto>()->gameType, GameTypes::SOUNDS_AND_SYMBOLS);
    EXPECT_EQ(stored[3].Payload<GameScoreDto>()->attemptDatetime, "12/26/2026 09:07:00");
    EXPECT_EQ(stored[4].Username(), "ben");
    EXPECT_EQ(stored[4].type, RequestTypes::SET_STICKERS);
    EXPECT_EQ(stored[4].Payload<StickerDto>()->stickerName, "stage2_level1_sh_1");
    EXPECT_EQ(stored[0].Payload<LevelScoreDto>()->currentLevel, 2);
    EXPECT_EQ(stored[0].Payload<LevelScoreDto>()->stageScore, 40);

    // A pop removes exactly the entry with its id; an unknown id removes nothing.
    Files().PopRequest(stored[1]);
    ApiRequest unknown = LevelUpload("amy", 9);
    unknown.id = 999999;
    Files().PopRequest(unknown);
    auto after = Stored();
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after[0].id, first.id);
    EXPECT_EQ(after[1].id, stored[2].id);

    // Another learner's upload of an attempt of the same game, time and level is hers alone.
    auto hers = GameUpload("cat", GameTypes::WORD_BUILDER, "12/26/2026 09:05:00", R"({"words":3})");
    Files().InsertRequest(hers);
    auto both = Stored();
    ASSERT_EQ(both.size(), 6u);
    EXPECT_EQ(both[4].id, word2.id);
    EXPECT_EQ(both[5].Username(), "cat");
}

TEST_F(Queue, IdsStayUniqueAcrossRunsAndAgainstStoredEntries) {
    std::vector<ApiRequest> requests;
    for (int i = 0; i < 3; ++i) requests.push_back(LevelUpload("amy", i + 1));
    Player().RunFor(2.0);  // 2000 ms since start
    for (auto& request : requests) Files().InsertRequest(request);
    // The first id is the clock in milliseconds. The other two are inserted at the same instant,
    // so each takes the previous id plus one.
    EXPECT_EQ(requests[0].id, 2000);
    EXPECT_EQ(requests[1].id, 2001);
    EXPECT_EQ(requests[2].id, 2002);

    // A new run starts its clock at 0 again; its ids still follow the stored ones.
    Restart();
    // Stands for a new process, which remembers no earlier id; the next one has to be worked out
    // from the queue file.
    FileManager::ResetIds();
    auto next = LevelUpload("amy", 4);
    Files().InsertRequest(next);
    // The clock alone would give a value far below 2000, so the highest stored id decides: 2002 +
    // 1 = 2003.
    EXPECT_EQ(next.id, 2003);
    // The request object from before the restart still finds its entry, because a pop goes by id.
    Files().PopRequest(requests[1]);
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].id, 2000);
    EXPECT_EQ(stored[1].id, 2002);
    EXPECT_EQ(stored[2].id, 2003);
}

TEST_F(Queue, AGameRecordIsKeptByteForByteAndNoPasswordIsEverStored) {
    // Holds forms that parsing and writing again could change: an escaped letter, escaped quotes,
    // an exponent, and an integer above the signed 64-bit maximum of 9223372036854775807.
    const std::string details =
        R"({"word":"sh\u00e9 \"q\"","percent":0.85,"time":"00:01:02.50","nested":{"a":[1,2.5e-7,true,null]},"big":12345678901234567890})";
    auto upload = GameUpload("amy", GameTypes::MEGA_MATCH_1, "12/26/2026 09:05:00", details);
    Files().InsertRequest(upload);
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(*stored[0].Payload<GameScoreDto>()->LevelScore(), details);

    ApiRequest login("amy", LoginDto("amy", "pw-Secret-123"), RequestTypes::LOGIN, nullptr);
    Files().InsertRequest(login);
    EXPECT_EQ(Stored().size(), 1u);
    // SaveQueue is a second way into the file; it leaves the login out and still reports success
    // for the rest.
    ASSERT_TRUE(Files().SaveQueue({stored[0], login}));
    EXPECT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Slurp(QueueFile()).find("pw-Secret-123"), std::string::npos);
    EXPECT_FALSE(log_.ContainsSubstring("pw-Secret-123"));
    EXPECT_TRUE(log_.ContainsSubstring("A sign-in request is never stored in the offline queue"));

    Files().DeleteQueue();
    EXPECT_FALSE(fs::exists(QueueFile()));
}

// A damaged queue file is moved aside (its bytes kept) at the next load, insert or pop, and
// every entry that still reads whole goes back into the queue: a flipped bit, a cut tail or a
// damaged header costs at most the entries it touches. A file of the older form cannot be
// checked entry by entry, so a damaged one gives nothing back.
TEST_F(Queue, ADamagedQueueFileIsSetAsideAndEveryEntryThatStillReadsIsKept) {
    // A bit of the file's bytes flipped; where an entry's line begins (0 = the first entry).
    auto flip = [](std::string bytes, std::size_t at) {
        bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
        return bytes;
    };
    auto lineOf = [](const std::string& bytes, int entry) {
        std::size_t at = bytes.find("QUEUE 2\n");
        for (int i = 0; i <= entry; ++i) at = bytes.find('\n', at) + 1;
        return at;
    };
    struct Damage {
        const char* name;
        std::function<std::string(const std::string&)> apply;
        bool aKept, bKept;
    };
    const Damage damages[] = {
        {"garbage", [](const std::string&) { return std::string("\x00\x01garbage", 9); }, false, false},
        {"truncated", [](const std::string& good) { return good.substr(0, good.size() - 7); }, true, false},
        {"a bit of b's score", [&](const std::string& good) { return flip(good, good.find("\"levelScore\":3", lineOf(good, 1)) + 13); },
         true, false},
        {"a bit of a's line break", [&](const std::string& good) { return flip(good, lineOf(good, 1) - 1); }, false, true},
        {"a bit of the header's checksum", [&](const std::string& good) { return flip(good, 13); }, true, true},
        {"a bit of the marker", [&](const std::string& good) { return flip(good, 17); }, true, true},
        {"not a queue", [](const std::string&) { return Engine::Store::EncodeRecordFile(R"({"Queue":5})"); }, false, false},
        {"the older form with a bit flipped",
         [&](const std::string& good) {
             // The same two entries as one JSON record, as older versions wrote the queue.
             auto body = RecordForms::DecodeQueueData(*Engine::Store::DecodeRecordFile(good));
             std::string json = "{\"Queue\":[";
             for (std::size_t i = 0; i < body->record.Queue.size(); ++i)
                 json += (i ? "," : "") + *RecordForms::EncodeQueueEntry(body->record.Queue[i]);
             json += "]}";
             return flip(Engine::Store::EncodeRecordFile(json), 30);
         },
         false, false},
    };
    struct Operation {
        const char* name;
        bool insert, popA;
    };
    const Operation operations[] = {{"load", false, false}, {"insert", true, false}, {"pop", false, true}};
    for (const auto& damage : damages)
        for (const auto& operation : operations) {
            SCOPED_TRACE(std::string(damage.name) + ", " + operation.name);
            fs::remove_all(Data());
            auto a = LevelUpload("amy", 1), b = LevelUpload("amy", 2);
            Files().InsertRequest(a);
            Files().InsertRequest(b);
            const std::string bad = damage.apply(Slurp(QueueFile()));
            Spit(QueueFile(), bad);
            log_.Clear();

            if (operation.insert) {
                auto request = LevelUpload("amy", 5);
                Files().InsertRequest(request);
            } else if (operation.popA) {
                Files().PopRequest(a);
            } else {
                (void)Files().LoadQueue();
            }
            EXPECT_TRUE(log_.ContainsSubstring("Record file " + QueueFile().string() + " is damaged")) << log_.Dump();
            EXPECT_EQ(Slurp(Data() / "Queue.dat.corrupt-1"), bad) << "the damaged file is kept as it was";
            std::vector<int> levels;
            for (const auto& entry : Stored()) levels.push_back(entry.Payload<LevelScoreDto>()->currentLevel);
            std::vector<int> expected;
            if (damage.aKept && !operation.popA) expected.push_back(1);
            if (damage.bKept) expected.push_back(2);
            if (operation.insert) expected.push_back(5);
            EXPECT_EQ(levels, expected);
            if (damage.aKept || damage.bKept) {
                const int kept = int(damage.aKept) + int(damage.bKept);
                EXPECT_TRUE(log_.ContainsSubstring(Engine::Format("{0} entries were taken back into the queue", kept)))
                    << log_.Dump();
            }
            EXPECT_FALSE(fs::exists(Data() / "Queue.dat.corrupt-2")) << "the next read finds a clean queue";
        }
}

// Entries that cannot be read although their lines are whole (written by another version, say)
// cost only themselves: the others, of every user, stay queued, and the file's bytes are kept
// in a copy beside it. A file of the older form, one JSON record, is read the same way and
// written in the current form at its next change.
TEST_F(Queue, UnreadableEntriesAreSetAsideAndEveryReadableEntryIsKept) {
    const std::string bad[] = {
        R"({"id":90,"username":"amy","requestData":{"kind":"LoginDto","value":{}},"type":0})",
        R"({"id":91,"requestData":null,"type":3})",
        R"({"id":"x","username":"bob","requestData":{"kind":"StickerDto","value":{"stickerName":7}},"type":7})",
    };
    struct Operation {
        const char* name;
        std::function<void(Queue&)> run;
        std::size_t entriesAfter;
    };
    const Operation operations[] = {
        {"load", [](Queue& q) { ASSERT_TRUE(q.Files().LoadQueue()); }, 3},
        {"insert", [](Queue& q) {
             auto request = q.LevelUpload("amy", 5);
             q.Files().InsertRequest(request);
         }, 4},
        {"pop", [](Queue& q) {
             auto request = q.LevelUpload("amy", 1);
             request.id = q.Stored().front().id;
             q.Files().PopRequest(request);
         }, 2},
    };
    for (bool olderForm : {false, true})
        for (const auto& operation : operations) {
            SCOPED_TRACE(std::string(operation.name) + (olderForm ? ", older form" : ""));
            Player().RunFrame();  // the last case's removals written
            fs::remove_all(Data());
            auto a = LevelUpload("amy", 1), b = LevelUpload("bob", 2), c = GameUpload("cy", GameTypes::WORD_BUILDER, "t", "{}");
            a.id = 1;
            b.id = 2;
            c.id = 3;
            std::vector<std::string> texts = {bad[0], *RecordForms::EncodeQueueEntry(a), bad[1],
                                              *RecordForms::EncodeQueueEntry(b), bad[2], *RecordForms::EncodeQueueEntry(c)};
            std::string body;
            if (olderForm) {
                body = "{\"Queue\":[";
                for (std::size_t i = 0; i < texts.size(); ++i) body += (i ? "," : "") + texts[i];
                body += "]}";
            } else {
                body = RecordForms::QueueBody(texts);
            }
            const std::string damaged = Engine::Store::EncodeRecordFile(body);
            fs::create_directories(Data());
            Spit(QueueFile(), damaged);
            Files().ResetIds();
            log_.Clear();

            operation.run(*this);
            EXPECT_TRUE(log_.ContainsSubstring("holds 3 entries that cannot be read")) << log_.Dump();
            EXPECT_EQ(Slurp(Data() / "Queue.dat.corrupt-1"), damaged) << "the file's bytes are kept";
            auto stored = Stored();
            ASSERT_EQ(stored.size(), operation.entriesAfter);
            std::set<std::string> users;
            for (auto& entry : stored) users.insert(entry.Username());
            EXPECT_EQ(users.count("bob"), 1u) << "other users' entries stay";
            EXPECT_FALSE(fs::exists(Data() / "Queue.dat.corrupt-2")) << "the next read finds a clean queue";
            auto now = Engine::Store::DecodeRecordFile(Slurp(QueueFile()));
            ASSERT_TRUE(now);
            EXPECT_EQ(now->rfind("QUEUE 2\n", 0), 0u) << "rewritten in the current form";
        }
}

// The removals of one frame are written as one rewrite at its end; reads in between already
// leave them out, and a write of the queue meanwhile takes them along.
TEST_F(Queue, TheRemovalsOfOneFrameAreWrittenTogetherAtItsEnd) {
    std::vector<ApiRequest> requests;
    for (int level = 1; level <= 5; ++level) requests.push_back(LevelUpload("amy", level));
    for (auto& r : requests) Files().InsertRequest(r);
    // Decodes the file directly and not through Files(), which would hide removals still waiting
    // to be written. The 99 for an undecodable queue matches none of the expected counts.
    auto onDisk = [&] {
        auto body = Engine::Store::DecodeRecordFile(Slurp(QueueFile()));
        EXPECT_TRUE(body);
        auto decoded = RecordForms::DecodeQueueData(body ? *body : std::string("{}"));
        return decoded ? decoded->record.Queue.size() : std::size_t(99);
    };
    ASSERT_EQ(onDisk(), 5u);

    // Takes out levels 1, 3 and 5, leaving levels 2 and 4.
    for (int i : {0, 2, 4}) Files().PopRequest(requests[static_cast<std::size_t>(i)]);
    EXPECT_EQ(onDisk(), 5u) << "nothing is written before the frame ends";
    EXPECT_EQ(Stored().size(), 2u) << "but reads leave the removed entries out";
    Player().RunFrame();
    EXPECT_EQ(onDisk(), 2u) << "one rewrite at the end of the frame";

    Files().PopRequest(requests[1]);
    auto extra = LevelUpload("amy", 9);
    Files().InsertRequest(extra);  // written at once, the pending removal with it
    // The count is 2 before and after, as one entry left and one came, so the ids below are what
    // prove both changes.
    EXPECT_EQ(onDisk(), 2u);
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].id, requests[3].id);
    EXPECT_EQ(stored[1].id, extra.id);

    // A removal still waiting when the store goes is written then.
    Files().PopRequest(requests[3]);
    // No frame runs after the pop, so only closing the player can bring the file down to the one
    // entry, extra.
    ClosePlayer();
    EXPECT_EQ(onDisk(), 1u);
}

TEST_F(Queue, AQueueThatCannotBeReadIsNeverOverwritten) {
    fs::create_directories(QueueFile());  // something that is not a file is in the way
    auto request = LevelUpload("amy", 1);
    Files().InsertRequest(request);
    EXPECT_TRUE(fs::is_directory(QueueFile()));
    EXPECT_TRUE(log_.ContainsSubstring("The offline queue cannot be read; the upload is not queued"));
    EXPECT_FALSE(Files().LoadQueue());
}

}  // namespace
