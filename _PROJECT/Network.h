// The hub's only client of the web back-end. A caller describes a call as an ApiRequest and
// runs MakeRequest for it as a routine; the request's task runs as a routine of the client
// itself, so an upload still delivers its outcome, and a failed one stays queued, after the
// asking scene is gone. Data calls answered 504 are retried every 2 seconds (real time,
// so a game's time scale cannot hold uploads back).
//
// A request belongs to the user, stage and token it was made for: they are fixed when it is
// made, so its retries go out as that user whoever is signed in by then, and a download that
// answers after its user has gone (or left the stage) is dropped rather than given to another.
// An upload is written to the offline queue before it is first sent and leaves it once the
// back-end has taken it; one that cannot be sent now (no connection, the program closing or
// killed) waits there for its user's next online sign-in, when CheckQueue replays it. The
// back-end keeps a resent upload once.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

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

    // Replays the signed-in user's entries of the offline queue, all at once; entries being
    // sent already in this run are left to their own sending.
    void CheckQueue();
    // Whether an upload of `wanted`'s user and kind that carries what `wanted` carries waits in
    // the queue or has been taken by the back-end in this run: the same sticker, or a score of
    // the same stage and level at least as high. Used to send what the device holds and the
    // back-end lacks, once.
    bool Covers(const ApiRequest& wanted);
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
    // Fixes the request's stage and token and, for an upload, stores it in the queue before it
    // goes out; false when it is not to be sent at all (a stage other than the user's own).
    bool MakeFor(ApiRequest& request);
    // The "Authorization" value for one sending of the request.
    std::optional<std::string> AuthorizationFor(const ApiRequest& request);
    void EndSending(const ApiRequest& request);
    FileManager& Store();
    User& TheUser();

    std::set<std::int64_t> sending_;       // queue entries being sent in this run
    std::vector<ApiRequest> taken_;         // level scores and stickers the back-end has taken in this run
};

}  // namespace Quendle::Container
