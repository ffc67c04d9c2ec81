// The save store killed at random points while it rewrites the game-score table and the
// offline queue: afterwards each file reads back whole, as its old or its new record.
#include "tests/HubFixture.h"

#include "engine/core/Text.h"
#include "engine/store/tests/KillCount.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace Quendle::Container;
namespace fs = std::filesystem;

// Two tables of different sizes, so that a mix of the two cannot pass for either.
std::shared_ptr<JsonObjects::GameScoreData> Table(bool large) {
    auto table = std::make_shared<JsonObjects::GameScoreData>();
    for (int level = 1; level <= (large ? 23 : 2); ++level)
        table->levels.push_back({level, std::vector<int>(6, large ? 4 : 1)});
    return table;
}

ApiRequest Upload(int level, const std::string& details) {
    return ApiRequest("amy", GameScoreDto(Models::GameTypes::WORD_BUILDER, 0, 1, GameRecordJson{details},
                                          Engine::Format("12/26/2026 09:0{0}:00", level)),
                      RequestTypes::SET_GAME_SCORES, nullptr);
}

void Spin(std::chrono::microseconds span) {
    auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until) {
    }
}

class KilledStore : public HubTest::Hub {};

TEST_F(KilledStore, FilesAreAlwaysTheOldOrTheNewRecord) {
    const std::string bigDetails(6000, 'w');
    std::vector<ApiRequest> base = {Upload(1, R"({"word":"sat"})"), Upload(2, "{\"words\":\"" + bigDetails + "\"}")};
    for (auto& request : base) Files().InsertRequest(request);
    ASSERT_TRUE(Files().SaveGameScoreData("amy", Table(false), 1));
    const auto small = *Table(false);
    const auto large = *Table(true);
    const std::string extraDetails = R"({"word":"pin","percent":0.85})";

    // Iterations the writer has finished, shared with it.
    auto* progress = static_cast<std::atomic<long>*>(
        ::mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(progress, MAP_FAILED);
    new (progress) std::atomic<long>(0);

    // One round of the writer's work, timed here, sets how long to let each writer run
    // before the kill: anywhere within its first three rounds.
    auto round = [&](long i) {
        bool saved = Files().SaveGameScoreData("amy", Table(i % 2 == 0), 1);
        auto extra = Upload(3, extraDetails);
        Files().InsertRequest(extra);
        Files().PopRequest(extra);
        return saved;
    };
    auto timed = std::chrono::steady_clock::now();
    ASSERT_TRUE(round(1));
    const auto roundTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - timed);

    const int wanted = ::StoreTest::KillsToRun(200);
    const auto start = std::chrono::steady_clock::now();
    std::mt19937 random(20261226);
    std::uniform_int_distribution<long> spin(0, 3 * roundTime.count() + 100);  // microseconds before the kill
    int kills = 0, tablesSeen[2] = {0, 0}, queueStates[2] = {0, 0}, leftovers = 0;
    long iterations = 0;

    for (; kills < wanted; ++kills) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The writer: the same operations the games and the back-end client use.
            for (long i = 0;; ++i) {
                if (!round(i)) ::_exit(3);
                progress->fetch_add(1);
            }
        }
        Spin(std::chrono::microseconds(spin(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself: " << status;

        auto games = Files().LoadGameScoreData("amy", 1);
        ASSERT_TRUE(games && games->gameScoreData) << "after kill " << kills << ": " << log_.Dump();
        const bool isLarge = *games->gameScoreData == large;
        ASSERT_TRUE(isLarge || *games->gameScoreData == small) << "after kill " << kills;
        ++tablesSeen[isLarge];

        auto queue = Files().LoadQueue();
        ASSERT_TRUE(queue) << "after kill " << kills << ": " << log_.Dump();
        ASSERT_TRUE(queue->size() == 2 || queue->size() == 3) << "after kill " << kills << ": " << queue->size();
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ((*queue)[i].id, base[i].id);
            EXPECT_EQ(*(*queue)[i].Payload<GameScoreDto>()->LevelScore(), *base[i].Payload<GameScoreDto>()->LevelScore());
        }
        if (queue->size() == 3) {
            EXPECT_EQ(*(*queue)[2].Payload<GameScoreDto>()->LevelScore(), extraDetails);
            ASSERT_TRUE(Files().SaveQueue(base));  // the next writer starts from the base again
        }
        ++queueStates[queue->size() - 2];

        // A kill between making the temporary file and the rename leaves that file behind;
        // count such files and clear them. Nothing may have been set aside as damaged.
        for (const fs::path& folder : {Data(), Data() / "amy" / "stage1"})
            for (const auto& name : HubTest::Names(folder)) {
                ASSERT_EQ(name.find(".corrupt-"), std::string::npos) << name;
                if (name.find(".tmp-") != std::string::npos) {
                    ++leftovers;
                    fs::remove(folder / name);
                }
            }
    }
    iterations = progress->load();
    ::munmap(progress, sizeof(std::atomic<long>));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "[hub kill test] " << kills << " kills in " << seconds << " s over " << iterations
              << " writer rounds of " << roundTime.count() << " us; game-score table small/large " << tablesSeen[0] << "/" << tablesSeen[1]
              << ", queue without/with the extra entry " << queueStates[0] << "/" << queueStates[1] << "; " << leftovers
              << " temporary files left by kills mid-write; no torn or damaged file\n";
    RecordProperty("kills", kills);
    RecordProperty("iterations", static_cast<int>(iterations));
    RecordProperty("leftovers", leftovers);
    EXPECT_EQ(kills, wanted);
    // The kills landed while the writer was busy: both versions of each file were seen.
    EXPECT_GT(iterations, 0);
    EXPECT_GT(tablesSeen[0], 0);
    EXPECT_GT(tablesSeen[1], 0);
}

}  // namespace
