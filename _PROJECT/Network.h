// The hub's only client of the web back-end. A caller describes a call as an ApiRequest and
// runs MakeRequest for it as a routine; the request's task runs as a routine of the client
// itself, so an upload still delivers its outcome, and a failed one is still queued, after
// the asking scene is gone. Data calls answered 504 are retried every 2 seconds (real time,
// so a game's time scale cannot hold uploads back). Uploads that fail for lack of a
// connection go into the offline queue, which CheckQueue replays after a sign-in.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "_PROJECT/ApiRequest.h"
#include "_PROJECT/HubService.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/net/Request.h"
#include "engine/net/Response.h"

namespace Quendle::Container {

class FileManager;
class User;

// Addresses of the back-end. The live and staging addresses are settings (the program reads
// them from its settings file); --backend sets an override that wins over both.
struct BackendSettings {
    std::string liveBaseUrl = "https://live.quendle.example";
    std::string stagingBaseUrl = "https://staging.quendle.example";
    std::string overrideBaseUrl;  // empty: none
    // The limit of a whole sign-in (its log-out step, the sign-in, its downloads with their
    // retries and the connection check before routing) and of any download; then the call
    // counts as unanswered.
    int totalTimeoutMs = 30'000;
};

// The outcome flag of one run of MakeRequest; a caller reads its own run's value once done.
struct RequestRun {
    bool requestSuccessful = false;
    bool done = false;
    // When set, the run's call gives up at this time (the runtime's unscaled seconds) and counts
    // as unanswered: no answer yet, or only gateway time-outs. A whole sign-in shares one.
    std::optional<double> deadline;
    bool IsDone() const { return done; }
};

class Network final : public HubService<Network>, public NetworkListener {
public:
    static constexpr const char* kObjectName = "Network";

    bool releaseBuild = true;  // copied from GlobalData when the client wakes
    Engine::Ref<FileManager> fileManager;
    Engine::Ref<User> user;

    static BackendSettings& Settings();
    static void ResetSettings();

    void Awake() override;

    // The base address in use: the override when set, else live or staging by releaseBuild.
    std::string BaseUrl() const;
    // The endpoint of a request kind; "" for a kind without one.
    std::string GetUrl(RequestTypes request) const;
    std::string loginUrl() const { return Endpoint("login"); }
    std::string logOutUrl() const { return Endpoint("logout"); }
    std::string levelScoreUrl() const { return Endpoint("score"); }
    std::string gameScoreUrl() const { return Endpoint("gameScore"); }
    std::string stickerUrl() const { return Endpoint("sticker"); }
    std::string healthCheckUrl() const { return Endpoint("healthcheck"); }

    // Runs the request's task as a routine of the client and waits for it. Start it on a
    // component of your own; pass a run to read the outcome flag afterwards.
    Engine::Routine MakeRequest(ApiRequest request, std::shared_ptr<RequestRun> run = nullptr);
    // Starts MakeRequest on the client itself, for callers that do not wait (uploads).
    std::shared_ptr<RequestRun> Send(ApiRequest request);

    // The connection check: GET the health check, then action(true) when an answer below 400
    // arrived and action(false) otherwise. No retry. It waits until the deadline (the
    // runtime's unscaled seconds), by default the total time-out from now.
    Engine::Routine checkInternetConnection(std::function<void(bool)> action,
                                            std::optional<double> deadline = std::nullopt);
    // The runtime's unscaled seconds a call started now may take: now plus the total time-out.
    static double DeadlineFromNow();

    // Replays the signed-in user's entries of the offline queue, all at once.
    void CheckQueue();
    // The client's own listener, used for replays.
    void DataRecieved(RequestTypes type, const std::string& message, const ResponseData& data, bool success) override;

private:
    std::string Endpoint(const char* name) const;
    Engine::Routine DataTask(ApiRequest request, std::shared_ptr<RequestRun> run);
    Engine::Routine SignInTask(ApiRequest request, std::shared_ptr<RequestRun> run);
    Engine::Routine LogOutStep(ApiRequest request, std::shared_ptr<RequestRun> run);
    // Signs the user in again with the remembered name and password for a fresh token; sets
    // `renewed` when the token was replaced.
    Engine::Routine RenewToken(double deadline, std::shared_ptr<bool> renewed);
    void LogOutRequest(const ApiRequest& request, RequestRun& run);
    std::optional<Engine::Http::Request> BuildDataRequest(const ApiRequest& request) const;
    void DeliverData(const ApiRequest& request, const Engine::Http::Response& answer, RequestRun& run);
    void SendResult(const ApiRequest& request, const std::string& message, const ResponseData& data, bool success);
    bool IsOwnListener(const ApiRequest& request) const;
    FileManager& Store();
    User& TheUser();
};

}  // namespace Quendle::Container
