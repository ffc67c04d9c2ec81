// The program's time budgets, measured on the real program: from the start of the process to
// the sign-in scene (headless), and a whole scripted session of a stage-1 learner (every game
// of level 1, headless on virtual time) against an in-process back-end, both in wall time; and
// the frames of that session played in this process, timed one by one and told per scene; with
// the window: the sign-in screen left alone in a 1920x1080 window (its share of a core and the
// program's peak memory), and the painting of each play scene's frames at 1920x1080.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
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

#include <fstream>
#include <sstream>
#include <thread>

#if QUENDLE_HAVE_WINDOW
#include "engine/backend/DesktopPainter.h"
#include "engine/backend/tests/VirtualDisplay.h"
#endif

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
            // The first frames of a scene (a new scene handle) build it: its objects, their
            // Starts and the documents and pictures they load. They are told apart from play,
            // and added up per scene built.
            const int handle = scene ? scene->handle() : 0;
            const std::string name = scene ? scene->name() : std::string();
            if (handle != lastHandle_) {
                builds_[name].push_back(0);
                framesSinceBuild_ = 0;
            }
            if (framesSinceBuild_++ < BuildingFrames) builds_[name].back() += us;
            else scenes_[name].push_back(us);
            lastHandle_ = handle;
        });
    }
    static constexpr int BuildingFrames = 5;
    // The longest time a build of the scene took over its first frames, in microseconds (0 when
    // it never was built).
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
    int framesSinceBuild_ = 0;
};

// The learner session played in this process, set up as the program sets itself up (a
// back-end of its own, saves through the background writer), on a screen of the player's
// default size or the one given. `watch` is called with the player before the session starts,
// to add what measures it. Empty when the session played to its end, else what failed.
std::string PlayLearnerSession(const std::function<void(Engine::HeadlessPlayer&)>& watch, int screenWidth = 0, int screenHeight = 0) {
    QuendleTest::TempFolder temp("quendle-bench-session");
    Quendle::Backend::TestBackend backend((temp.Path() / "backend.sqlite").string());
    Engine::Store::DataFolder::SetCurrent(temp.Path() / "data");
    Engine::Store::SecretStore::SetInstanceFolder(temp.Path() / "secrets");
    Engine::Store::Files::StartBackgroundWriter();
    std::string error;
    {
        Engine::HeadlessPlayer player(Engine::PlayerConfig{.contentRoot = QuendleTest::ContentRoot()});
        if (screenWidth > 0 && screenHeight > 0) {
            player.runtime().device().screenWidth = screenWidth;
            player.runtime().device().screenHeight = screenHeight;
        }
        Engine::Store::Preferences::Instance() = Engine::Store::Preferences::Open(Engine::Store::DataFolder::Current());
        Engine::Http::SetDefault(std::make_shared<Engine::Http::CurlTransport>(Engine::Http::CurlSettings{}));
        Quendle::Container::Network::Settings().overrideBaseUrl = backend.BaseUrl();
        Quendle::Container::RegisterHubScenes();
        Quendle::App::RegisterLinkedGames();
        Quendle::App::TimeLevelFilms(QuendleTest::ContentRoot());
        watch(player);
        player.LoadScene(Quendle::Container::Scenes::Splash);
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
        if (played) error.clear();
        else if (error.empty()) error = "the script did not play";
    }
    Engine::Store::Files::StopBackgroundWriter();
    Engine::Http::ResetDefault();
    Quendle::Container::Network::ResetSettings();
    Engine::Store::Preferences::ResetInstance();
    Engine::Store::SecretStore::ResetInstance();
    Engine::Store::DataFolder::ResetCurrent();
    return error;
}

// Each game's play scene reports its mean, 99th-percentile and worst frame in microseconds.
void GameSceneFrames(benchmark::State& state) {
    Engine::Log::SetStderrEnabled(false);
    for (auto _ : state) {
        std::optional<FrameTimes> times;
        const std::string failed = PlayLearnerSession([&](Engine::HeadlessPlayer& player) { times.emplace(player.runtime()); });
        if (!failed.empty()) {
            state.SkipWithError(("the session failed: " + failed).c_str());
            break;
        }
        // The frames that build a scene (Word Builder builds its scene again for every
        // word) are told apart: "build us" is the slowest build; the rest is play.
        for (const char* scene : {"Stage1_scene", "SnSMainScene", "SMMainScene", "MMMainScene", "MainScene"}) {
            auto f = times->Of(scene);
            if (!f) continue;
            state.counters[std::string(scene) + " mean us"] = f->mean;
            state.counters[std::string(scene) + " p99 us"] = f->p99;
            state.counters[std::string(scene) + " worst us"] = f->worst;
            state.counters[std::string(scene) + " frames"] = f->frames;
            state.counters[std::string(scene) + " frames over 0.5 ms"] = f->over;
            state.counters[std::string(scene) + " build us"] = times->WorstBuild(scene);
        }
    }
}
BENCHMARK(GameSceneFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

#if QUENDLE_HAVE_WINDOW
// The program in a 1920x1080 window on a private X server, started as a person starts it and
// then left at the sign-in screen: its share of one core over ten still seconds, and its peak
// resident memory.
void SignInScreenInTheWindow(benchmark::State& state) {
    if (!DesktopTests::VirtualDisplay::EnsureOfSize("1920x1080x24")) {
        state.SkipWithError("no X server could be started");
        return;
    }
    for (auto _ : state) {
        QuendleTest::TempFolder temp("quendle-bench-window");
        std::vector<std::string> args = {QUENDLE_PROGRAM, "--content", QuendleTest::ContentRoot(), "--data",
                                         (temp.Path() / "data").string(), "--backend", "http://127.0.0.1:9", "--seconds", "15"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (spawned != 0) {
            state.SkipWithError("the program did not start");
            return;
        }
        // Its own CPU time so far, in clock ticks (user and system).
        auto ticks = [pid] {
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string text((std::istreambuf_iterator<char>(stat)), {});
            std::istringstream fields(text.substr(text.rfind(')') + 2));
            std::string field;
            long long user = 0, system = 0;
            for (int i = 3; i <= 15 && fields >> field; ++i) {
                if (i == 14) user = std::stoll(field);
                if (i == 15) system = std::stoll(field);
            }
            return user + system;
        };
        // The splash film plays for about three seconds; then the sign-in screen stays still.
        std::this_thread::sleep_for(std::chrono::seconds(4));
        const long long before = ticks();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const long long after = ticks();
        // Its own peak, not that of the media decoder it starts (which wait4 would count).
        double peakKb = 0;
        {
            std::ifstream status("/proc/" + std::to_string(pid) + "/status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("VmHWM:", 0) == 0) peakKb = std::stod(line.substr(6));
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        state.counters["idle share of a core %"] = 100.0 * static_cast<double>(after - before) / static_cast<double>(::sysconf(_SC_CLK_TCK)) / 10.0;
        state.counters["peak MB"] = peakKb / 1024.0;
    }
}
BENCHMARK(SignInScreenInTheWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

// The learner session in this process, each play scene's frames painted in full at 1920x1080
// (every fifth frame, drawn whether or not it changed), on a software renderer as the window
// draws: the mean and worst paint per scene, in microseconds. The first paint of each scene
// opened is counted apart. The pictures a scene loads are decoded on the painter's own thread
// while their loads are under way: each frame here lets that thread finish, as the time of a
// frame in the window does, and the longest a picture took to decode is given beside.
void PlaySceneFramesPainted(benchmark::State& state) {
    Engine::Log::SetStderrEnabled(false);
    for (auto _ : state) {
        Engine::OffscreenPainter painter(1920, 1080);
        if (!painter.IsOpen()) {
            state.SkipWithError("no software renderer");
            break;
        }
        std::map<std::string, std::vector<double>> paints, firstPaints;
        long frame = 0;
        int shownScene = 0;
        const std::string failed = PlayLearnerSession(
            [&](Engine::HeadlessPlayer& player) {
                player.runtime().AddSystem(Engine::FramePhase::Destruction, [&] {
                    painter.FinishDecoding();
                    auto* scene = Engine::SceneManager::GetActiveScene();
                    if (!scene) return;
                    const bool first = scene->handle() != shownScene;
                    if (!first && ++frame % 5 != 0) return;
                    shownScene = scene->handle();
                    const auto begin = std::chrono::steady_clock::now();
                    painter.PaintAll();
                    (first ? firstPaints : paints)[scene->name()].push_back(
                        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
                });
            },
            1920, 1080);
        if (!failed.empty()) state.SkipWithError(("the session failed: " + failed).c_str());
        state.counters["longest picture decode us"] = painter.LongestDecodeMicroseconds();
        for (const char* scene : {"Stage1_scene", "SnSMainScene", "SMMainScene", "MMMainScene", "MainScene"}) {
            auto& us = paints[scene];
            if (us.empty()) continue;
            double sum = 0;
            for (double u : us) sum += u;
            state.counters[std::string(scene) + " paint mean us"] = sum / static_cast<double>(us.size());
            state.counters[std::string(scene) + " paint worst us"] = *std::max_element(us.begin(), us.end());
            std::vector<double> sorted = us;
            std::sort(sorted.begin(), sorted.end());
            state.counters[std::string(scene) + " paint p99 us"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
            const auto& opened = firstPaints[scene];
            if (!opened.empty()) state.counters[std::string(scene) + " first paint worst us"] = *std::max_element(opened.begin(), opened.end());
        }
    }
}
BENCHMARK(PlaySceneFramesPainted)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace
