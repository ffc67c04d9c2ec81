// The program's time budgets, measured on the real program: from the start of the process to
// the sign-in scene (headless), and a whole scripted session of a stage-1 learner (every game
// of level 1, headless on virtual time) against an in-process back-end, both in wall time; and
// the frames of that session played in this process, timed one by one and told per scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>
#include <string>

#include "_PROJECT/Network.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/scenes/HubScenes.h"
#include "app/LinkedGames.h"
#include "app/Script.h"
#include "app/tests/ProgramRun.h"
#include "backend/TestBackend.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Log.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/Http.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Files.h"
#include "engine/store/Preferences.h"
#include "engine/store/SecretStore.h"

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

// The work of each frame (from its first phase to its last), by the scene active in it.
class FrameTimes {
public:
    explicit FrameTimes(Engine::Runtime& runtime) {
        runtime.AddSystem(Engine::FramePhase::SceneLoads, [this] { begin_ = std::chrono::steady_clock::now(); });
        runtime.AddSystem(Engine::FramePhase::Destruction, [this] {
            auto* scene = Engine::SceneManager::GetActiveScene();
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin_).count();
            // The frame that builds a scene (a new scene handle) is told apart from play.
            const int handle = scene ? scene->handle() : 0;
            const std::string name = scene ? scene->name() : std::string();
            if (handle != lastHandle_) builds_[name].push_back(us);
            else scenes_[name].push_back(us);
            lastHandle_ = handle;
        });
    }
    // The slowest frame that built the scene, in microseconds (0 when it never was).
    double WorstBuild(const std::string& scene) const {
        auto found = builds_.find(scene);
        return found == builds_.end() || found->second.empty() ? 0 : *std::max_element(found->second.begin(), found->second.end());
    }
    struct Figures {
        double mean = 0, p99 = 0, worst = 0;
        double over = 0;  // frames above half a millisecond
        double frames = 0;
    };
    // None when no frame ran in the scene.
    std::optional<Figures> Of(const std::string& scene) const {
        auto found = scenes_.find(scene);
        if (found == scenes_.end() || found->second.empty()) return std::nullopt;
        auto frames = found->second;
        std::sort(frames.begin(), frames.end());
        Figures f;
        for (double us : frames) f.mean += us;
        f.mean /= static_cast<double>(frames.size());
        f.p99 = frames[frames.size() * 99 / 100];
        f.worst = frames.back();
        f.frames = static_cast<double>(frames.size());
        f.over = static_cast<double>(std::count_if(frames.begin(), frames.end(), [](double us) { return us > 500; }));
        return f;
    }

private:
    std::chrono::steady_clock::time_point begin_;
    std::map<std::string, std::vector<double>> scenes_, builds_;
    int lastHandle_ = 0;
};

// The learner session in this process, set up as the program sets itself up; each game's play
// scene reports its mean, 99th-percentile and worst frame in microseconds.
void GameSceneFrames(benchmark::State& state) {
    Engine::Log::SetStderrEnabled(false);
    for (auto _ : state) {
        QuendleTest::TempFolder temp("quendle-bench-frames");
        Quendle::Backend::TestBackend backend((temp.Path() / "backend.sqlite").string());
        Engine::Store::DataFolder::SetCurrent(temp.Path() / "data");
        Engine::Store::SecretStore::SetInstanceFolder(temp.Path() / "secrets");
        {
            // Saves go to the background writer, as in the program.
            Engine::Store::Files::StartBackgroundWriter();
            Engine::HeadlessPlayer player(Engine::PlayerConfig{.contentRoot = QuendleTest::ContentRoot()});
            Engine::Store::Preferences::Instance() = Engine::Store::Preferences::Open(Engine::Store::DataFolder::Current());
            Engine::Http::SetDefault(std::make_shared<Engine::Http::CurlTransport>(Engine::Http::CurlSettings{}));
            Quendle::Container::Network::Settings().overrideBaseUrl = backend.BaseUrl();
            Quendle::Container::RegisterHubScenes();
            Quendle::App::RegisterLinkedGames();
            FrameTimes times(player.runtime());
            player.LoadScene(Quendle::Container::Scenes::Splash);
            std::string error;
            auto script = Quendle::App::ParseScript(QuendleTest::Slurp(QuendleTest::SourceRoot() / "app/tests/learner-session.script"), error);
            // The lines the script prints go nowhere, the benchmark's own table to standard output.
            std::fflush(stdout);
            const int saved = ::dup(STDOUT_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            const bool played = script && Quendle::App::RunScript(player, *script, error);
            std::fflush(stdout);
            ::dup2(saved, STDOUT_FILENO);
            ::close(null);
            ::close(saved);
            if (!played) {
                state.SkipWithError(("the session failed: " + error).c_str());
                break;
            }
            // The frames that build a scene (Word Builder builds its scene again for every
            // word) are told apart: "build us" is the slowest of them; the rest is play.
            for (const char* scene : {"Stage1_scene", "SnSMainScene", "SMMainScene", "MMMainScene", "MainScene"}) {
                auto f = times.Of(scene);
                if (!f) continue;
                state.counters[std::string(scene) + " mean us"] = f->mean;
                state.counters[std::string(scene) + " p99 us"] = f->p99;
                state.counters[std::string(scene) + " worst us"] = f->worst;
                state.counters[std::string(scene) + " frames"] = f->frames;
                state.counters[std::string(scene) + " frames over 0.5 ms"] = f->over;
                state.counters[std::string(scene) + " build us"] = times.WorstBuild(scene);
            }
        }
        Engine::Store::Files::StopBackgroundWriter();
        Engine::Http::ResetDefault();
        Quendle::Container::Network::ResetSettings();
        Engine::Store::Preferences::ResetInstance();
        Engine::Store::SecretStore::ResetInstance();
        Engine::Store::DataFolder::ResetCurrent();
    }
}
BENCHMARK(GameSceneFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
