// The quendle program: the hub and its linked games. Besides what every program does (see
// Program.h), it reads its settings file and sets up the back-end client, then starts at the
// hub's splash scene.
#include <filesystem>
#include <fstream>
#include <map>

#include "_PROJECT/GlobalData.h"
#include "_PROJECT/Login.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/ReaderBooks.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/VideoLinks.h"
#include "_PROJECT/scenes/HubScenes.h"
#include "app/LinkedGames.h"
#include "app/Program.h"
#include "app/Settings.h"
#include "engine/core/Log.h"
#include "engine/media/HeadlessMedia.h"
#include "engine/media/WebView.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/Http.h"
#include "engine/store/SecretStore.h"

namespace {

bool SetUpHub(const Quendle::App::Options& options, const std::filesystem::path& data) {
    // Writes cut short by a crash or a kill leave their temporary files behind.
    Engine::Store::SecretStore::Instance().SweepTemporaries();
    std::string error;
    std::string settingsPath = options.settings.empty() ? (data / "quendle.json").string() : options.settings;
    auto settings = Quendle::App::LoadSettings(settingsPath, error);
    if (!error.empty()) Engine::Log::Error(error);

    Engine::Http::CurlSettings curl;
    curl.connectTimeoutMs = settings.connectTimeoutMs;
    curl.totalTimeoutMs = settings.totalTimeoutMs;
    if (settings.maxAnswerBytes > 0) curl.maxBodyBytes = static_cast<std::size_t>(settings.maxAnswerBytes);
    Engine::Http::SetDefault(std::make_shared<Engine::Http::CurlTransport>(curl));
    auto& backend = Quendle::Container::Network::Settings();
    backend.liveBaseUrl = settings.liveBaseUrl;
    backend.stagingBaseUrl = settings.stagingBaseUrl;
    backend.overrideBaseUrl = options.backend;
    backend.totalTimeoutMs = settings.totalTimeoutMs;
    // Before anything makes the hub's settings: they read the switch as they wake.
    Quendle::Container::GlobalData::Build().releaseBuild = settings.releaseBuild;
    Quendle::Container::Login::Help() = {settings.supportEmail, settings.supportWebSite};
    Quendle::Container::VideoLinks::Instance().Apply(settings.videoLinks);
    Quendle::App::TimeLevelFilms(options.content);
    // Reader pages open only from the two reader hosts, and only over https.
    auto& readers = Quendle::Container::ReaderBooks::Instance();
    readers.SetBases(settings.readerStoreBase, settings.productSiteBase);
    Engine::Media::SetWebPolicy({.httpsOnly = true, .allowedHosts = readers.Hosts()});
    return true;
}

void RegisterScenes() {
    Quendle::Container::RegisterHubScenes();
    Quendle::App::RegisterLinkedGames();
}

}  // namespace

int main(int argc, char** argv) {
    Quendle::App::ProgramDescription program;
    program.name = "quendle";
    program.title = "Quendle";
    program.firstScene = Quendle::Container::Scenes::Splash;
    program.usesBackend = true;
    program.setUp = SetUpHub;
    program.registerScenes = RegisterScenes;
    return Quendle::App::RunProgram(program, argc, argv);
}
