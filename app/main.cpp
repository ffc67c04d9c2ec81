// The quendle program: sets up the local store, the secrets, the preferences and the back-end
// client, starts the player at the first scene and runs until the application asks to quit
// (or, headless, until the given bound).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "_PROJECT/GlobalData.h"
#include "_PROJECT/Login.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/ReaderBooks.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/VideoLinks.h"
#include "_PROJECT/scenes/HubScenes.h"
#include "app/Desktop.h"
#include "app/LinkedGames.h"
#include "app/Options.h"
#include "app/Script.h"
#include "app/Settings.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Log.h"
#include "engine/media/WebView.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/Http.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Preferences.h"
#include "engine/store/SecretStore.h"

namespace {

// Prints every change of the active scene, so a scripted run shows where it went.
void ReportSceneChanges(Engine::Runtime& runtime) {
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

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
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

    // The local store: folder 0700, created on first run.
    std::filesystem::path data =
        options->data.empty() ? Engine::Store::DataFolder::DefaultRoot() : std::filesystem::path(options->data);
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    std::filesystem::permissions(data, std::filesystem::perms::owner_all, ec);
    Engine::Store::DataFolder::SetCurrent(data);
    // Writes cut short by a crash or a kill leave their temporary files behind.
    Engine::Store::DataFolder::Current().SweepTemporaries();
    Engine::Store::SecretStore::Instance().SweepTemporaries();

    std::string settingsPath = options->settings.empty() ? (data / "quendle.json").string() : options->settings;
    auto settings = Quendle::App::LoadSettings(settingsPath, error);
    if (!error.empty()) Engine::Log::Error(error);

    Engine::PlayerConfig config;
    config.contentRoot = options->content;
    // Headless runs keep a fixed virtual date so they repeat exactly; a run for people uses today.
    if (!options->headless) config.epoch = Engine::RealClock().UtcNow();
    Engine::HeadlessPlayer player(config);
    Engine::Store::Preferences::Instance() = Engine::Store::Preferences::Open(Engine::Store::DataFolder::Current());

    Engine::Http::CurlSettings curl;
    curl.connectTimeoutMs = settings.connectTimeoutMs;
    curl.totalTimeoutMs = settings.totalTimeoutMs;
    if (settings.maxAnswerBytes > 0) curl.maxBodyBytes = static_cast<std::size_t>(settings.maxAnswerBytes);
    Engine::Http::SetDefault(std::make_shared<Engine::Http::CurlTransport>(curl));
    auto& backend = Quendle::Container::Network::Settings();
    backend.liveBaseUrl = settings.liveBaseUrl;
    backend.stagingBaseUrl = settings.stagingBaseUrl;
    backend.overrideBaseUrl = options->backend;
    backend.totalTimeoutMs = settings.totalTimeoutMs;
    // Before anything makes the hub's settings: they read the switch as they wake.
    Quendle::Container::GlobalData::Build().releaseBuild = settings.releaseBuild;
    Quendle::Container::Login::Help() = {settings.supportEmail, settings.supportWebSite};
    Quendle::Container::VideoLinks::Instance().Apply(settings.videoLinks);
    // Reader pages open only from the two reader hosts, and only over https.
    auto& readers = Quendle::Container::ReaderBooks::Instance();
    readers.SetBases(settings.readerStoreBase, settings.productSiteBase);
    Engine::Media::SetWebPolicy({.httpsOnly = true, .allowedHosts = readers.Hosts()});

    std::optional<std::vector<Quendle::App::ScriptCommand>> script;
    if (!options->script.empty()) {
        auto text = ReadFile(options->script);
        if (!text) {
            std::fprintf(stderr, "quendle: cannot read the script %s\n", options->script.c_str());
            return 2;
        }
        script = Quendle::App::ParseScript(*text, error);
        if (!script) {
            std::fprintf(stderr, "quendle: %s: %s\n", options->script.c_str(), error.c_str());
            return 2;
        }
    }

    Quendle::Container::RegisterHubScenes();
    Quendle::App::RegisterLinkedGames();
    ReportSceneChanges(player.runtime());
    std::string first = options->firstScene.empty() ? Quendle::Container::Scenes::Splash : options->firstScene;
    if (!player.LoadScene(first)) {
        std::fprintf(stderr, "quendle: unknown scene %s\n", first.c_str());
        return 2;
    }
    int status = 0;
    if (script && !Quendle::App::RunScript(player, *script, error)) {
        std::fprintf(stderr, "quendle: %s: %s\n", options->script.c_str(), error.c_str());
        status = 1;
    }
    // With a display the window runs the frames, and leaves the player quitting when it ends.
    Quendle::App::RunDesktop(player, *options);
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
