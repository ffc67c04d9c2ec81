// The quendle program: starts the player at the first scene and runs until the application
// asks to quit (or, headless, until the given bound).
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/Options.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Log.h"

namespace {

// Until the hub's scenes are linked in, the program opens a stand-in first scene.
class BootMarker : public Engine::Behaviour {
public:
    void Start() override { Engine::Log::Info("Quendle started"); }
};

void RegisterScenes() {
    Engine::SceneManager::RegisterScene("Assets/_PROJECT/Scenes/Boot", [](Engine::Scene& s) {
        s.CreateObject("Boot").AddComponent<BootMarker>();
    });
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = Quendle::App::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "quendle: %s\n%s", error.c_str(), Quendle::App::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", Quendle::App::Usage().c_str());
        return 0;
    }
    Engine::PlayerConfig config;
    config.contentRoot = options->content;
    Engine::HeadlessPlayer player(config);
    RegisterScenes();
    std::string first = options->firstScene.empty() ? "Boot" : options->firstScene;
    if (!player.LoadScene(first)) {
        std::fprintf(stderr, "quendle: unknown scene %s\n", first.c_str());
        return 2;
    }
    long frame = 0;
    double elapsed = 0;
    const double frameSeconds = 1.0 / 60.0;
    while (!player.QuitRequested()) {
        if (options->frames && frame >= *options->frames) break;
        if (options->seconds && elapsed >= *options->seconds) break;
        auto begin = std::chrono::steady_clock::now();
        player.RunFrame();
        ++frame;
        elapsed += frameSeconds;
        if (!options->headless) std::this_thread::sleep_until(begin + std::chrono::microseconds(16667));
    }
    return 0;
}
