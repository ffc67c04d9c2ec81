// The quendle-backend program itself: its options, its first line, what it prints, and
// that a second run serves the data of the first.
#include "backend/Server.h"
#include "backend/TestAccounts.h"
#include "backend/tests/BackendClient.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

// Starts the built program as a child process and checks it from outside: by its exit code, its
// two output pipes and HTTP on the port its first line announces. A test reads that line, turns it
// into a port, talks to it through a client, and calls Finish before looking at the collected
// output. The fixture gives each test a fresh temporary folder, so a database is shared only by
// the runs within one test. The last test starts no child and checks the host rule by a direct
// call.
extern char** environ;

namespace Quendle::Backend {
namespace {

using Testing::Bearer;
using Testing::BackendClient;

// One run of the program with its standard output and error on pipes.
class Program {
public:
    // The arguments are taken by value because the program's path is put in front as argv[0] and
    // posix_spawn wants writable char pointers. Those pointers lead into args, so args must not
    // change once argv is filled.
    explicit Program(std::vector<std::string> args) {
        int out[2], err[2];
        if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        args.insert(args.begin(), QUENDLE_BACKEND_PROGRAM);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("spawn");
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its write ends: a read reports end of file only when no write
        // end is open, so ReadAll would otherwise wait forever after the child has ended.
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    // A failed ASSERT leaves a test before Finish, so a child may still be running here; it is
    // killed and reaped. After Finish pid_ is -1 and only the pipes are left to close.
    ~Program() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
        close(err_);
    }

    // Reads byte by byte so that nothing past the newline is taken; the rest stays in the pipe for
    // Finish. Blocks until a line or end of file comes, and gives an empty string for a program
    // that ends silently.
    std::string FirstLine() {
        std::string line;
        char c = 0;
        while (read(out_, &c, 1) == 1 && c != '\n') line.push_back(c);
        // c still holds the last byte read, so a newline is recorded only if one really came, and
        // a silent run leaves Out() empty.
        stdout_ += line + (c == '\n' ? "\n" : "");
        return line;
    }
    // Sends SIGTERM (unless it has ended) and returns the exit code.
    int Finish(bool terminate = true) {
        if (terminate) kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        // Once reaped, the process number may be given to another process, so the destructor must
        // not signal it.
        pid_ = -1;
        stdout_ += ReadAll(out_);
        stderr_ = ReadAll(err_);
        // Death by a signal gives -1, so a test that expects 0 after SIGTERM also checks that the
        // program handles the signal and exits by itself.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Before Finish this holds at most the lines taken by FirstLine, and Err() is still empty.
    const std::string& Out() const { return stdout_; }
    const std::string& Err() const { return stderr_; }

private:
    static std::string ReadAll(int fd) {
        std::string text;
        char buffer[4096];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
        return text;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string stdout_;
    std::string stderr_;
};

int PortOf(const std::string& line) {
    std::smatch m;
    static const std::regex announced("listening on 127\\.0\\.0\\.1:([0-9]+)");
    if (!std::regex_match(line, m, announced)) return -1;
    return std::stoi(m[1].str());
}

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        auto pattern = (std::filesystem::temp_directory_path() / "quendle-backend-program-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so pattern names the new folder
        // afterwards.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        folder = pattern;
        // The "data" folder is left for the program to create, which lets a test check the
        // permissions it gets.
        db = (folder / "data" / "backend.sqlite").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    std::string db;
};

TEST_F(ProgramRun, ServesOnTheAnnouncedPortAndPrintsNoSecrets) {
    Program run({"--db", db, "--seed", "--port", "0"});
    auto line = run.FirstLine();
    int port = PortOf(line);
    ASSERT_GT(port, 0) << line;
    BackendClient client{port};
    auto raw = client.SignIn("ann", "ann-pass-1");
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(client.Get("/api/learner/sticker", Bearer(raw)).status, 200);
    EXPECT_EQ(client.Post("/api/learner/login", {{"username", "ann"}, {"password", "wrong-pass-9"}}).status, 401);
    EXPECT_EQ(run.Finish(), 0);
    // Shows that requests were logged at all; with an empty log the search for secrets below would
    // prove nothing.
    EXPECT_NE(run.Err().find("POST /api/learner/login 200"), std::string::npos) << run.Err();
    for (const std::string& secret : {raw, std::string("ann-pass-1"), std::string("wrong-pass-9")}) {
        EXPECT_EQ(run.Out().find(secret), std::string::npos);
        EXPECT_EQ(run.Err().find(secret), std::string::npos);
    }
    // The data folder is the user's own.
    auto mode = std::filesystem::status(folder / "data").permissions();
    // Keeps only the bits of group and others: mode 0700 leaves 0, while 0750 would leave 050 and
    // fail.
    EXPECT_EQ(mode & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST_F(ProgramRun, ServesTheFilmsOfItsFilmsFolderAndNothingElse) {
    std::filesystem::create_directories(folder / "films");
    // The length is given because the text starts with zero bytes, at which a plain conversion
    // would stop: 4 bytes and 19 characters make 23. The literal is split so that the f of "ftyp"
    // is not read as a further hex digit of \x18.
    const std::string film = std::string("\0\0\0\x18" "ftypisom film bytes", 23);
    { std::ofstream(folder / "films" / "s1l1a.mp4", std::ios::binary) << film; }
    { std::ofstream(folder / "secret.mp4", std::ios::binary) << "not a film of the folder"; }
    Program run({"--db", db, "--port", "0", "--quiet", "--films", (folder / "films").string()});
    BackendClient client{PortOf(run.FirstLine())};
    auto served = client.Get("/films/s1l1a.mp4");
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.body, film);
    // "%2F" is an encoded slash, and secret.mp4 does exist one level up, so that 404 does not come
    // from a missing file.
    struct Case {
        const char* what;
        const char* target;
    } refused[] = {
        {"a film the folder lacks", "/films/s2l1a.mp4"},
        {"a way out of the folder", "/films/..%2Fsecret.mp4"},
        {"a name with a dot", "/films/.hidden.mp4"},
        {"another kind of file", "/films/s1l1a.txt"},
    };
    for (const auto& c : refused) EXPECT_EQ(client.Get(c.target).status, 404) << c.what;
    EXPECT_EQ(run.Finish(), 0);

    // Without a folder no film is served.
    Program bare({"--db", db, "--port", "0", "--quiet"});
    BackendClient other{PortOf(bare.FirstLine())};
    EXPECT_EQ(other.Get("/films/s1l1a.mp4").status, 404);
}

TEST_F(ProgramRun, ASecondRunServesTheFirstRunsDataAndScriptedFaults) {
    std::string token;
    {
        Program first({"--db", db, "--seed", "--port", "0", "--quiet"});
        BackendClient client{PortOf(first.FirstLine())};
        // The token is kept beyond this block and used on the second run without a new sign-in or
        // --seed, so the accounts and tokens must persist as well as the scores.
        token = Bearer(client.SignIn("tess@school.test", "tess-pass-3"));
        ASSERT_EQ(client.Post("/api/learner/score",
                              {{"stage", "1"}, {"stage_score", "0"}, {"level", "5"}, {"level_score", "2"}}, token)
                      .status,
                  200);
        EXPECT_EQ(first.Finish(), 0);
        EXPECT_TRUE(first.Err().find("/api/learner/") == std::string::npos);  // --quiet
    }
    Program second({"--db", db, "--port", "0", "--script-fault", "GET:score=504x1"});
    BackendClient client{PortOf(second.FirstLine())};
    // The scripted fault counts for one request: this one gets the 504, and the same request
    // repeated below gets the real answer.
    EXPECT_EQ(client.Get("/api/learner/score?level=5&stage=1", token).status, 504);
    auto levels = client.Get("/api/learner/score?level=5&stage=1", token).Json()["data"]["levels"];
    // Level 5 is the fifth entry and holds the 2 posted to the first run; levels without a score
    // are -1.
    EXPECT_EQ(levels, nlohmann::json::parse("[-1,-1,-1,-1,2]"));
    EXPECT_EQ(second.Finish(), 0);
}

TEST_F(ProgramRun, RefusesOtherHostsAndUnknownOptions) {
    const std::vector<std::string> refused[] = {
        {"--host", "0.0.0.0"},   {"--host", "192.168.1.5"},   {"--host", "::"},
        {"--port", "70000"},     {"--port", "eighty"},        {"--script-fault", "score=teapot"},
        {"--frobnicate"},        {"--db"},
    };
    for (auto args : refused) {
        SCOPED_TRACE(args[0] + " " + (args.size() > 1 ? args[1] : ""));
        // Should a case be taken after all, it serves on a free port and the test fails instead of hanging.
        args.insert(args.begin(), {"--port", "0"});
        Program run(args);
        if (run.FirstLine().rfind("listening", 0) == 0) {
            ADD_FAILURE() << "served";
            run.Finish();
            continue;
        }
        // No SIGTERM is sent, since it could overtake the program's own exit and turn the expected
        // 2 into -1.
        EXPECT_EQ(run.Finish(false), 2);
        EXPECT_EQ(run.Out(), "");
        EXPECT_NE(run.Err(), "");
    }
}

TEST_F(ProgramRun, HelpNamesTheTestAccounts) {
    Program run({"--help"});
    EXPECT_EQ(run.Finish(false), 0);
    for (const auto& seed : TestAccounts::All) {
        EXPECT_NE(run.Out().find(seed.login), std::string::npos);
        EXPECT_NE(run.Out().find(seed.password), std::string::npos);
    }
}

TEST(LoopbackHost, OnlyLoopbackAddressesAreServed) {
    const std::pair<const char*, bool> cases[] = {
        {"127.0.0.1", true},    {"127.1.2.3", true},    {"::1", true},         {"localhost", true},
        {"0.0.0.0", false},     {"10.0.0.1", false},    {"128.0.0.1", false},  {"127.0.0.256", false},
        {"127.0.0", false},     {"127.0.0.1.2", false}, {"127.0.0.-1", false}, {" 127.0.0.1", false},
        {"", false},            {"::", false},          {"127.0.0.01x", false}, {"example.test", false},
    };
    for (const auto& [host, loopback] : cases) EXPECT_EQ(IsLoopbackHost(host), loopback) << host;
}

}  // namespace
}  // namespace Quendle::Backend
