// The back-end's answers, as the back-end client and the sign-in screen read them: every kind
// of call answered with any status and any text. The client turns each into an outcome (or a
// retry), the sign-in screen takes what it can use and falls back for the rest, and a failed
// upload is queued; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "_PROJECT/FileManager.h"
#include "_PROJECT/Login.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/User.h"
#include "_PROJECT/scenes/LoginScene.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Runtime.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/Http.h"
#include "engine/store/DataFolder.h"
#include "engine/store/PasswordVerifier.h"
#include "engine/store/SecretStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace Hub = Quendle::Container;
constexpr const char* kBase = "http://127.0.0.1:9";

struct Rig {
    std::shared_ptr<Engine::Http::FakeTransport> http = std::make_shared<Engine::Http::FakeTransport>();
    std::unique_ptr<Engine::HeadlessPlayer> player;
    Hub::Login* login = nullptr;

    Rig() {
        Engine::Store::DataFolder::SetCurrent(QuendleFuzz::Scratch() / "data");
        Engine::Store::SecretStore::SetInstanceFolder(QuendleFuzz::Scratch() / "secrets");
        Engine::Store::PasswordVerifier::SetCost(Engine::Store::PasswordCost::Minimum());
        Engine::PlayerConfig config;
        config.frameSeconds = 0.1;
        config.contentRoot = QUENDLE_SOURCE_DIR "/content";
        player = std::make_unique<Engine::HeadlessPlayer>(config);
        Engine::Http::SetDefault(http);
        Hub::Network::Settings().overrideBaseUrl = kBase;
        Hub::Network::Settings().totalTimeoutMs = 1000;  // a download gives up within ten frames
        Engine::SceneManager::RegisterScene("Assets/_PROJECT/Scenes/LoginScene", Hub::BuildLoginScene);
        player->LoadScene("LoginScene");
        player->RunFrame();
        login = Engine::FindObjectOfType<Hub::Login>();
        if (!login) std::abort();
    }
};

Rig& TheRig() {
    static Rig rig;
    return rig;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuendleFuzz::QuietLog();
    TheRig();
    return 0;
}

// Byte 0 picks the call, byte 1 the status; the rest is the answer's text, given to every call
// the client makes meanwhile (the downloads after a sign-in included).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& rig = TheRig();
    auto [call, rest] = QuendleFuzz::Choose(data, size, 9);
    auto [code, body] = QuendleFuzz::Choose(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size(), 8);
    static const int statuses[] = {200, 200, 200, 401, 500, 504, 302, 404};
    int status = statuses[code];
    // An upload answered 504 is retried for as long as that goes on; one retry is enough here.
    if (call >= 5 && call <= 7 && status == 504) status = 503;

    rig.http->ClearScript();
    rig.http->ClearRequests();
    rig.http->ScriptPrefix(kBase, Engine::Http::FakeReply::Answer(status, std::string(body)));
    auto& user = Hub::User::Instance();
    user.Username = "amy";
    user.Stage = user.ActiveStage = call == 3 ? 2 : 1;
    user.CurrentLevel = 1;
    user.SetToken("t0k");
    Hub::FileManager::Instance().DeleteQueue();

    using Hub::RequestTypes;
    ::ListenerRef listener(rig.login);
    std::optional<::ApiRequest> request;
    switch (call) {
        case 0: request.emplace("amy", Hub::LoginDto("amy", "amy-pass"), RequestTypes::LOGIN, listener); break;
        case 1: request.emplace("amy", Hub::LevelScoreDto(1, 3), RequestTypes::GET_LEVEL_SCORES, listener); break;
        case 2:
        case 3: request.emplace("amy", Hub::GameScoreDto(user.Stage), RequestTypes::GET_GAME_SCORES, listener); break;
        case 4: request.emplace("amy", Hub::RequestPayload{}, RequestTypes::GET_STICKERS, listener); break;
        case 5: request.emplace("amy", Hub::LevelScoreDto(2, 1, 1, 0), RequestTypes::SET_LEVEL_SCORES, listener); break;
        case 6:
            request.emplace("amy", Hub::GameScoreDto(Hub::Models::GameTypes::WORD_BUILDER, 0, 1,
                                                     Hub::GameRecordJson{R"({"stage":1,"level":1})"}, "12/26/2026 09:00:00"),
                            RequestTypes::SET_GAME_SCORES, listener);
            break;
        case 7: request.emplace("amy", Hub::StickerDto("stage1_level1_1"), RequestTypes::SET_STICKERS, listener); break;
        default: break;
    }
    bool checked = false;
    if (request) {
        rig.login->StartRoutine(Hub::Network::Instance().MakeRequest(*request));
    } else {
        rig.login->StartRoutine(Hub::Network::Instance().checkInternetConnection([&checked](bool) { checked = true; }));
    }
    // Until every routine of the client and the screen has ended (a sign-in's downloads and its
    // routing too), within a bound.
    for (int frame = 0; frame < 200 && rig.player->runtime().RunningRoutineCount() > 0; ++frame) rig.player->RunFrame();
    QuendleFuzz::Require(rig.player->runtime().RunningRoutineCount() == 0, "every call ends");
    if (!request) QuendleFuzz::Require(checked, "the connection check reports");
    return 0;
}
