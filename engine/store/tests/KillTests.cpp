// A writer killed at random points never leaves a record file torn: after every kill each
// file reads back as exactly one of the records that were written to it.
#include "engine/store/RecordFile.h"

#include "engine/store/Files.h"

#include "engine/store/tests/KillCount.h"
#include "engine/store/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace KillFixture {

struct Sample {
    int seq = 0;
    std::string fill;
    std::vector<int> numbers;
    bool operator==(const Sample&) const = default;
};
QUENDLE_JSON_RECORD(Sample, seq, fill, numbers)

// Alternating small and large contents, so that a mix of two versions cannot pass for one.
Sample Make(int seq, int file) {
    Sample s;
    s.seq = seq;
    bool large = (seq + file) % 2 == 1;
    s.fill.assign(large ? 20000 : 200, static_cast<char>('a' + (seq + file) % 26));
    for (int i = 0; i < (large ? 400 : 4); ++i) s.numbers.push_back(seq * 31 + i + file);
    return s;
}

}  // namespace KillFixture

namespace {

using Engine::Store::DataFolder;
using Engine::Store::ReadRecord;
using Engine::Store::ReadStatus;
using Engine::Store::WriteRecord;
using KillFixture::Make;
using KillFixture::Sample;

const char* const kFiles[] = {"Queue.dat", "ann/stage1/GameScoreData.dat"};

// Writes both files again and again, once it has said that it runs. Through the background
// writer, the writes are queued as the program queues them, with a wait for the disk now and
// then as a routine waits before sending what it wrote down.
[[noreturn]] void WriteForever(const DataFolder& data, int firstSeq, std::atomic<long>* running, bool background) {
    if (background) Engine::Store::Files::StartBackgroundWriter();
    running->store(1);
    for (int seq = firstSeq;; ++seq) {
        for (int f = 0; f < 2; ++f)
            if (!WriteRecord(data, kFiles[f], Make(seq, f))) ::_exit(3);
        if (background && seq % 3 == 0) Engine::Store::Files::Flush();
    }
}

void Spin(std::chrono::microseconds span) {
    auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until) {
    }
}

// Written at once, or through the background writer.
class KilledWriter : public ::testing::TestWithParam<bool> {};

TEST_P(KilledWriter, RecordFilesAreNeverTorn) {
    const bool background = GetParam();
    StoreTest::TempFolder temp;
    DataFolder data(temp / "data");
    ASSERT_TRUE(data.CreateFolder("ann/stage1"));
    for (int f = 0; f < 2; ++f) ASSERT_TRUE(WriteRecord(data, kFiles[f], Make(0, f)));

    const int wanted = StoreTest::KillsToRun(300);
    // Set by the current writer once it runs, shared with it.
    auto* written = static_cast<std::atomic<long>*>(
        ::mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(written, MAP_FAILED);
    new (written) std::atomic<long>(0);
    const auto start = std::chrono::steady_clock::now();
    // The kill lands anywhere in the writer's first few writes: at least 4 ms after it starts,
    // longer where one write takes long (a slow disk's flushes, a sanitizer build), so that the
    // kills fall between writes as well as inside them.
    const auto timed = std::chrono::steady_clock::now();
    for (int f = 0; f < 2; ++f) ASSERT_TRUE(WriteRecord(data, kFiles[f], Make(0, f)));
    const auto perWrite = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - timed) / 2;
    std::mt19937 random(12345);
    std::uniform_int_distribution<long> spin(0, std::max<long>(4000, 4 * perWrite.count()));  // microseconds before the kill

    int kills = 0, changed = 0, leftovers = 0;
    int lastSeq[2] = {0, 0};
    for (; kills < wanted; ++kills) {
        const int firstSeq = (kills + 1) * 100000;
        written->store(0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) WriteForever(data, firstSeq, written, background);
        // Once the writer runs (on a busy machine it may take a while to be scheduled), the kill
        // lands anywhere in its first writes.
        const auto started = std::chrono::steady_clock::now();
        while (written->load() == 0 && std::chrono::steady_clock::now() - started < std::chrono::seconds(2)) {
        }
        Spin(std::chrono::microseconds(spin(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself: " << status;

        bool moved = false;
        for (int f = 0; f < 2; ++f) {
            auto read = ReadRecord<Sample>(data, kFiles[f]);
            ASSERT_EQ(read.status, ReadStatus::Ok) << "after kill " << kills << ": " << kFiles[f] << " " << read.error;
            ASSERT_EQ(read.record, Make(read.record.seq, f)) << "after kill " << kills;
            // Either untouched, or a record this writer wrote.
            ASSERT_TRUE(read.record.seq == lastSeq[f] || read.record.seq >= firstSeq) << "after kill " << kills;
            moved = moved || read.record.seq != lastSeq[f];
            lastSeq[f] = read.record.seq;
        }
        changed += moved ? 1 : 0;
        // A kill between creating the temporary file and the rename leaves that file behind;
        // count them and clear them away.
        for (const auto& folder : {temp / "data", temp / "data" / "ann" / "stage1"})
            for (const auto& name : StoreTest::Names(folder))
                if (name.find(".tmp-") != std::string::npos) {
                    ++leftovers;
                    std::filesystem::remove(folder / name);
                }
    }
    ::munmap(written, sizeof(std::atomic<long>));
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "[kill test" << (background ? ", background writer" : "") << "] " << kills << " kills in " << seconds << " s; files advanced after " << changed
              << " kills; " << leftovers << " temporary files left by kills mid-write; no torn or damaged file\n";
    RecordProperty("kills", kills);
    RecordProperty("advanced", changed);
    RecordProperty("leftovers", leftovers);
    EXPECT_EQ(kills, wanted);
    // The kills really landed while writing: the files moved on after a good share of them.
    EXPECT_GT(changed, kills / 10);
}

INSTANTIATE_TEST_SUITE_P(Writes, KilledWriter, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Background") : std::string("AtOnce"); });

}  // namespace
