#include "_PROJECT/Network.h"

#include "_PROJECT/FileManager.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/UserFolder.h"
#include "_PROJECT/User.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/json/Json.h"
#include "engine/net/Http.h"
#include "engine/store/Files.h"
#include "engine/store/Preferences.h"
#include "engine/store/SecretStore.h"

namespace Quendle::Container {

namespace {
constexpr const char* kSuccess = "SUCCESS";
constexpr const char* kNetworkError = "NETWORK_ERROR";
constexpr const char* kServerError = "SERVER_ERROR";
constexpr const char* kInvalidCredentials = "INVALID_CREDENTIALS";
constexpr const char* kNullToken = "NULL_TOKEN";


bool Contains(const std::string& text, const char* fragment) { return text.find(fragment) != std::string::npos; }

double Now() {
    auto* runtime = Engine::Runtime::CurrentOrNull();
    return runtime ? runtime->unscaledTime() : 0.0;
}

// Done once the transfer has completed, or once the deadline has passed.
std::function<bool()> AnswerOrDeadline(std::shared_ptr<Engine::Http::Transfer> transfer, std::optional<double> deadline) {
    return [transfer = std::move(transfer), deadline] { return transfer->IsDone() || (deadline && Now() >= *deadline); };
}

// The transfer's result; a transfer still out at its deadline is let go and counts as unanswered.
Engine::Http::Response Outcome(Engine::Http::Transfer& transfer) {
    if (transfer.IsDone()) return transfer.Result();
    transfer.Abort();
    return Engine::Http::Response::NoAnswerWith("No answer within the time allowed");
}

// The name a sign-in answer signs in: a learner's user name or a teacher's e-mail address.
std::string SignedInName(const JsonObjects::UserData& record, const std::string& role) {
    return role == "Learner" ? record.data.learner.username : record.data.learner.email;
}

// Why a sign-in answer cannot be taken, or empty: its stage and level must be ones the program
// has, and its name one that the store can keep the user's files under.
std::string Refusal(const JsonObjects::UserData& record, const std::string& role) {
    const Learner& learner = record.data.learner;
    if (LevelCount(learner.stage) == 0) return Engine::Format("stage {0} does not exist", learner.stage);
    if (learner.level < 0 || learner.level > LevelCount(learner.stage))
        return Engine::Format("level {0} does not exist in stage {1}", learner.level, learner.stage);
    if (!UserFolder(SignedInName(record, role))) return "the user's name cannot be kept on this device";
    return {};
}

// The HTTP client's error text for a failed call; an answer with a bad code has none of its
// own, so its status line stands in.
std::string ErrorText(const Engine::Http::Response& r) {
    if (!r.error.empty()) return r.error;
    if (r.HasAnswer()) return Engine::Format("HTTP/1.1 {0}", r.status);
    return "no answer";
}

}  // namespace

BackendSettings& Network::Settings() {
    static BackendSettings settings;
    return settings;
}
void Network::ResetSettings() { Settings() = BackendSettings{}; }

double Network::DeadlineFromNow() { return Now() + Settings().totalTimeoutMs / 1000.0; }

void Network::Awake() {
    if (!RegisterOnWake()) return;
    releaseBuild = GlobalData::Instance().ReleaseBuild;
    fileManager = Engine::Ref<FileManager>(&FileManager::Instance());
    user = Engine::Ref<User>(&User::Instance());
}

FileManager& Network::Store() {
    if (auto* f = fileManager.Get()) return *f;
    fileManager = Engine::Ref<FileManager>(&FileManager::Instance());
    return *fileManager.Get();
}
User& Network::TheUser() {
    if (auto* u = user.Get()) return *u;
    user = Engine::Ref<User>(&User::Instance());
    return *user.Get();
}

std::string Network::BaseUrl() const {
    auto& s = Settings();
    if (!s.overrideBaseUrl.empty()) return s.overrideBaseUrl;
    return releaseBuild ? s.liveBaseUrl : s.stagingBaseUrl;
}

std::string Network::Endpoint(const char* name) const {
    std::string base = BaseUrl();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/api/learner/" + name;
}

std::string Network::GetUrl(RequestTypes request) const {
    switch (request) {
        case RequestTypes::LOGIN: return loginUrl();
        case RequestTypes::LOG_OUT: return logOutUrl();
        case RequestTypes::GET_LEVEL_SCORES:
        case RequestTypes::SET_LEVEL_SCORES: return levelScoreUrl();
        case RequestTypes::GET_GAME_SCORES:
        case RequestTypes::SET_GAME_SCORES: return gameScoreUrl();
        case RequestTypes::GET_STICKERS:
        case RequestTypes::SET_STICKERS: return stickerUrl();
    }
    return {};
}

std::shared_ptr<RequestRun> Network::Send(ApiRequest request) {
    auto run = std::make_shared<RequestRun>();
    StartRoutine(MakeRequest(std::move(request), run));
    return run;
}

Engine::Routine Network::MakeRequest(ApiRequest request, std::shared_ptr<RequestRun> run) {
    if (!run) run = std::make_shared<RequestRun>();
    // The task belongs to the client: it goes on when the caller's component is destroyed.
    Engine::RoutineHandle task;
    switch (request.type) {
        case RequestTypes::LOGIN: task = StartRoutine(SignInTask(request, run)); break;
        case RequestTypes::LOG_OUT: LogOutRequest(request, *run); break;
        case RequestTypes::GET_LEVEL_SCORES:
        case RequestTypes::SET_LEVEL_SCORES:
        case RequestTypes::GET_GAME_SCORES:
        case RequestTypes::SET_GAME_SCORES:
        case RequestTypes::GET_STICKERS:
        case RequestTypes::SET_STICKERS:
            if (MakeFor(request)) task = StartRoutine(DataTask(request, run));
            break;
        default: break;  // a kind outside the protocol sends nothing
    }
    co_await task;
    run->done = true;
}

namespace {
// A stored or cached token as the header wants it.
std::string Bearer(std::string_view token) {
    if (token.find("Bearer") != std::string_view::npos) return std::string(token);
    return "Bearer " + std::string(token);
}
}  // namespace

bool Network::MakeFor(ApiRequest& request) {
    User& u = TheUser();
    // Checked once, as the request is made: a user playing another stage than his own sends
    // nothing, and an upload made on his own stage is sent even if he switches stage later.
    if (u.ActiveStage != u.Stage) return false;
    request.madeOnStage = u.Stage;
    if (request.madeWithToken.Empty()) {
        std::optional<std::string> token;
        if (request.Username() == u.Username) token = u.Token();
        else if (auto stored = Store().LoadToken(request.Username())) token = Bearer(*stored);
        if (token) request.madeWithToken = Engine::Store::Secret(*token);
    }
    if (!IsUpload(request.type)) return true;
    // Written before it goes out: a kill, a closed program or a failed sending loses nothing.
    // A replay is in the queue already.
    if (!IsOwnListener(request) || request.id == 0) {
        ApiRequest stored = request;
        stored.listener = nullptr;
        if (Store().InsertRequest(stored)) {
            request.id = stored.id;
            request.keptByWrite = Engine::Store::Files::LastQueued();
        } else {
            request.id = 0;
        }
    }
    if (request.id != 0) sending_.insert(request.id);
    return true;
}

std::optional<std::string> Network::AuthorizationFor(const ApiRequest& request) {
    User& u = TheUser();
    // The request's own user signed in (again): his token now, which a later sign-in of his
    // may have renewed. Anyone else signed in: the token the request was made with, else the
    // one stored for its user. Never another user's.
    if (request.Username() == u.Username)
        if (auto now = u.Token()) return now;
    if (!request.madeWithToken.Empty()) return std::string(request.madeWithToken.View());
    if (auto stored = Store().LoadToken(request.Username())) return Bearer(*stored);
    return std::nullopt;
}

void Network::EndSending(const ApiRequest& request) {
    if (IsUpload(request.type) && request.id != 0) sending_.erase(request.id);
}

std::optional<Engine::Http::Request> Network::BuildDataRequest(const ApiRequest& request) const {
    using Engine::Http::Request;
    switch (request.type) {
        case RequestTypes::GET_LEVEL_SCORES: {
            const auto* p = request.Payload<LevelScoreDto>();
            int unlocked = p ? p->unlockedLevel : 0, stage = p ? p->stage : 0;
            return Request::Get(Engine::Format("{0}?level={1}&stage={2}", levelScoreUrl(), unlocked, stage));
        }
        case RequestTypes::SET_LEVEL_SCORES: {
            LevelScoreDto p = request.Payload<LevelScoreDto>() ? *request.Payload<LevelScoreDto>() : LevelScoreDto{};
            Request r = Request::Post(levelScoreUrl());
            r.AddField("stage", std::to_string(p.stage))
                .AddField("stage_score", std::to_string(p.stageScore))
                .AddField("level", std::to_string(p.currentLevel))
                .AddField("level_score", std::to_string(p.levelScore));
            return r;
        }
        case RequestTypes::GET_GAME_SCORES: {
            const auto* p = request.Payload<GameScoreDto>();
            return Request::Get(Engine::Format("{0}?&stage={1}", gameScoreUrl(), p ? p->stage : 0));
        }
        case RequestTypes::SET_GAME_SCORES: {
            GameScoreDto p = request.Payload<GameScoreDto>() ? *request.Payload<GameScoreDto>() : GameScoreDto{};
            std::string game(FormValue(p.gameType));
            std::string details = game == "null" ? std::string() : p.LevelScore().value_or(std::string());
            Request r = Request::Post(gameScoreUrl());
            r.AddField("game", game).AddField("game_score", std::to_string(p.gameScore)).AddField("details", details);
            return r;
        }
        case RequestTypes::GET_STICKERS: return Request::Get(stickerUrl());
        case RequestTypes::SET_STICKERS: {
            const auto* p = request.Payload<StickerDto>();
            Request r = Request::Post(stickerUrl());
            r.AddField("sticker_name", p ? p->stickerName : std::string());
            return r;
        }
        default: return std::nullopt;
    }
}

Engine::Routine Network::DataTask(ApiRequest request, std::shared_ptr<RequestRun> run) {
    // A download ends by its deadline, the sign-in's or its own; an upload retries for as long
    // as the back-end answers 504, and is queued when it fails otherwise.
    std::optional<double> deadline = run->deadline;
    if (!deadline && !IsUpload(request.type)) deadline = DeadlineFromNow();
    bool renewed = false;
    // Saves go through the background writer: an upload goes out only once the queue holding
    // it is on disk, so a kill in between cannot lose what the back-end never received.
    if (request.keptByWrite != 0 && !Engine::Store::Files::IsWritten(request.keptByWrite)) {
        const std::uint64_t ticket = request.keptByWrite;
        co_await Engine::Until([ticket] { return Engine::Store::Files::IsWritten(ticket); });
    }
    for (;;) {
        // A download is checked again before every retry: a user who switched to another stage
        // asks for nothing more. An upload was checked when it was made.
        User& u = TheUser();
        if (!IsUpload(request.type) && u.ActiveStage != u.Stage) co_return;
        auto http = BuildDataRequest(request);
        if (!http) {
            EndSending(request);
            co_return;
        }
        if (auto token = AuthorizationFor(request)) http->AddHeader("Authorization", *token);
        auto transfer = Engine::Http::Send(std::move(*http));
        Engine::Until wait(AnswerOrDeadline(transfer, deadline));
        co_await wait;
        const Engine::Http::Response answer = Outcome(*transfer);
        // A token refused (it expired, say): sign in again once with the remembered user and
        // password, then send the same request with the fresh token.
        if (answer.HasAnswer() && answer.status == 401 && !renewed) {
            renewed = true;
            auto renewal = std::make_shared<bool>(false);
            co_await RenewToken(deadline ? *deadline : DeadlineFromNow(), renewal);
            if (*renewal) continue;
        }
        if (answer.HasAnswer() && answer.status == 504 && !(deadline && Now() + 2 >= *deadline)) {
            Engine::Log::Info("Request timed out. Retrying...");
            co_await Engine::RealSeconds(2);
            continue;
        }
        DeliverData(request, answer, *run);
        co_return;
    }
}

void Network::DeliverData(const ApiRequest& request, const Engine::Http::Response& answer, RequestRun& run) {
    if (!answer.HasAnswer() || answer.status != 200) {
        run.requestSuccessful = false;
        Engine::Log::Info("Error While Sending: " + ErrorText(answer));
        ResponseData data;
        if (request.type == RequestTypes::SET_LEVEL_SCORES)
            if (auto* p = request.Payload<LevelScoreDto>()) data = *p;
        if (request.type == RequestTypes::SET_STICKERS)
            if (auto* p = request.Payload<StickerDto>()) data = *p;
        SendResult(request, kNetworkError, data, false);
        return;
    }
    const std::string& text = answer.body;
    run.requestSuccessful = true;
    // A 200 whose text is not a record of the expected kind is reported as a server error with
    // no data, as the "Error" answers are: never a success without its record.
    auto unreadable = [&](const std::string& why) {
        Engine::Log::Warning("Unreadable answer from the back-end: " + why);
        run.requestSuccessful = false;
        SendResult(request, kServerError, {}, false);
    };
    switch (request.type) {
        case RequestTypes::GET_LEVEL_SCORES: {
            if (Contains(text, "Error")) {
                run.requestSuccessful = false;
                SendResult(request, kServerError, {}, false);
                return;
            }
            auto record = Engine::Json::FromJson<JsonObjects::LevelScore>(text);
            if (!record) return unreadable(record.Error());
            SendResult(request, kSuccess, *record, true);
            return;
        }
        case RequestTypes::GET_GAME_SCORES: {
            if (Contains(text, "Error")) {
                run.requestSuccessful = false;
                SendResult(request, kServerError, {}, false);
                return;
            }
            if (request.madeOnStage == 2) {
                auto record = Engine::Json::FromJson<JsonObjects::Stage2GameScore>(text);
                if (!record) return unreadable(record.Error());
                SendResult(request, kSuccess, std::make_shared<JsonObjects::Stage2GameScore>(std::move(*record)), true);
            } else {
                auto record = Engine::Json::FromJson<JsonObjects::GameScoreData>(text);
                if (!record) return unreadable(record.Error());
                SendResult(request, kSuccess, std::make_shared<JsonObjects::GameScoreData>(std::move(*record)), true);
            }
            return;
        }
        case RequestTypes::GET_STICKERS: {
            auto record = Engine::Json::FromJson<JsonObjects::StickerMap>(text);
            if (!record) return unreadable(record.Error());
            SendResult(request, kSuccess, *record, true);
            return;
        }
        case RequestTypes::SET_LEVEL_SCORES:
            SendResult(request, kSuccess, request.Payload<LevelScoreDto>() ? ResponseData(*request.Payload<LevelScoreDto>()) : ResponseData{}, true);
            return;
        case RequestTypes::SET_GAME_SCORES:
            SendResult(request, kSuccess, request.Payload<GameScoreDto>() ? ResponseData(*request.Payload<GameScoreDto>()) : ResponseData{}, true);
            return;
        case RequestTypes::SET_STICKERS:
            SendResult(request, kSuccess, request.Payload<StickerDto>() ? ResponseData(*request.Payload<StickerDto>()) : ResponseData{}, true);
            return;
        default: return;
    }
}

Engine::Routine Network::RenewToken(double deadline, std::shared_ptr<bool> renewed) {
    User& u = TheUser();
    auto password = Engine::Store::SecretStore::Instance().Get("CurrentPassword");
    const std::string remembered = Engine::Store::Preferences::Instance().GetString("CurrentUsername");
    if (!password || u.Username.empty() || remembered != u.Username) co_return;
    auto http = Engine::Http::Request::Post(loginUrl());
    http.AddField("username", u.Username);
    http.AddField("password", std::string(password->View()));
    auto transfer = Engine::Http::Send(std::move(http));
    Engine::Until wait(AnswerOrDeadline(transfer, deadline));
    co_await wait;
    const Engine::Http::Response answer = Outcome(*transfer);
    if (!answer.HasAnswer() || answer.status != 200) co_return;
    auto record = Engine::Json::FromJson<JsonObjects::UserData>(answer.body);
    if (!record || record->data.token.empty()) co_return;
    std::string role = record->data.learner.email.empty() ? "Learner" : "Teacher";
    if (SignedInName(*record, role) != u.Username) co_return;
    u.SetToken(record->data.token);
    Store().SaveToken(u.Username, record->data.token);
    Engine::Log::Info("Signed in again for a fresh token");
    *renewed = true;
}

Engine::Routine Network::LogOutStep(ApiRequest request, std::shared_ptr<RequestRun> run) {
    auto token = Store().LoadToken(request.Username());
    if (!token) {
        Engine::Log::Info("No saved token for user: " + request.Username());
        co_return;  // NULL_TOKEN: the step's outcome is never delivered
    }
    auto http = Engine::Http::Request::Get(logOutUrl());
    http.AddHeader("Authorization", "Bearer " + *token);
    auto transfer = Engine::Http::Send(std::move(http));
    Engine::Until wait(AnswerOrDeadline(transfer, run->deadline));
    co_await wait;
    const Engine::Http::Response answer = Outcome(*transfer);
    if (!answer.HasAnswer() || answer.status == 500) {
        run->requestSuccessful = false;
        co_return;
    }
    // A redirect or a refusal has not logged anyone out, whatever its text.
    const bool accepted = answer.status >= 200 && answer.status < 300;
    if (accepted && answer.body.size() < 11) {
        run->requestSuccessful = true;
        Engine::Log::Info("Log Out Successful");
    } else {
        run->requestSuccessful = false;
        Engine::Log::Info("Failed To Log Out");
    }
}

Engine::Routine Network::SignInTask(ApiRequest request, std::shared_ptr<RequestRun> run) {
    // One deadline for the whole sign-in: a slow back-end costs it once, not once per step.
    if (!run->deadline) run->deadline = DeadlineFromNow();
    // The log-out step decides nothing: the sign-in follows in every case.
    request.type = RequestTypes::LOG_OUT;
    co_await LogOutStep(request, run);
    request.type = RequestTypes::LOGIN;

    const LoginDto* login = request.Payload<LoginDto>();
    if (!login) {
        run->requestSuccessful = false;
        SendResult(request, kNetworkError, {}, false);
        co_return;
    }
    Engine::Http::Response answer = Engine::Http::Response::NoAnswerWith("No answer within the time allowed");
    if (Now() < *run->deadline) {
        auto http = Engine::Http::Request::Post(loginUrl());
        http.AddField("username", login->Username());
        http.AddField("password", std::string(login->Password().View()));
        auto transfer = Engine::Http::Send(std::move(http));
        Engine::Until wait(AnswerOrDeadline(transfer, run->deadline));
        co_await wait;
        answer = Outcome(*transfer);
    }
    if (!answer.HasAnswer() || answer.status == 500) {
        run->requestSuccessful = false;
        Engine::Log::Info("Error While Sending: " + ErrorText(answer));
        SendResult(request, kNetworkError, {}, false);
        co_return;
    }
    run->requestSuccessful = true;  // the answer carries the token: it is never logged
    if (Contains(answer.body, "Invalid credentials") || answer.status == 401) {
        SendResult(request, kInvalidCredentials, {}, false);
        co_return;
    }
    auto record = Engine::Json::FromJson<JsonObjects::UserData>(answer.body);
    if (!record || record->data.token.empty()) {
        // Neither a user record nor a rejection: end as a network error instead of hanging
        // the sign-in screen, which then falls back to the local store.
        run->requestSuccessful = false;
        Engine::Log::Info(Engine::Format("Error While Sending: unreadable sign-in answer (HTTP {0})", answer.status));
        SendResult(request, kNetworkError, {}, false);
        co_return;
    }
    // A teacher's record carries an e-mail address; a learner whose name or details merely
    // contain the word "email" stays a learner.
    std::string role = record->data.learner.email.empty() ? "Learner" : "Teacher";
    if (std::string why = Refusal(*record, role); !why.empty()) {
        // Such a user could not be shown a map, nor have his progress kept: taken like an
        // unreadable answer, with nothing saved.
        run->requestSuccessful = false;
        Engine::Log::Info("Error While Sending: the sign-in answer cannot be used: " + why);
        SendResult(request, kNetworkError, {}, false);
        co_return;
    }
    SendResult(request, role, *record, true);

    // Every file and key of the user goes under the one name the back-end knows him by.
    const std::string name = SignedInName(*record, role);
    Store().SaveToken(name, record->data.token);
    auto& prefs = Engine::Store::Preferences::Instance();
    prefs.SetString("CurrentUsername", name);
    if (auto put = Engine::Store::SecretStore::Instance().Put("CurrentPassword", login->Password().View()); !put)
        Engine::Log::Warning("The password could not be remembered: " + put.Error());
    (void)prefs.Save();
}

void Network::LogOutRequest(const ApiRequest& request, RequestRun& run) {
    auto& prefs = Engine::Store::Preferences::Instance();
    prefs.SetString("CurrentUsername", "");
    (void)Engine::Store::SecretStore::Instance().Erase("CurrentPassword");
    (void)prefs.Save();
    run.requestSuccessful = true;
    SendResult(request, kSuccess, {}, true);
}

bool Network::IsOwnListener(const ApiRequest& request) const {
    return request.listener.Get() == static_cast<const NetworkListener*>(this);
}

void Network::SendResult(const ApiRequest& request, const std::string& message, const ResponseData& data, bool success) {
    if (IsUpload(request.type)) {
        EndSending(request);
        if (success) {
            // Taken by the back-end: its entry leaves the queue.
            if (request.id != 0) Store().PopRequest(request);
            if (request.type != RequestTypes::SET_GAME_SCORES) {  // what Covers looks for
                ApiRequest taken = request;
                taken.listener = nullptr;
                taken.madeWithToken.Wipe();
                taken_.push_back(std::move(taken));
            }
        } else if (request.id == 0 && !IsOwnListener(request) && message == kNetworkError) {
            // It could not be stored when it was made: try once more now.
            ApiRequest queued = request;
            queued.listener = nullptr;
            Store().InsertRequest(queued);
        }
    } else if (request.type != RequestTypes::LOGIN && request.type != RequestTypes::LOG_OUT) {
        // A download is for the user and stage that asked: one that answers after another
        // user has signed in, or the user has left that stage, is not given to anyone.
        const User& u = TheUser();
        if (request.Username() != u.Username || request.madeOnStage != u.Stage) {
            Engine::Log::Info(Engine::Format("An answer for {0} on stage {1} came after the user or stage changed; it is dropped",
                                             request.Username(), request.madeOnStage));
            return;
        }
    }
    if (NetworkListener* listener = request.listener.Get()) listener->DataRecieved(request.type, message, data, success);
}

bool Network::Covers(const ApiRequest& wanted) {
    auto carries = [&](const ApiRequest& have) {
        if (have.type != wanted.type || have.Username() != wanted.Username()) return false;
        if (const auto* w = wanted.Payload<StickerDto>()) {
            const auto* h = have.Payload<StickerDto>();
            return h && h->stickerName == w->stickerName;
        }
        if (const auto* w = wanted.Payload<LevelScoreDto>()) {
            const auto* h = have.Payload<LevelScoreDto>();
            return h && h->stage == w->stage && h->currentLevel == w->currentLevel && h->levelScore >= w->levelScore;
        }
        return false;
    };
    for (const auto& have : taken_)
        if (carries(have)) return true;
    for (const auto& have : Store().QueuedEntries())
        if (carries(have)) return true;
    return false;
}

void Network::DataRecieved(RequestTypes, const std::string&, const ResponseData&, bool success) {
    if (success) Engine::Log::Info("Upload Successful");
}

void Network::CheckQueue() {
    auto queue = Store().LoadQueue();
    if (!queue || queue->empty()) return;
    const std::string& me = TheUser().Username;
    for (auto& entry : *queue) {
        if (entry.Username() != me || sending_.count(entry.id)) continue;
        entry.listener = ListenerRef(this);
        StartRoutine(MakeRequest(entry));
    }
}

Engine::Routine Network::checkInternetConnection(std::function<void(bool)> action, std::optional<double> deadline) {
    if (!deadline) deadline = DeadlineFromNow();
    auto transfer = Engine::Http::Send(Engine::Http::Request::Get(healthCheckUrl()));
    Engine::Until wait(AnswerOrDeadline(transfer, deadline));
    co_await wait;
    const Engine::Http::Response r = Outcome(*transfer);
    bool connected = r.HasAnswer() && r.status < 400;
    if (action) action(connected);
}

}  // namespace Quendle::Container
