#include "app/Program.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/Desktop.h"
#include "app/Script.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/Http.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Files.h"
#include "engine/store/Preferences.h"

namespace Quendle::App {

namespace {

// Prints every change of the active scene, so a scripted run shows where it went.
void ReportSceneChanges(Engine::Runtime& runtime) {
    // The system outlives this call, so the last name is held by a shared pointer that the lambda
    // owns. It also lets the lambda, whose captures are const, change the string.
    auto last = std::make_shared<std::string>();
    runtime.AddSystem(Engine::FramePhase::SceneLoads, [last] {
        auto* scene = Engine::SceneManager::GetActiveScene();
        std::string name = scene ? scene->name() : std::string();
        if (name == *last) return;
        *last = name;
        std::printf("scene: %s\n", name.c_str());
        std::fflush(stdout);
    });
}

// None means the file could not be opened; an empty file gives an empty string, which ParseScript
// accepts as a script with no commands.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int RunProgram(const ProgramDescription& program, int argc, char** argv) {
    const char* name = program.name.c_str();
    const ProgramUsage usage{program.name, program.usesBackend, program.firstSceneText};
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ParseOptions(args, error, usage);
    if (!options) {
        std::fprintf(stderr, "%s: %s\n%s", name, error.c_str(), Usage(usage).c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", Usage(usage).c_str());
        return 0;
    }

    // The local store: folder 0700, created on first run.
    std::filesystem::path data =
        options->data.empty() ? Engine::Store::DataFolder::DefaultRoot(program.name) : std::filesystem::path(options->data);
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    std::filesystem::permissions(data, std::filesystem::perms::owner_all, ec);
    Engine::Store::DataFolder::SetCurrent(data);
    // Writes cut short by a crash or a kill leave their temporary files behind.
    Engine::Store::DataFolder::Current().SweepTemporaries();
    // From here on saves are written by the background writer, so no frame waits on the disk;
    // whatever is still queued is written before the program ends.
    Engine::Store::Files::StartBackgroundWriter();
    struct WrittenAtExit {
        ~WrittenAtExit() { Engine::Store::Files::StopBackgroundWriter(); }
    } writtenAtExit;

    Engine::PlayerConfig config;
    config.contentRoot = options->content;
    // Headless runs keep a fixed virtual date so they repeat exactly; a run for people uses today.
    if (!options->headless) config.epoch = Engine::RealClock().UtcNow();
    Engine::HeadlessPlayer player(config);
    // A headless run is on virtual time: there the disk is as quick as the frame, each frame
    // ending once what it saved is written, so that a run plays the same however slow the disk.
    // In the window no frame waits for the writer.
    if (options->headless) player.runtime().AddSystem(Engine::FramePhase::Destruction, [] { Engine::Store::Files::Flush(); });
    Engine::Store::Preferences::Instance() = Engine::Store::Preferences::Open(Engine::Store::DataFolder::Current());
    if (program.setUp && !program.setUp(*options, data)) return 2;

    std::optional<std::vector<ScriptCommand>> script;
    if (!options->script.empty()) {
        auto text = ReadFile(options->script);
        if (!text) {
            std::fprintf(stderr, "%s: cannot read the script %s\n", name, options->script.c_str());
            return 2;
        }
        script = ParseScript(*text, error);
        if (!script) {
            std::fprintf(stderr, "%s: %s: %s\n", name, options->script.c_str(), error.c_str());
            return 2;
        }
    }

    if (program.registerScenes) program.registerScenes();
    ReportSceneChanges(player.runtime());
    std::string first = options->firstScene.empty() ? program.firstScene : options->firstScene;
    if (!player.LoadScene(first)) {
        std::fprintf(stderr, "%s: unknown scene %s\n", name, first.c_str());
        return 2;
    }
    int status = 0;
    if (script && !RunScript(player, *script, error)) {
        std::fprintf(stderr, "%s: %s: %s\n", name, options->script.c_str(), error.c_str());
        status = 1;
    }
    // With a display the window runs the frames, and leaves the player quitting when it ends.
    RunDesktop(player, *options, program.title);
    long frame = 0;
    double elapsed = 0;
    const double frameSeconds = 1.0 / 60.0;
    while (status == 0 && !player.QuitRequested()) {
        if (options->frames && frame >= *options->frames) break;
        if (options->seconds && elapsed >= *options->seconds) break;
        auto begin = std::chrono::steady_clock::now();
        player.RunFrame();
        ++frame;
        elapsed += frameSeconds;
        if (!options->headless) std::this_thread::sleep_until(begin + std::chrono::microseconds(16667));
    }
    if (auto saved = Engine::Store::Preferences::Instance().Save(); !saved)
        Engine::Log::Error("The preferences could not be saved: " + saved.Error());
    Engine::Http::ResetDefault();
    return status;
}

}  // namespace Quendle::App
