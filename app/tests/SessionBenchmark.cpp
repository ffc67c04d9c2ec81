// The program's time budgets, measured on the real program: from the start of the process to
// the sign-in scene (headless), and a whole scripted session of a stage-1 learner (every game
// of level 1, headless on virtual time) against an in-process back-end. Both are wall time.
#include <benchmark/benchmark.h>

#include <poll.h>

#include <cstdio>
#include <string>

#include "app/tests/ProgramRun.h"
#include "backend/TestBackend.h"

namespace {

using QuendleTest::fs::path;

// Starts the program on a script and returns the seconds until it printed `line` (then lets it
// end); a negative value when it never did.
double SecondsUntilLine(const path& script, const path& data, const std::string& line) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    std::vector<std::string> args = {QUENDLE_PROGRAM, "--headless", "--content", QuendleTest::ContentRoot(), "--data",
                                     data.string(), "--backend", "http://127.0.0.1:9", "--script", script.string(),
                                     "--seconds", "30"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&files, out[0]);
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    ::close(out[1]);
    double seconds = -1;
    if (spawned == 0) {
        std::string pending;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(n));
            if (seconds < 0 && pending.find(line + "\n") != std::string::npos)
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    ::close(out[0]);
    return seconds;
}

void StartToSignInScene(benchmark::State& state) {
    QuendleTest::TempFolder temp("quendle-bench-start");
    const path script = temp.Path() / "start.script";
    QuendleTest::Spit(script, "wait-scene LoginScene 10\nquit\n");
    for (auto _ : state) {
        const double seconds = SecondsUntilLine(script, temp.Path() / "data", "scene: LoginScene");
        if (seconds < 0) {
            state.SkipWithError("the sign-in scene never opened");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(StartToSignInScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Each run is a new device and a new back-end: the learner's first sign-in.
void WholeLearnerSession(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QuendleTest::TempFolder temp("quendle-bench-session");
        Quendle::Backend::TestBackend backend((temp.Path() / "backend.sqlite").string());
        state.ResumeTiming();
        auto result = QuendleTest::RunProgram({.script = QuendleTest::SourceRoot() / "app/tests/learner-session.script",
                                               .data = temp.Path() / "data",
                                               .state = temp.Path() / "state",
                                               .backend = backend.BaseUrl(),
                                               .output = temp.Path() / "run.out"});
        if (result.status != 0) {
            state.SkipWithError("the session failed");
            return;
        }
        state.SetIterationTime(result.wallSeconds);
    }
}
BENCHMARK(WholeLearnerSession)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
