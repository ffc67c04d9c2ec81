// A session that uploads, killed at random moments: a learner's game scores, level scores and
// stickers go to the local back-end over HTTP (the first ones answered 504) while the program
// is killed; the program then starts again, the learner signs in online and the queue is
// replayed. The back-end must end with every upload that had been made before the kill
// exactly once, the one being made at the kill at most once, and nothing else.
//
// The back-end runs as its own program, so that this process has no other thread when it forks
// the session (a lock another thread held at the fork would be held for ever in the child).
#include "_PROJECT/Network.h"
#include "_PROJECT/tests/HubFixture.h"
#include "backend/Store.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/Http.h"
#include "engine/store/tests/KillCount.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <random>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace Quendle::Container;
namespace fs = std::filesystem;

constexpr int kLevels = 4;            // levels played in a session: three uploads each
constexpr int kUploads = 3 * kLevels;

// What the killed session had done, shared with it.
struct Progress {
    std::atomic<int> made{0};  // uploads made (stored, and handed to the client to send)
    std::atomic<bool> done{false};
};

std::string Details(int level) {
    return Engine::Format(R"({{"stage":1,"level":{0},"attempt_datetime":"01/0{0}/2027 10:00:00","words":[{0}]}})", level);
}
int LevelScoreOf(int level) { return 1 + level % 4; }
std::string StickerOf(int level) { return Engine::Format("stage1_level{0}_1", level); }

// A folder in memory when the system has one: a kill (unlike a power cut) loses nothing that
// reached the file system, so the session's files and the back-end's database need not wait
// for the disk, and the many sessions run in seconds.
class MemoryFolder {
public:
    MemoryFolder() {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "quendle-kills-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~MemoryFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// quendle-backend on a free loopback port with its database in `database`, the first uploads of
// each kind answered 504.
class BackendProgram {
public:
    explicit BackendProgram(const fs::path& database) {
        int out[2];
        if (::pipe(out) != 0) std::abort();
        std::vector<std::string> args = {QUENDLE_BACKEND_PROGRAM, "--port", "0", "--quiet", "--db", database.string(),
                                         "--script-fault", "POST:gameScore=504x40", "--script-fault", "POST:score=504x40"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
        ::close(out[0]);
        const auto colon = line.rfind(':');
        if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) std::abort();
        url_ = "http://127.0.0.1:" + line.substr(colon + 1);
    }
    ~BackendProgram() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& Url() const { return url_; }

private:
    pid_t pid_ = -1;
    std::string url_;
};

class KilledSession : public HubTest::Hub {
protected:
    KilledSession() : backend_(memory_.Path() / "backend.sqlite"), data_((memory_.Path() / "backend.sqlite").string(),
                                                                          Quendle::Backend::PasswordCost::Minimal) {
        Engine::Store::DataFolder::SetCurrent(memory_.Path() / "data");
        Engine::Http::SetDefault(std::make_shared<Engine::Http::CurlTransport>());
        Network::Settings().overrideBaseUrl = backend_.Url();
        progress_ = static_cast<Progress*>(
            ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        new (progress_) Progress();
    }
    ~KilledSession() override {
        ClosePlayer();
        Engine::Http::ResetDefault();
        Network::ResetSettings();
        ::munmap(progress_, sizeof(Progress));
    }

    // The learner signed in as the sign-in screen leaves her, on a program just started.
    void SignedIn(const std::string& login) {
        Restart();
        QuendleTest::ForgetHubServices();
        auto& user = TheUser();
        user.Username = login;
        user.Stage = user.ActiveStage = 1;
        user.CurrentLevel = 1;
        user.SetToken(data_.IssueToken(data_.FindAccount(login)->id));
    }

    // The session: each level's game score, level score and sticker, frames running between.
    [[noreturn]] void PlayAndExit(const std::string& login) {
        // A transport of its own: no connection is shared with the parent.
        Engine::Http::SetDefault(std::make_shared<Engine::Http::CurlTransport>());
        SignedIn(login);
        auto& net = Network::Instance();
        for (int level = 1; level <= kLevels; ++level) {
            net.Send(ApiRequest(login, GameScoreDto(Models::GameTypes::WORD_BUILDER, 3, 1, GameRecordJson{Details(level)},
                                                    Engine::Format("01/0{0}/2027 10:00:00", level)),
                                RequestTypes::SET_GAME_SCORES, nullptr));
            progress_->made.fetch_add(1);
            Player().RunFrames(2);
            net.Send(ApiRequest(login, LevelScoreDto(LevelScoreOf(level), 1, level, 0), RequestTypes::SET_LEVEL_SCORES, nullptr));
            progress_->made.fetch_add(1);
            Player().RunFrames(2);
            net.Send(ApiRequest(login, StickerDto(StickerOf(level)), RequestTypes::SET_STICKERS, nullptr));
            progress_->made.fetch_add(1);
            Player().RunFrames(2);
        }
        Player().RunUntil([&] { return Player().runtime().RunningRoutineCount() == 0; }, 60);
        progress_->done.store(true);
        ClosePlayer();
        ::_exit(0);
    }

    // How many times the back-end holds upload i (0-based: level i / 3 + 1, kind i % 3).
    int Held(std::int64_t id, int i) {
        const int level = i / 3 + 1;
        switch (i % 3) {
            case 0: {
                int n = 0;
                for (const auto& u : data_.GameUploads(id)) n += u.details == Details(level);
                return n;
            }
            case 1: return data_.LevelScores(id, 1, kLevels)[static_cast<std::size_t>(level - 1)] == LevelScoreOf(level);
            default: {
                int n = 0;
                for (const auto& s : data_.Stickers(id)) n += s.name == StickerOf(level);
                return n;
            }
        }
    }

    MemoryFolder memory_;
    BackendProgram backend_;
    Quendle::Backend::Store data_;  // the back-end's database, read and arranged from here
    Progress* progress_ = nullptr;
};

TEST_F(KilledSession, EveryUploadMadeBeforeAKillReachesTheBackEndExactlyOnce) {
    int accounts = 0;
    auto newLearner = [&] {
        Quendle::Backend::NewAccount account;
        account.login = "kid" + std::to_string(++accounts);
        account.password = "pw";
        account.stage = 1;
        account.level = 1;
        return std::make_pair(account.login, data_.AddAccount(account));
    };
    auto fork = [&](const std::string& login) {
        progress_->made = 0;
        progress_->done = false;
        pid_t child = ::fork();
        if (child == 0) PlayAndExit(login);
        return child;
    };

    // One whole session, timed: the kills land anywhere within it.
    auto [firstLogin, firstId] = newLearner();
    const auto timed = std::chrono::steady_clock::now();
    pid_t whole = fork(firstLogin);
    ASSERT_GT(whole, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(whole, &status, 0), whole);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0 && progress_->done);
    const auto sessionTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - timed);
    for (int i = 0; i < kUploads; ++i) ASSERT_EQ(Held(firstId, i), 1) << "upload " << i << " of an unkilled session";

    const int wanted = ::StoreTest::KillsToRun(200);
    const auto start = std::chrono::steady_clock::now();
    std::mt19937 random(20270104);
    // The kill comes anywhere within the session: the span narrows when a session ends first
    // (the later ones, past the 504s, are quicker) and widens again when kills come early.
    double span = static_cast<double>(sessionTime.count());
    int kills = 0, finished = 0, replayed = 0, madeSeen[kUploads + 1] = {};
    for (int round = 0; kills < wanted; ++round) {
        auto [login, id] = newLearner();
        pid_t child = fork(login);
        ASSERT_GT(child, 0);
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::microseconds(std::uniform_int_distribution<long>(0, static_cast<long>(span))(random));
        while (std::chrono::steady_clock::now() < until) {
        }
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const int made = progress_->made.load();
        if (WIFSIGNALED(status)) {
            ++kills;
            if (made < kUploads) span *= 1.02;
        } else {
            ++finished;
            span *= 0.8;
        }
        ++madeSeen[made];

        // The program again, online: the learner signs in and the queue is replayed.
        SignedIn(login);
        Network::Instance().CheckQueue();
        ASSERT_TRUE(Player().RunUntil([&] {
            return Files().QueuedEntries().empty() && Player().runtime().RunningRoutineCount() == 0;
        }, 120)) << "round " << round << ": " << log_.Dump();
        replayed += made > 0;

        for (int i = 0; i < kUploads; ++i) {
            const int held = Held(id, i);
            if (i < made) ASSERT_EQ(held, 1) << "round " << round << ", upload " << i << " of " << made << " made";
            else if (i == made) ASSERT_LE(held, 1) << "round " << round << ", the upload being made at the kill";
            else ASSERT_EQ(held, 0) << "round " << round << ", upload " << i << " was never made";
        }
        for (const auto& name : HubTest::Names(memory_.Path() / "data")) ASSERT_EQ(name.find(".corrupt-"), std::string::npos) << name;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int spread = 0;
    for (int n : madeSeen) spread += n > 0;
    std::cout << "[upload kill test] " << kills << " kills (and " << finished << " sessions that ended first) in " << seconds
              << " s; the first whole session took " << sessionTime.count() << " us; kills after " << spread
              << " different numbers of uploads made\n";
    RecordProperty("kills", kills);
    EXPECT_GE(spread, kUploads / 2) << "the kills landed all over the session";
}

}  // namespace
