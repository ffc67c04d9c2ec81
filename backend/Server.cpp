/*
 * Answers learner requests over HTTP on a loopback socket: libmicrohttpd's polling thread reads
 * requests and writes answers, while pools of threads do the slower work between. Each request
 * lives in one Call that passes from headers to body, then to a handler that fills its Response,
 * and back to the polling thread. Ahead of the handler come the host and size checks, the entry in
 * the RequestLog and a possible scripted fault. A worker may touch a Call from the suspension of
 * its connection until its resumption, and not after. Bind opens the socket, Listen serves and
 * blocks, and Stop wakes Listen, which tears everything down.
 */
#include "backend/Server.h"

#include "backend/Fault.h"
#include "backend/Protocol.h"
#include "backend/RequestLog.h"
#include "backend/Store.h"
#include "backend/WorkPool.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace Quendle::Backend {

using Json = nlohmann::ordered_json;

bool IsLoopbackHost(std::string_view host) {
    if (host == "::1" || host == "localhost") return true;
    // 127.a.b.c, each part a decimal number 0..255
    auto parts = std::array<std::string_view, 4>{};
    size_t start = 0;
    for (size_t i = 0; i < 4; ++i) {
        auto dot = host.find('.', start);
        // The first three parts must be followed by a dot and the fourth must not: "127.0.0" fails
        // at i = 2 and "127.0.0.1.5" at i = 3.
        if ((i < 3) != (dot != std::string_view::npos)) return false;
        parts[i] = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // After the fourth part `dot` is npos, so this wraps to 0; the loop ends there and the
        // value is not read again.
        start = dot + 1;
    }
    for (auto part : parts) {
        // ParseWhole takes a leading "-", so "-0" would pass as 0 if it were not turned away here.
        if (part.empty() || part.size() > 3 || part.front() == '-') return false;
        auto value = ParseWhole(part);
        if (!value || *value > 255) return false;
    }
    return parts[0] == "127";
}

namespace {

using SteadyClock = std::chrono::steady_clock;

// The lambda takes unsigned char because tolower on a negative char is undefined, and bytes above
// 127 can come in from a client.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A request as it arrived: the target as sent, the path decoded, the headers in their order.
struct Request {
    std::string method;
    // Still holds the query and the undecoded escapes; QueryOf and PathOf each take their part
    // from it.
    std::string target;
    std::string path;
    Fields headers;
    std::string body;
    std::string address;  // the client's

    // The first of several equal names wins. An absent header and an empty one both give the empty
    // text; HasHeader tells them apart.
    std::string Header(std::string_view name) const {
        auto wanted = Lower(name);
        for (const auto& [key, value] : headers)
            if (Lower(key) == wanted) return value;
        return {};
    }
    bool HasHeader(std::string_view name) const {
        auto wanted = Lower(name);
        return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return Lower(h.first) == wanted; });
    }
};

// A handler that sets nothing leaves a 200 with an empty plain text.
struct Response {
    int status = 200;
    std::string body;
    std::string type = "text/plain";
    void Set(std::string content, std::string contentType) {
        body = std::move(content);
        type = std::move(contentType);
    }
};

// Gives -1 for a character that is no hex digit, so a caller has to test the result before
// computing with it.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the raw target because ParseForm does the decoding: in an already decoded text, an escaped
// "&" inside a value would look like a separator.
Fields QueryOf(const Request& req) {
    auto question = req.target.find('?');
    if (question == std::string::npos) return {};
    return ParseForm(std::string_view(req.target).substr(question + 1));
}

Fields FormOf(const Request& req) {
    auto type = req.Header("Content-Type");
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    // A prefix test, so that a parameter such as "; charset=utf-8" after the type is allowed.
    // Another type gives no fields, which the handlers see as missing ones.
    if (type.rfind("application/x-www-form-urlencoded", 0) != 0) return {};
    return ParseForm(req.body);
}

// Returns a pointer into `fields`, so the caller must keep those in a variable for as long as it
// uses the result. Null means absent, which differs from an empty value; of duplicates the first
// counts.
const std::string* Field(const Fields& fields, std::string_view name) {
    for (const auto& [key, value] : fields)
        if (key == name) return &value;
    return nullptr;
}

// The replace handler matters because answers echo request values: by default dump throws on bytes
// that are not valid UTF-8. An indent of -1 keeps the JSON on one line.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

void Send(Response& res, int status, const Json& body) {
    res.status = status;
    res.Set(Dump(body), "application/json");
}

void Message(Response& res, int status, std::string_view text) {
    Send(res, status, Json{{"message", text}});
}

void Unauthenticated(Response& res) { Message(res, 401, "Unauthenticated."); }

// A whole-number field within [min, max], or none.
std::optional<int> WholeIn(const std::string* text, std::int64_t min, std::int64_t max) {
    // An absent field, a malformed one and one out of range all end as none, so the caller needs
    // one message for the three.
    if (!text) return std::nullopt;
    auto value = ParseWhole(*text);
    if (!value || *value < min || *value > max) return std::nullopt;
    // The cast loses nothing as long as the caller's bounds lie within int, so keep new bounds
    // inside INT32_MIN..INT32_MAX.
    return static_cast<int>(*value);
}

// Json is the ordered variant, so the keys leave in the order in which they are assigned here.
Json LearnerRecord(const Account& a) {
    Json learner;
    learner["id"] = a.id;
    learner["class_id"] = a.classId;
    // The hub tells a teacher by a non-empty "email"; a learner's answer has no such key.
    if (a.teacher)
        learner["email"] = a.login;
    else
        learner["username"] = a.login;
    learner["name"] = a.name;
    learner["surname"] = a.surname;
    learner["gender"] = a.gender;
    learner["age"] = a.age;
    learner["home_language"] = a.homeLanguage;
    learner["created_at"] = a.createdAt;
    learner["updated_at"] = a.updatedAt;
    learner["deleted_at"] = nullptr;
    learner["stage"] = a.stage;
    learner["level"] = a.level;
    return learner;
}

std::string ScriptedText(int status) {
    switch (status) {
        case 401: return "Unauthenticated.";
        case 404: return "Not Found";
        case 500: return "Server failure.";
        case 502: return "Bad gateway.";
        case 503: return "Service unavailable.";
        case 504: return "Gateway time-out.";
        default: return "Scripted answer.";
    }
}

// The path of a target: up to the query, percent escapes decoded ("+" stays a "+").
std::string PathOf(std::string_view target) {
    // Cut before decoding, so an escaped "?" ("%3F") stays part of the path. Without a query, find
    // gives npos and substr takes the whole target.
    auto path = target.substr(0, target.find('?'));
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        // Both digits must lie within the path. "/a%2Fb" becomes "/a/b", while "%zz" or a "%4" at
        // the end is copied as it stands.
        if (path[i] == '%' && i + 2 < path.size() && HexValue(path[i + 1]) >= 0 && HexValue(path[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(path[i + 1]) * 16 + HexValue(path[i + 2])));
            i += 2;
        } else {
            out.push_back(path[i]);
        }
    }
    return out;
}

// SignIn uses this before it asks the guard, and Login before it asks the store. Once it has
// passed, both pointers are known to be non-null, on which CheckPassword relies.
bool SignInFieldsFit(const std::string* username, const std::string* password) {
    return username && password && !username->empty() && !password->empty() && username->size() <= MaxLoginBytes &&
           password->size() <= MaxPasswordBytes;
}

// Handed to WaitWhileHung as the limit of a scripted hang; when that wait returns, the client gets
// a 504.
constexpr auto HangLimit = std::chrono::minutes(5);

// A listening TCP socket on a loopback address, non-blocking, with the backlog set here: the
// socket is made by the server rather than by the HTTP library so that its backlog and address
// are what this program says.
int OpenListener(const std::string& address, int port, int& bound) {
    // A colon is enough to tell the families apart, since Bind lets through just "::1" and dotted
    // addresses.
    bool v6 = address.find(':') != std::string::npos;
    // Non-blocking, because an event loop accepts from it and must not stall there; close-on-exec
    // keeps a child program from inheriting the port.
    int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    // Address reuse only: a port shared with another listener (SO_REUSEPORT) would split one
    // test's requests between two back-ends.
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Large enough and aligned for either family. Zeroing it gives the fields not set below, such
    // as the IPv6 scope, a defined value.
    sockaddr_storage storage{};
    // A length of 0 marks an address that inet_pton could not read, so that one check below covers
    // all the failures.
    socklen_t length = 0;
    if (v6) {
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof yes);
        auto* a = reinterpret_cast<sockaddr_in6*>(&storage);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(static_cast<uint16_t>(port));
        if (::inet_pton(AF_INET6, address.c_str(), &a->sin6_addr) != 1) length = 0;
        else length = sizeof *a;
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&storage);
        a->sin_family = AF_INET;
        a->sin_port = htons(static_cast<uint16_t>(port));
        if (::inet_pton(AF_INET, address.c_str(), &a->sin_addr) != 1) length = 0;
        else length = sizeof *a;
    }
    // The order counts: bind is skipped for an unread address, and listen for a socket that is not
    // bound. Each failure closes the descriptor before returning.
    if (length == 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0 ||
        ::listen(fd, ListenBacklog) != 0) {
        ::close(fd);
        return -1;
    }
    // Asked back from the kernel because port 0 means "choose a free one"; `bound` then carries
    // the port really taken.
    sockaddr_storage actual{};
    socklen_t actualLength = sizeof actual;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&actual), &actualLength);
    bound = ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&actual)->sin6_port : reinterpret_cast<sockaddr_in*>(&actual)->sin_port);
    return fd;
}

// The address without its port, or empty when the library has none. Sign-in admissions are counted
// with it, so the same client must give the same text on each connection.
std::string AddressOf(MHD_Connection* connection) {
    const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr) return {};
    // INET6_ADDRSTRLEN has room for the longest address with its end mark; being zeroed, the
    // buffer reads as empty if the conversion fails.
    char text[INET6_ADDRSTRLEN] = {};
    if (info->client_addr->sa_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(info->client_addr)->sin6_addr, text, sizeof text);
    else
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(info->client_addr)->sin_addr, text, sizeof text);
    return text;
}

// One request on its way through the server.
struct Call {
    // libmicrohttpd calls OnRequest several times for one request, and the stage says what the
    // next call means.
    enum class Stage { Headers, Body, Working, Answered };
    Stage stage = Stage::Headers;
    Request req;
    Response res;
    MHD_Connection* connection = nullptr;
    // Set by RequestLog::Add and used by Finish; it stays 0, unused, when there is no log.
    std::size_t index = 0;   // in the RequestLog
    // OnCompleted gives exactly this much back, so it has to grow together with `bodyBytesHeld`.
    std::size_t held = 0;    // bytes of the in-flight allowance held by its body
    bool tooLarge = false;
    bool noRoom = false;     // the in-flight allowance ran out while its body came
    bool dispatched = false; // handed to a worker or a hang: counted in `answering`
};

// Runs jobs at their time, on a thread of its own.
class Timer {
public:
    Timer() : thread_([this] { Loop(); }) {}
    ~Timer() { Stop(); }
    // The wake-up is needed even when jobs are waiting already: the new one may be due before the
    // one Loop sleeps for.
    void At(SteadyClock::time_point when, std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            // A multimap, since two jobs may fall on the same instant; those run in the order they
            // were added.
            jobs_.emplace(when, std::move(job));
        }
        changed_.notify_all();
    }
    // Runs what is waiting at once, then ends.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        // The joinable test lets Stop run twice, as it does when StopHelpers has called it and the
        // destructor follows.
        if (thread_.joinable()) thread_.join();
    }

private:
    void Loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (jobs_.empty()) {
                // Left only when no job remains. A waiting job stands for a suspended connection
                // that still needs its answer, so stopping must not drop it.
                if (stopping_) return;
                changed_.wait(lock);
                continue;
            }
            auto first = jobs_.begin();
            // While stopping, the due time is ignored and the remaining jobs run one after
            // another.
            if (!stopping_ && SteadyClock::now() < first->first) {
                changed_.wait_until(lock, first->first);
                continue;
            }
            // Taken out of the map before the lock is released, so the job runs once even if
            // others are added meanwhile.
            auto job = std::move(first->second);
            jobs_.erase(first);
            // Unlocked during the job, so that At does not block the event loop and a job may
            // itself call At.
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::multimap<SteadyClock::time_point, std::function<void()>> jobs_;
    bool stopping_ = false;
    // Declared last because members are built in order: Loop starts at once and uses the mutex,
    // the map and the flag above.
    std::thread thread_;
};

}  // namespace

// Several threads meet here. The polling thread runs the callbacks, Healthcheck and NotFound; pool
// threads run the other handlers; timer and hang threads finish what had to wait; the caller of
// Listen starts and tears down. Suspending and resuming a connection is what hands its Call from
// one to another.
struct Server::Impl {
    using Handler = void (Impl::*)(const Request&, Response&);

    // The store, the fault script and the log are borrowed, so they must outlive the server.
    Store& store;
    FaultScript& faults;
    // May be null; then requests are answered without being recorded.
    RequestLog* received;
    AccessLog log;
    ServerLimits limits;
    SignInGuard guard;
    // Workers and the polling thread write lines at the same time; this lets one call of `log` run
    // at a time.
    std::mutex logMutex;

    // Lifecycle, under `stateMutex`.
    std::mutex stateMutex;
    std::condition_variable stateChanged;
    // -1 whenever there is no socket to close here. Whoever closes it or hands it on must set it
    // back, or the number could be closed again after reuse.
    int listener = -1;
    int port = 0;
    std::string address;  // the bound address, as a Host header names it
    bool bound = false;
    bool listenStarted = false;
    bool running = false;
    bool stopRequested = false;
    // Set at the end of Listen whether it served or failed; Stop and WaitUntilListening wait on
    // it.
    bool listenEnded = false;
    // Separate from `stopRequested` and atomic, because the polling thread and the hang threads
    // read it without taking `stateMutex`.
    std::atomic<bool> stopping{false};

    MHD_Daemon* daemon = nullptr;
    std::unique_ptr<WorkPool> workers;
    std::unique_ptr<WorkPool> signIns;
    std::unique_ptr<Timer> timer;
    std::atomic<std::size_t> bodyBytesHeld{0};

    // Requests handed to a worker or a hang and not yet completed.
    std::mutex answeringMutex;
    std::condition_variable answeringChanged;
    // Counted up in Suspend and down in OnCompleted, not when the handler ends, so that Teardown
    // waits for the writing of the answer too.
    std::size_t answering = 0;

    std::mutex hangsMutex;
    // One thread for each scripted hang. A finished one stays in the list until StopHelpers joins
    // it.
    std::vector<std::thread> hangs;

    // Every open connection, for cutting those whose request is late.
    struct Open {
        int fd = -1;  // a duplicate of the connection's socket, so that it cannot be reused under us
        // When the connection opened. Arriving bytes do not move it, which is what makes the
        // deadline hold against a slow sender.
        SteadyClock::time_point since;
        // True until the whole request is in; after that the time belongs to the handler and the
        // watchdog leaves the connection alone.
        bool reading = true;
    };
    std::mutex openMutex;
    std::condition_variable watchdogWake;
    std::unordered_map<MHD_Connection*, Open> open;
    bool watchdogStopping = false;
    std::thread watchdog;

    // Film reads this on a worker without a lock, so it has to be set before Listen.
    std::string filmsFolder;  // the level films served under /films/; none when empty

    Impl(Store& s, FaultScript& f, RequestLog* r, AccessLog l, ServerLimits lim)
        : store(s), faults(f), received(r), log(std::move(l)), limits(lim), guard(lim.signIns) {}

    ~Impl() {
        if (listener >= 0) ::close(listener);
    }

    // Matches method and decoded path exactly, so a known path with another method ends as a 404.
    // The result is a handler in every case, never null.
    Handler Route(const Request& req) const {
        static const std::map<std::pair<std::string, std::string>, Handler> routes = {
            {{"POST", "/api/learner/login"}, &Impl::Login},
            {{"GET", "/api/learner/logout"}, &Impl::Logout},
            {{"GET", "/api/learner/score"}, &Impl::GetLevelScores},
            {{"POST", "/api/learner/score"}, &Impl::SetLevelScore},
            {{"GET", "/api/learner/gameScore"}, &Impl::GetGameScores},
            {{"POST", "/api/learner/gameScore"}, &Impl::SetGameScore},
            {{"GET", "/api/learner/sticker"}, &Impl::GetStickers},
            {{"POST", "/api/learner/sticker"}, &Impl::SetSticker},
            {{"GET", "/api/learner/healthcheck"}, &Impl::Healthcheck},
        };
        auto it = routes.find({req.method, req.path});
        if (it != routes.end()) return it->second;
        if (req.method == "GET" && IsFilmPath(req.path)) return &Impl::Film;
        return &Impl::NotFound;
    }

    // "/films/NAME.mp4" with NAME of letters, digits and "_" only: such a name can only be a
    // file of the films folder.
    static bool IsFilmPath(std::string_view path) {
        constexpr std::string_view prefix = "/films/", ending = ".mp4";
        // The "<=" turns away an empty name: "/films/.mp4" has 7 + 4 = 11 characters. It also
        // keeps prefix and ending from overlapping in the substr calls.
        if (path.size() <= prefix.size() + ending.size() || path.substr(0, prefix.size()) != prefix ||
            path.substr(path.size() - ending.size()) != ending)
            return false;
        const std::string_view name = path.substr(prefix.size(), path.size() - prefix.size() - ending.size());
        // Without "/" and "." in the name there is no way to write "..". The path has been decoded
        // by now, so an escaped "%2e%2e" is caught as well.
        return std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        });
    }

    // Works on copies: the request itself keeps the real password, which Login still has to read
    // from its body.
    ReceivedRequest Record(const Request& req) const {
        ReceivedRequest r;
        r.method = req.method;
        r.path = req.path;
        r.query = QueryOf(req);
        r.form = FormOf(req);
        // Goes through all the fields, so a repeated "password" is blanked each time.
        for (auto& [name, value] : r.form)
            if (name == "password") value = "<redacted>";
        r.headers = req.headers;
        // The redaction above touches the parsed fields alone; the raw body would still show the
        // password.
        if (req.path != "/api/learner/login") r.body = req.body;
        return r;
    }

    void Write(const std::string& line) {
        if (!log) return;
        std::lock_guard lock(logMutex);
        log(line);
    }

    // The answer's code is noted before the answer is written.
    void Finish(Call& call) {
        // Must come before Queue or Resume. Once the client has its answer a test may look into
        // the log, and after Resume the Call may already be deleted.
        if (received) received->SetStatus(call.index, call.res.status);
        Write(call.req.method + " " + call.req.path + " " + std::to_string(call.res.status));
    }

    // ---- the event loop's side (MHD's polling thread) ----

    static void* OnUri(void*, const char* uri, MHD_Connection* connection) {
        // libmicrohttpd passes this pointer on as the request's context. The Call belongs to the
        // request from here on, and OnCompleted deletes it.
        auto* call = new Call;
        call->req.target = uri ? uri : "";
        call->connection = connection;
        return call;
    }

    // Runs at the end of a request however it ended, a broken connection included, so this is the
    // place for giving back what the Call holds.
    static void OnCompleted(void* cls, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
        auto& self = *static_cast<Impl*>(cls);
        auto* call = static_cast<Call*>(*context);
        if (!call) return;
        *context = nullptr;
        // Given back here and not after the handler, because the body stays in memory as long as
        // the Call does.
        self.bodyBytesHeld -= call->held;
        if (call->dispatched) {
            std::lock_guard lock(self.answeringMutex);
            --self.answering;
            self.answeringChanged.notify_all();
        }
        delete call;
    }

    static void OnConnection(void* cls, MHD_Connection* connection, void**, MHD_ConnectionNotificationCode code) {
        auto& self = *static_cast<Impl*>(cls);
        std::lock_guard lock(self.openMutex);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            // If duplicating fails, the -1 is stored and the watchdog passes over this connection.
            int fd = info ? ::fcntl(info->connect_fd, F_DUPFD_CLOEXEC, 0) : -1;
            self.open[connection] = Open{fd, SteadyClock::now(), true};
        } else if (auto it = self.open.find(connection); it != self.open.end()) {
            // Closed under `openMutex`, so that Watch cannot shut down a number that has just been
            // closed and given to another connection.
            if (it->second.fd >= 0) ::close(it->second.fd);
            self.open.erase(it);
        }
    }

    void DoneReading(MHD_Connection* connection) {
        std::lock_guard lock(openMutex);
        // There is no way back to true, nor need for one: each answer closes its connection, so no
        // second request follows.
        if (auto it = open.find(connection); it != open.end()) it->second.reading = false;
    }

    // Cuts every connection whose request has not arrived by the deadline: an idle time-out
    // alone would let a client that sends one byte now and then keep its connection for ever.
    void Watch() {
        // A quarter of the deadline, held between 10 and 250 ms. A deadline of 2 s gives 500 and
        // so 250 ms; one of 20 ms gives 5 and so 10 ms.
        auto period = std::clamp(limits.requestDeadline / 4, std::chrono::milliseconds(10), std::chrono::milliseconds(250));
        std::unique_lock lock(openMutex);
        while (!watchdogStopping) {
            // An early wake-up does no harm, since the times are compared afresh in each round.
            watchdogWake.wait_for(lock, period);
            auto late = SteadyClock::now() - limits.requestDeadline;
            for (auto& [connection, o] : open) {
                // The socket is shut down rather than closed: the event loop notices the end and
                // cleans up, and OnConnection then closes the duplicate and removes the entry.
                if (o.reading && o.since < late && o.fd >= 0) {
                    ::shutdown(o.fd, SHUT_RDWR);
                    // Marks the entry as dealt with, so later rounds do not shut the same socket
                    // down again.
                    o.reading = false;
                }
            }
        }
    }

    // Called once when the headers are in, then for each piece of the body, then with a size of 0
    // at its end, and again after a resume. MHD_NO drops the connection.
    static MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                                const char*, const char* data, size_t* size, void** context) {
        auto& self = *static_cast<Impl*>(cls);
        auto* call = static_cast<Call*>(*context);
        if (!call) {
            call = static_cast<Call*>(OnUri(cls, url, connection));
            *context = call;
        }
        call->connection = connection;
        switch (call->stage) {
            case Call::Stage::Headers:
                return self.OnHeaders(*call, method);
            case Call::Stage::Body:
                // Setting the size to 0 afterwards reports the piece as used up; otherwise the
                // library would offer the same bytes again.
                if (*size > 0) {
                    self.OnBody(*call, data, *size);
                    *size = 0;
                    return MHD_YES;
                }
                return self.OnWhole(*call);
            case Call::Stage::Working:
                return MHD_YES;
            case Call::Stage::Answered:
                // Reached after Resume: the answer was made on another thread, but it is queued
                // here on the polling thread.
                return Queue(*call);
        }
        return MHD_NO;
    }

    static MHD_Result Queue(Call& call) {
        // Set here as well because answers given without suspension come straight from an earlier
        // stage.
        call.stage = Call::Stage::Answered;
        // Copied, so the response does not depend on the Call's own buffer.
        auto* response = MHD_create_response_from_buffer(call.res.body.size(), call.res.body.data(),
                                                         MHD_RESPMEM_MUST_COPY);
        if (!response) return MHD_NO;
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, call.res.type.c_str());
        // One request per connection: a stop then never waits for idle keep-alive connections.
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
        auto result = MHD_queue_response(call.connection, static_cast<unsigned>(call.res.status), response);
        // Drops just this function's reference; the library holds its own for a queued response
        // until it has been sent.
        MHD_destroy_response(response);
        return result;
    }

    // An answer given before any handler: noted like every other request.
    MHD_Result Refuse(Call& call, int status, std::string_view text) {
        // The callers refuse before their own Add, so a request is entered once. When refused at
        // its headers, it is recorded with an empty body.
        call.index = received ? received->Add(Record(call.req)) : 0;
        Message(call.res, status, text);
        Finish(call);
        return Queue(call);
    }

    static MHD_Result CollectHeader(void* fields, MHD_ValueKind, const char* key, const char* value) {
        static_cast<Fields*>(fields)->emplace_back(key ? key : "", value ? value : "");
        return MHD_YES;
    }

    // The Host header must name this server: a web page that has had its own name resolved to
    // the loopback address (DNS rebinding) sends that name, and is refused.
    bool NamesThisServer(std::string_view host) const {
        std::string_view name = host;
        std::string_view portText;
        bool hasPort = false;
        // An IPv6 address has colons of its own, so brackets mark where it ends: "[::1]:8080"
        // gives the name "::1" and the port text "8080".
        if (!name.empty() && name.front() == '[') {
            auto close = name.find(']');
            if (close == std::string_view::npos) return false;
            auto rest = name.substr(close + 1);
            // In "[::1]" the bracket closes at index 4, and 4 - 1 = 3 characters from index 1 are
            // "::1".
            name = name.substr(1, close - 1);
            if (!rest.empty()) {
                if (rest.front() != ':') return false;
                hasPort = true;
                portText = rest.substr(1);
            }
        } else if (auto colon = name.find(':'); colon != std::string_view::npos) {
            hasPort = true;
            portText = name.substr(colon + 1);
            name = name.substr(0, colon);
        }
        if (hasPort) {
            auto value = ParseWhole(portText);
            // The value is tested first, so front() is read only from a text that ParseWhole took
            // for a number.
            if (!value || portText.front() == '-' || *value != port) return false;
        }
        auto lower = Lower(name);
        // `address` was stored in lower case by Bind, which this comparison needs. An absent Host
        // header gives an empty name, which matches neither.
        return lower == address || lower == "localhost";
    }

    MHD_Result OnHeaders(Call& call, const char* method) {
        // Advanced before the checks, so that a Refuse below can still move the Call on to
        // Answered.
        call.stage = Call::Stage::Body;
        call.req.method = method ? method : "";
        // Needed before the first Refuse, since both the log entry and the log line carry the
        // path.
        call.req.path = PathOf(call.req.target);
        MHD_get_connection_values(call.connection, MHD_HEADER_KIND, &Impl::CollectHeader, &call.req.headers);
        call.req.address = AddressOf(call.connection);
        if (!NamesThisServer(call.req.Header("Host")))
            return Refuse(call, 421, "The Host header does not name this back-end.");
        // The client sends plain forms; a compressed body could grow far beyond the body limit.
        if (auto encoding = Lower(call.req.Header("Content-Encoding")); !encoding.empty() && encoding != "identity")
            return Refuse(call, 415, "Compressed bodies are not accepted.");
        // Just an early way out for a body that announces its size. One sent in chunks, or with a
        // length that cannot be read, is counted in OnBody instead.
        if (call.req.HasHeader("Content-Length")) {
            auto length = ParseWhole(call.req.Header("Content-Length"));
            if (length && *length > static_cast<std::int64_t>(limits.bodyBytes))
                return Refuse(call, 413, "The request's body is too large.");
        }
        return MHD_YES;
    }

    bool Hold(Call& call, std::size_t bytes) {
        // Adds first and checks afterwards, so that test and reservation are one atomic step. With
        // a limit of 100 and 90 held, 20 more would make 110, so the 20 are taken back and the
        // answer is false.
        auto before = bodyBytesHeld.fetch_add(bytes);
        if (before + bytes > limits.bodyBytesInFlight) {
            bodyBytesHeld -= bytes;
            return false;
        }
        call.held += bytes;
        return true;
    }

    // A body counts against the limits as it comes (a client that says it will send much and
    // sends little holds little), and is kept only up to the limit: whatever its framing, no
    // more than the limit is ever held for one request, nor the allowance for all of them.
    void OnBody(Call& call, const char* data, std::size_t size) {
        // The rest of a rejected body is still read, but dropped; the refusal is sent from OnWhole
        // when the body has ended.
        if (call.tooLarge || call.noRoom) return;
        if (call.req.body.size() + size > limits.bodyBytes) {
            call.tooLarge = true;
            call.req.body.clear();
            // clear alone keeps the buffer, so the memory is released too. The bytes counted in
            // `held` stay reserved until OnCompleted.
            call.req.body.shrink_to_fit();
            return;
        }
        // Only the growth is reserved. With 1000 bytes held and 500 arriving, `needed` is 1500 and
        // Hold is asked for 500.
        auto needed = call.req.body.size() + size;
        if (needed > call.held && !Hold(call, needed - call.held)) {
            call.noRoom = true;
            call.req.body.clear();
            call.req.body.shrink_to_fit();
            return;
        }
        call.req.body.append(data, size);
    }

    MHD_Result OnWhole(Call& call) {
        // First of all, so that the watchdog does not cut a request that is complete and just
        // waits for its answer.
        DoneReading(call.connection);
        if (call.tooLarge) return Refuse(call, 413, "The request's body is too large.");
        if (call.noRoom) return Refuse(call, 503, "The back-end is busy.");
        auto handler = Route(call.req);
        // Entered before the fault is taken, so tests also see requests that got a scripted
        // answer.
        call.index = received ? received->Add(Record(call.req)) : 0;
        // Faults are checked before anything else of the request.
        if (auto fault = faults.Take(call.req.method, call.req.path)) {
            // During a stop, no new hang thread is started: StopHelpers may have collected the
            // list already. Answer gives the 504 directly.
            if (fault->kind == FaultKind::Hang && !stopping) return HoldHung(call);
            Answer(*fault, call.res);
            Finish(call);
            return Queue(call);
        }
        // Sign-ins leave the common path here, because the guard has to admit them and they have
        // their own pool.
        if (handler == &Impl::Login) return SignIn(call);
        if (handler == &Impl::Healthcheck || handler == &Impl::NotFound) {
            // Answered at once, whatever the workers are doing.
            Handle(call, handler);
            Finish(call);
            return Queue(call);
        }
        // A place is reserved without waiting: when none is free the client gets a 503 at once,
        // and the polling thread stays free for other connections.
        if (!workers || !workers->Reserve()) {
            Message(call.res, 503, "The back-end is busy.");
            Finish(call);
            return Queue(call);
        }
        // Must come before Run. A quick worker could otherwise resume a connection that is not
        // suspended yet.
        Suspend(call);
        // Holding `call` by reference works because a suspended request is not completed; nothing
        // here may use it after Resume.
        workers->Run([this, &call, handler] {
            Handle(call, handler);
            Finish(call);
            Resume(call);
        });
        return MHD_YES;
    }

    void Suspend(Call& call) {
        // Stage and count are set before the connection is suspended and before another thread is
        // given the Call.
        call.stage = Call::Stage::Working;
        call.dispatched = true;
        {
            std::lock_guard lock(answeringMutex);
            ++answering;
        }
        MHD_suspend_connection(call.connection);
    }

    // From any thread, once the answer is in `call.res`: the event loop then writes it.
    static void Resume(Call& call) {
        // Set before the resume, since the polling thread may enter OnRequest immediately, and
        // with the stage still at Working it would send nothing.
        call.stage = Call::Stage::Answered;
        MHD_resume_connection(call.connection);
    }

    MHD_Result HoldHung(Call& call) {
        // A hang gets a thread of its own, so that scripted hangs do not use up workers that other
        // requests need.
        Suspend(call);
        std::lock_guard lock(hangsMutex);
        hangs.emplace_back([this, &call] {
            faults.WaitWhileHung(HangLimit, stopping);
            Message(call.res, 504, ScriptedText(504));
            Finish(call);
            Resume(call);
        });
        return MHD_YES;
    }

    // A sign-in waits its turn (SignInGuard) without holding a thread, and its password is
    // checked on the pool of its own.
    MHD_Result SignIn(Call& call) {
        // Runs on the polling thread, so nothing here may block; the password check itself is
        // passed on.
        auto form = FormOf(call.req);
        const auto* username = Field(form, "username");
        const auto* password = Field(form, "password");
        // Answered without asking the guard, so a sign-in lacking a name or password is not
        // reported to it as a failure.
        if (!SignInFieldsFit(username, password)) {
            Message(call.res, 401, "Invalid credentials");
            Finish(call);
            return Queue(call);
        }
        // Each admission has to be closed once: Login does so with Report, or with Cancel if the
        // store throws, and CheckPassword with Cancel if the pool is full.
        auto admission = guard.Admit(*username, call.req.address, SteadyClock::now());
        if (admission.refused) {
            Message(call.res, 429, "Too many failed sign-ins; try again in a minute.");
            Finish(call);
            return Queue(call);
        }
        // Suspended before the wait as well, because the timer's thread may finish the request as
        // soon as the job is due.
        Suspend(call);
        if (admission.wait.count() > 0 && timer)
            timer->At(SteadyClock::now() + admission.wait, [this, &call] { CheckPassword(call); });
        else
            CheckPassword(call);
        return MHD_YES;
    }

    // Comes from the polling thread or, after a wait, from the timer's. In both cases the
    // connection is already suspended, so each way out must end in Resume.
    void CheckPassword(Call& call) {
        if (!signIns || !signIns->Reserve()) {
            // Parsed again because the fields in SignIn are gone by now. The lookup cannot give
            // null: SignInFieldsFit passed on the same body.
            auto form = FormOf(call.req);
            guard.Cancel(*Field(form, "username"), call.req.address);
            Message(call.res, 503, "The back-end is busy.");
            Finish(call);
            Resume(call);
            return;
        }
        signIns->Run([this, &call] {
            Handle(call, &Impl::Login);
            Finish(call);
            Resume(call);
        });
    }

    void Handle(Call& call, Handler handler) {
        // An exception that got past this point would skip Finish and Resume, and the client would
        // be left waiting on a suspended connection.
        try {
            (this->*handler)(call.req, call.res);
        } catch (const std::exception& e) {
            // The texts of these failures name the operation, never request values.
            Write(std::string("request failed: ") + e.what());
            // Replaces whatever the handler had already put into the response.
            Message(call.res, 500, "Server failure.");
        }
    }

    // No token or field is looked at, so a scripted answer comes whatever the request holds.
    void Answer(const Fault& fault, Response& res) {
        switch (fault.kind) {
            case FaultKind::Status:
                Message(res, fault.status, ScriptedText(fault.status));
                break;
            case FaultKind::Garbage:
                // The status says success while type and body are no JSON, so it is the client's
                // reading of the body that gets tested.
                res.status = 200;
                res.Set("<<garbage: not a JSON record>>", "text/html");
                break;
            case FaultKind::Error:
                Send(res, 200, Json{{"Error", "Scripted failure."}});
                break;
            case FaultKind::Hang:  // only while stopping: the hang is let go at once
                Message(res, 504, ScriptedText(504));
                break;
        }
    }

    // ---- the handlers (on a worker) ----

    std::optional<Account> Authenticate(const Request& req, std::string* token = nullptr) {
        auto header = req.Header("Authorization");
        // The space is part of the scheme, so "Bearerabc" fails. Letters are compared without
        // regard to case.
        constexpr std::string_view scheme = "bearer ";
        // Besides turning away a header with nothing after the scheme, this keeps the loop's index
        // within the header.
        if (header.size() <= scheme.size()) return std::nullopt;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(header[i])) != scheme[i]) return std::nullopt;
        auto value = std::string_view(header).substr(scheme.size());
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
        auto account = store.AccountOfToken(value);
        // `value` points into the local `header`, so the caller gets a copy.
        if (account && token) *token = std::string(value);
        return account;
    }

    void Login(const Request& req, Response& res) {
        auto form = FormOf(req);
        const auto* username = Field(form, "username");
        const auto* password = Field(form, "password");
        // Stays empty for an unknown pair as well as for fields that do not fit, so the client
        // gets the same 401 for both.
        std::optional<Account> account;
        if (SignInFieldsFit(username, password)) {
            try {
                account = store.CheckPassword(*username, *password);
            } catch (...) {
                // A failure of the store says nothing about the password, so the admission is
                // cancelled instead of reported as failed. The exception goes on to Handle, which
                // makes it a 500.
                guard.Cancel(*username, req.address);
                throw;
            }
            guard.Report(*username, req.address, account.has_value(), std::chrono::steady_clock::now());
        }
        if (!account) return Message(res, 401, "Invalid credentials");
        auto token = store.IssueToken(account->id);
        Send(res, 200, Json{{"data", Json{{"learner", LearnerRecord(*account)}, {"token", token}}}});
    }

    // Asks Authenticate for the token's text too, because the token this request came with is the
    // one to revoke.
    void Logout(const Request& req, Response& res) {
        std::string token;
        if (!Authenticate(req, &token)) return Unauthenticated(res);
        store.RevokeToken(token);
        res.status = 200;
        res.Set("", "text/plain");
    }

    void GetLevelScores(const Request& req, Response& res) {
        // As in the other handlers with a token, this comes before the fields are read: without a
        // valid token the answer is 401 even if the fields are wrong too.
        auto account = Authenticate(req);
        if (!account) return Unauthenticated(res);
        auto query = QueryOf(req);
        auto stage = WholeIn(Field(query, "stage"), 1, 4);
        auto level = WholeIn(Field(query, "level"), 0, INT32_MAX);
        if (!stage) return Message(res, 422, "The stage must be a whole number from 1 to 4.");
        if (!level) return Message(res, 422, "The level must be a whole number from 0.");
        // A level beyond the stage is accepted and cut to its last one: stage 1 with level 50 asks
        // for 11 levels.
        auto levels = store.LevelScores(account->id, *stage, std::min(*level, LevelCount(*stage)));
        Send(res, 200, Json{{"data", Json{{"stage", *stage}, {"levels", levels}}}});
    }

    void SetLevelScore(const Request& req, Response& res) {
        auto account = Authenticate(req);
        if (!account) return Unauthenticated(res);
        auto form = FormOf(req);
        auto stage = WholeIn(Field(form, "stage"), 1, 4);
        // Has to be tested before the next line, which uses the stage to find the highest level:
        // stage 3 allows 1 to 20.
        if (!stage) return Message(res, 422, "The stage must be a whole number from 1 to 4.");
        auto level = WholeIn(Field(form, "level"), 1, LevelCount(*stage));
        auto score = WholeIn(Field(form, "level_score"), 0, 4);
        auto stageScore = WholeIn(Field(form, "stage_score"), INT32_MIN, INT32_MAX);
        if (!level) return Message(res, 422, "The level must be a level of its stage.");
        if (!score) return Message(res, 422, "The level score must be a whole number from 0 to 4.");
        if (!stageScore) return Message(res, 422, "The stage score must be a whole number.");
        // The answer carries what the store returns, which need not be the score that was sent.
        int kept = store.RaiseLevelScore(account->id, *stage, *level, *score, *stageScore);
        Send(res, 200, Json{{"data", Json{{"stage", *stage}, {"level", *level}, {"level_score", kept}}}});
    }

    void GetGameScores(const Request& req, Response& res) {
        auto account = Authenticate(req);
        if (!account) return Unauthenticated(res);
        auto query = QueryOf(req);
        auto stage = WholeIn(Field(query, "stage"), 1, 4);
        if (!stage) return Message(res, 422, "The stage must be a whole number from 1 to 4.");
        // Fetched once; the loops below pick from this list for each level and sound.
        auto best = store.BestScores(account->id, *stage);
        Json levels = Json::array();
        // Each level of the stage gets its row, with zeros where nothing was scored.
        for (int level = 1; level <= LevelCount(*stage); ++level) {
            // Builds the six-entry row of one level. A null `sound` takes the level's scores
            // whatever their sound, as stages other than 2 need.
            auto scoresOf = [&](const std::string* sound) {
                std::vector<int> scores(ScoreSlotCount, 0);
                for (const auto& b : best) {
                    // The range test on the slot protects the index below, which is slot - 1.
                    if (b.level != level || b.slot < 1 || b.slot > ScoreSlotCount) continue;
                    // Stored sounds may be in the sticker spelling: "oy" has to count for the
                    // hub's "oioy".
                    if (sound && HubSound(b.sound) != *sound) continue;
                    auto& slot = scores[static_cast<size_t>(b.slot - 1)];
                    // Several records can fall into one slot, and the best counts. As the row
                    // starts at 0, a stored score of -1 still shows as 0.
                    slot = std::max(slot, b.score);
                }
                return scores;
            };
            if (*stage == 2) {
                Json sounds = Json::array();
                for (const auto& sound : Stage2Sounds(level))
                    sounds.push_back(Json{{"sound", sound}, {"scores", scoresOf(&sound)}});
                levels.push_back(Json{{"level", level}, {"sounds", sounds}});
            } else {
                levels.push_back(Json{{"level", level}, {"scores", scoresOf(nullptr)}});
            }
        }
        Send(res, 200, Json{{"levels", levels}});
    }

    void SetGameScore(const Request& req, Response& res) {
        auto account = Authenticate(req);
        if (!account) return Unauthenticated(res);
        auto form = FormOf(req);
        const auto* game = Field(form, "game");
        const auto* details = Field(form, "details");
        auto score = WholeIn(Field(form, "game_score"), -1, 4);
        // The activity is not known before the details are read, so 1 stands in to let Mega Match
        // pass; this call checks the game's name alone.
        if (!game || !GameSlot(*game, 1)) return Message(res, 422, "The game is not one of the games.");
        if (!score) return Message(res, 422, "The game score must be a whole number from -1 to 4.");
        GameUpload upload;
        upload.game = *game;
        upload.gameScore = *score;
        upload.details = details ? *details : std::string();
        if (*game == "null") {
            // Handwriting sends no record: the upload is kept, and no attempt is known.
            upload.slot = SlotHandwriting;
        } else {
            std::string problem;
            // Read before the slot is chosen, because for Mega Match the slot depends on the
            // activity in the record.
            upload.read = ReadGameDetails(upload.details, problem);
            if (!upload.read) return Message(res, 422, problem);
            auto slot = GameSlot(*game, upload.read->activity);
            if (!slot) return Message(res, 422, "The details record of game_mm needs activity 1 or 2.");
            upload.slot = *slot;
        }
        bool newest = store.AddGameUpload(account->id, upload);
        Json data{{"game", upload.game}, {"game_score", upload.gameScore}};
        // Handwriting has no record, so its answer lacks this key.
        if (upload.read) data["attempt_datetime"] = upload.read->attemptDatetime;
        data["newest"] = newest;
        Send(res, 200, Json{{"data", data}});
    }

    void GetStickers(const Request& req, Response& res) {
        auto account = Authenticate(req);
        if (!account) return Unauthenticated(res);
        // Made an array explicitly: a default Json would be sent as null to a learner without
        // stickers.
        Json stickers = Json::array();
        for (const auto& s : store.Stickers(account->id)) {
            stickers.push_back(Json{{"id", s.stickerId},
                                    {"level_num", s.levelNum},
                                    {"name", s.name},
                                    {"created_at", s.createdAt},
                                    {"updated_at", s.updatedAt},
                                    {"deleted_at", nullptr},
                                    {"pivot", Json{{"learner_id", account->id}, {"id", s.pivotId}}}});
        }
        Send(res, 200, Json{{"data", Json{{"stickers", stickers}}}});
    }

    void SetSticker(const Request& req, Response& res) {
        auto account = Authenticate(req);
        if (!account) return Unauthenticated(res);
        auto form = FormOf(req);
        const auto* name = Field(form, "sticker_name");
        // A missing name is treated like one that cannot be parsed, so both get the same 422.
        auto sticker = name ? ParseStickerName(*name) : std::nullopt;
        if (!sticker) return Message(res, 422, "The sticker name is not a sticker of a level.");
        // The level comes from the name itself: "stage1_level3_2" is stored with level 3.
        store.AddSticker(account->id, *name, sticker->level);
        Send(res, 200, Json{{"data", Json{{"name", *name}, {"level_num", sticker->level}}}});
    }

    // Runs on the polling thread, so it must not block. It asks for no token.
    void Healthcheck(const Request&, Response& res) {
        res.status = 200;
        res.Set("OK", "text/plain");
    }

    void NotFound(const Request&, Response& res) { Message(res, 404, "Not Found"); }

    // A level film: the route admits only plain names, so the file lies in the films folder.
    void Film(const Request& req, Response& res) {
        if (filmsFolder.empty()) return NotFound(req, res);
        // The prefix goes with its last "/": joining a path that begins with "/" would discard the
        // films folder.
        std::filesystem::path file = std::filesystem::path(filmsFolder) / req.path.substr(std::string_view("/films/").size());
        std::ifstream in(file, std::ios::binary);
        if (!in) return NotFound(req, res);
        // Reads the whole film into memory, since Response carries its body as one string.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        res.status = 200;
        res.Set(std::move(bytes), "video/mp4");
    }

    // ---- lifecycle ----

    bool Start() {
        // The pools, the timer and the watchdog come first, because requests can arrive before
        // MHD_start_daemon has returned.
        workers = std::make_unique<WorkPool>(limits.workers, limits.queuedRequests);
        signIns = std::make_unique<WorkPool>(limits.signInWorkers, limits.queuedSignIns);
        timer = std::make_unique<Timer>();
        watchdogStopping = false;
        watchdog = std::thread([this] { Watch(); });
        // One polling thread runs all the callbacks. The last flag is required for suspending and
        // resuming connections.
        unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME;
        if (address.find(':') != std::string::npos) flags |= MHD_USE_IPv6;
        // The port argument is 0 because the listening socket is passed as an option. The options
        // are variadic, so nothing converts their values: each must have the very type its option
        // expects.
        daemon = MHD_start_daemon(
            flags, 0, nullptr, nullptr, &Impl::OnRequest, this,
            MHD_OPTION_LISTEN_SOCKET, listener,
            MHD_OPTION_CONNECTION_LIMIT, limits.connections,
            MHD_OPTION_CONNECTION_TIMEOUT, limits.idleSeconds,
            MHD_OPTION_CONNECTION_MEMORY_LIMIT, limits.headerBytes,
            MHD_OPTION_URI_LOG_CALLBACK, &Impl::OnUri, this,
            MHD_OPTION_NOTIFY_COMPLETED, &Impl::OnCompleted, this,
            MHD_OPTION_NOTIFY_CONNECTION, &Impl::OnConnection, this,
            MHD_OPTION_END);
        // The socket is still ours after a failed start; Listen closes it.
        if (!daemon) {
            StopHelpers();
            return false;
        }
        return true;
    }

    // The order matters: the timer's remaining jobs need the sign-in pool, so that pool shuts down
    // after the timer. Hangs must have been released beforehand, or the joins would wait for them.
    void StopHelpers() {
        if (timer) timer->Stop();  // waiting sign-ins go to their pool at once
        if (signIns) signIns->Shutdown();
        if (workers) workers->Shutdown();
        // Swapped out so that the joins happen without the lock, and HoldHung on the polling
        // thread is not held up by them.
        std::vector<std::thread> held;
        {
            std::lock_guard lock(hangsMutex);
            held.swap(hangs);
        }
        for (auto& t : held) t.join();
        {
            std::lock_guard lock(openMutex);
            // Set under the lock, so the change cannot slip in between Watch's test of the flag
            // and its wait, where the wake-up would be lost.
            watchdogStopping = true;
        }
        watchdogWake.notify_all();
        if (watchdog.joinable()) watchdog.join();
    }

    // Nothing listens from the first step on; what was being answered is answered. The socket
    // the daemon gives back stops listening at once but is closed only once the daemon has
    // stopped: its event loop still takes it out of its epoll set, which fails on a closed one
    // (and libmicrohttpd then aborts the program).
    void Teardown() {
        int fd = MHD_quiesce_daemon(daemon);
        if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
        listener = -1;
        // Before StopHelpers, which joins the hang threads.
        faults.ReleaseHangs();
        StopHelpers();
        {
            // Resumed answers are written by the event loop; give them a moment to leave.
            std::unique_lock lock(answeringMutex);
            // Waits 2 seconds at most, so a client that does not read its answer cannot hold up
            // the stop for longer.
            answeringChanged.wait_for(lock, std::chrono::seconds(2), [&] { return answering == 0; });
        }
        // The library must not be stopped with connections still suspended; StopHelpers has seen
        // to it that the waiting ones were resumed.
        MHD_stop_daemon(daemon);
        daemon = nullptr;
        if (fd >= 0) ::close(fd);
    }
};

Server::Server(Store& store, FaultScript& faults, RequestLog* received, AccessLog log, ServerLimits limits)
    : impl_(std::make_unique<Impl>(store, faults, received, std::move(log), limits)) {}

// Blocks until a running Listen has ended, since its thread still uses `impl_`.
Server::~Server() { Stop(); }

void Server::ServeFilms(std::string folder) { impl_->filmsFolder = std::move(folder); }

// Returns the port really bound, or -1. It works once per server: after a success, a second call
// fails. The socket listens from here on, so clients can already connect and wait in the backlog
// until Listen serves them.
int Server::Bind(const std::string& host, int port) {
    std::lock_guard lock(impl_->stateMutex);
    if (!IsLoopbackHost(host) || port < 0 || port > 65535 || impl_->bound) return -1;
    // "localhost" could resolve to any address; the loopback one is meant.
    const std::string address = host == "localhost" ? "127.0.0.1" : host;
    int bound = 0;
    int fd = OpenListener(address, port, bound);
    if (fd < 0) return -1;
    impl_->listener = fd;
    impl_->port = bound;
    impl_->address = Lower(address);
    impl_->bound = true;
    return bound;
}

// Blocks its caller until Stop and gives true if it served. It gives false at once if nothing was
// bound, a stop came first or the daemon did not start.
bool Server::Listen() {
    std::unique_lock lock(impl_->stateMutex);
    impl_->listenStarted = true;
    bool ok = impl_->bound && !impl_->stopRequested && impl_->Start();
    if (ok) {
        impl_->running = true;
        impl_->stateChanged.notify_all();
        // The wait releases `stateMutex`, which lets Stop take it and set the request. A stop that
        // came in just before is not missed, because the condition is tested first.
        impl_->stateChanged.wait(lock, [&] { return impl_->stopRequested; });
        impl_->Teardown();
        impl_->running = false;
    } else if (impl_->listener >= 0) {
        ::close(impl_->listener);
        impl_->listener = -1;
    }
    // Set on failure too, or Stop and WaitUntilListening would wait for ever.
    impl_->listenEnded = true;
    impl_->stateChanged.notify_all();
    return ok;
}

// Also returns when Listen has failed or is over, so the return alone does not prove that the
// server is running.
void Server::WaitUntilListening() {
    std::unique_lock lock(impl_->stateMutex);
    impl_->stateChanged.wait(lock, [&] { return impl_->running || impl_->listenEnded; });
}

// Must not be called from a handler or the access log: it waits for Listen, which in turn waits
// for the workers. Calling it again later is harmless.
void Server::Stop() {
    // Set before the hangs are released, so a request that arrives just after the release sees the
    // flag and does not begin a new hang.
    impl_->stopping = true;
    impl_->faults.ReleaseHangs();
    std::unique_lock lock(impl_->stateMutex);
    impl_->stopRequested = true;
    impl_->stateChanged.notify_all();
    // If Listen has started, it closes the socket itself and is waited for. Otherwise it is closed
    // here, and a later Listen sees the request and returns false.
    if (impl_->listenStarted) {
        impl_->stateChanged.wait(lock, [&] { return impl_->listenEnded; });
    } else if (impl_->listener >= 0) {
        ::close(impl_->listener);
        impl_->listener = -1;
    }
}

}  // namespace Quendle::Backend
