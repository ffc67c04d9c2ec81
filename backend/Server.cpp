#include "backend/Server.h"

#include "backend/Fault.h"
#include "backend/Protocol.h"
#include "backend/RequestLog.h"
#include "backend/Store.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

namespace Quendle::Backend {

using Json = nlohmann::ordered_json;

bool IsLoopbackHost(std::string_view host) {
    if (host == "::1" || host == "localhost") return true;
    // 127.a.b.c, each part a decimal number 0..255
    auto parts = std::array<std::string_view, 4>{};
    size_t start = 0;
    for (size_t i = 0; i < 4; ++i) {
        auto dot = host.find('.', start);
        if ((i < 3) != (dot != std::string_view::npos)) return false;
        parts[i] = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        start = dot + 1;
    }
    for (auto part : parts) {
        if (part.empty() || part.size() > 3 || part.front() == '-') return false;
        auto value = ParseWhole(part);
        if (!value || *value > 255) return false;
    }
    return parts[0] == "127";
}

namespace {

// httplib's server with a way to let go of a socket that was bound and never served.
class HttpServer : public httplib::Server {
public:
    void CloseUnserved() {
        auto sock = svr_sock_.exchange(INVALID_SOCKET);
        if (sock != INVALID_SOCKET) ::close(sock);
    }
};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding of a form or query part; "+" is a space. A malformed escape stays as written.
std::string Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

Fields ParsePairs(std::string_view text) {
    Fields fields;
    size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        auto part = text.substr(start, end - start);
        if (!part.empty()) {
            auto equals = part.find('=');
            if (equals == std::string_view::npos)
                fields.emplace_back(Decode(part), std::string());
            else
                fields.emplace_back(Decode(part.substr(0, equals)), Decode(part.substr(equals + 1)));
        }
        start = end + 1;
    }
    return fields;
}

Fields QueryOf(const httplib::Request& req) {
    auto question = req.target.find('?');
    if (question == std::string::npos) return {};
    return ParsePairs(std::string_view(req.target).substr(question + 1));
}

Fields FormOf(const httplib::Request& req) {
    if (req.is_multipart_form_data()) {
        Fields fields;
        for (const auto& [name, part] : req.files) fields.emplace_back(name, part.content);
        return fields;
    }
    auto type = req.get_header_value("Content-Type");
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    if (type.rfind("application/x-www-form-urlencoded", 0) != 0) return {};
    return ParsePairs(req.body);
}

const std::string* Field(const Fields& fields, std::string_view name) {
    for (const auto& [key, value] : fields)
        if (key == name) return &value;
    return nullptr;
}

std::string Dump(const Json& json) { return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

void Send(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(Dump(body), "application/json");
}

void Message(httplib::Response& res, int status, std::string_view text) {
    Send(res, status, Json{{"message", text}});
}

void Unauthenticated(httplib::Response& res) { Message(res, 401, "Unauthenticated."); }

// A whole-number field within [min, max], or none.
std::optional<int> WholeIn(const std::string* text, std::int64_t min, std::int64_t max) {
    if (!text) return std::nullopt;
    auto value = ParseWhole(*text);
    if (!value || *value < min || *value > max) return std::nullopt;
    return static_cast<int>(*value);
}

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

constexpr auto HangLimit = std::chrono::minutes(5);

}  // namespace

struct Server::Impl {
    using Handler = void (Impl::*)(const httplib::Request&, httplib::Response&);

    Store& store;
    FaultScript& faults;
    RequestLog* received;
    AccessLog log;
    std::mutex logMutex;
    HttpServer http;
    std::atomic<bool> bound{false};
    std::atomic<bool> stopping{false};
    std::atomic<bool> listenStarted{false};
    std::atomic<bool> listenEnded{false};
    std::string filmsFolder;

    Impl(Store& s, FaultScript& f, RequestLog* r, AccessLog l)
        : store(s), faults(f), received(r), log(std::move(l)) {
        http.set_payload_max_length(8 * 1024 * 1024);
        // One request per connection: a stop then never waits for idle keep-alive connections
        // to time out, and loopback connections are cheap.
        http.set_keep_alive_max_count(1);
        // Address reuse only: a port shared with another listener (SO_REUSEPORT) would split
        // one test's requests between two back-ends.
        http.set_socket_options([](socket_t sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void*>(&yes), sizeof yes);
        });
        Route("POST", "/api/learner/login", &Impl::Login);
        Route("GET", "/api/learner/logout", &Impl::Logout);
        Route("GET", "/api/learner/score", &Impl::GetLevelScores);
        Route("POST", "/api/learner/score", &Impl::SetLevelScore);
        Route("GET", "/api/learner/gameScore", &Impl::GetGameScores);
        Route("POST", "/api/learner/gameScore", &Impl::SetGameScore);
        Route("GET", "/api/learner/sticker", &Impl::GetStickers);
        Route("POST", "/api/learner/sticker", &Impl::SetSticker);
        Route("GET", "/api/learner/healthcheck", &Impl::Healthcheck);
        Route("GET", R"(/films/[A-Za-z0-9_]+\.mp4)", &Impl::Film);
        for (const char* method : {"GET", "POST", "PUT", "DELETE", "PATCH"}) Route(method, ".*", &Impl::NotFound);
    }

    ~Impl() {
        if (!listenStarted) http.CloseUnserved();
    }

    void Route(const char* method, const char* pattern, Handler handler) {
        auto serve = [this, handler](const httplib::Request& req, httplib::Response& res) { Serve(req, res, handler); };
        std::string_view m(method);
        if (m == "GET") http.Get(pattern, serve);
        else if (m == "POST") http.Post(pattern, ReadingTheBody(serve));
        else if (m == "PUT") http.Put(pattern, serve);
        else if (m == "DELETE") http.Delete(pattern, serve);
        else http.Patch(pattern, serve);
    }

    // A game's record is uploaded as a form field and grows with every word or answer. The
    // library refuses a form body above 8 KB with 413 when it reads the body itself, and that
    // limit is compiled into it; a handler that reads the body keeps only the server's payload
    // limit.
    static httplib::Server::HandlerWithContentReader ReadingTheBody(httplib::Server::Handler serve) {
        return [serve = std::move(serve)](const httplib::Request& req, httplib::Response& res,
                                          const httplib::ContentReader& content) {
            httplib::Request read = req;
            bool whole = true;
            if (req.is_multipart_form_data()) {
                httplib::MultipartFormDataItems parts;
                whole = content(
                    [&](const httplib::MultipartFormData& part) {
                        parts.push_back(part);
                        return true;
                    },
                    [&](const char* data, std::size_t length) {
                        parts.back().content.append(data, length);
                        return true;
                    });
                for (auto& part : parts) read.files.emplace(part.name, std::move(part));
            } else {
                whole = content([&](const char* data, std::size_t length) {
                    read.body.append(data, length);
                    return true;
                });
            }
            if (!whole) {
                Message(res, 400, "The request's body could not be read.");
                return;
            }
            serve(read, res);
        };
    }

    ReceivedRequest Record(const httplib::Request& req) const {
        ReceivedRequest r;
        r.method = req.method;
        r.path = req.path;
        r.query = QueryOf(req);
        r.form = FormOf(req);
        for (auto& [name, value] : r.form)
            if (name == "password") value = "<redacted>";
        for (const auto& [name, value] : req.headers) {
            if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT")
                continue;
            r.headers.emplace_back(name, value);
        }
        if (req.path != "/api/learner/login") r.body = req.body;
        return r;
    }

    void Serve(const httplib::Request& req, httplib::Response& res, Handler handler) {
        auto index = received ? received->Add(Record(req)) : 0;
        if (auto fault = faults.Take(req.method, req.path)) {
            Answer(*fault, res);
        } else {
            try {
                (this->*handler)(req, res);
            } catch (const std::exception& e) {
                // The texts of these failures name the operation, never request values.
                Write(std::string("request failed: ") + e.what());
                Message(res, 500, "Server failure.");
            }
        }
        if (received) received->SetStatus(index, res.status);
        Write(req.method + " " + req.path + " " + std::to_string(res.status));
    }

    void Write(const std::string& line) {
        if (!log) return;
        std::lock_guard lock(logMutex);
        log(line);
    }

    void Answer(const Fault& fault, httplib::Response& res) {
        switch (fault.kind) {
            case FaultKind::Status:
                Message(res, fault.status, ScriptedText(fault.status));
                break;
            case FaultKind::Garbage:
                res.status = 200;
                res.set_content("<<garbage: not a JSON record>>", "text/html");
                break;
            case FaultKind::Error:
                Send(res, 200, Json{{"Error", "Scripted failure."}});
                break;
            case FaultKind::Hang:
                faults.WaitWhileHung(HangLimit, stopping);
                Message(res, 504, ScriptedText(504));
                break;
        }
    }

    std::optional<Account> Authenticate(const httplib::Request& req, std::string* token = nullptr) {
        auto header = req.get_header_value("Authorization");
        constexpr std::string_view scheme = "bearer ";
        if (header.size() <= scheme.size()) return std::nullopt;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(header[i])) != scheme[i]) return std::nullopt;
        auto value = std::string_view(header).substr(scheme.size());
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
        auto account = store.AccountOfToken(value);
        if (account && token) *token = std::string(value);
        return account;
    }

    void Login(const httplib::Request& req, httplib::Response& res) {
        auto form = FormOf(req);
        const auto* username = Field(form, "username");
        const auto* password = Field(form, "password");
        std::optional<Account> account;
        if (username && password && !username->empty() && !password->empty())
            account = store.CheckPassword(*username, *password);
        if (!account) return Message(res, 401, "Invalid credentials");
        auto token = store.IssueToken(account->id);
        Send(res, 200, Json{{"data", Json{{"learner", LearnerRecord(*account)}, {"token", token}}}});
    }

    void Logout(const httplib::Request& req, httplib::Response& res) {
        std::string token;
        if (!Authenticate(req, &token)) return Unauthenticated(res);
        store.RevokeToken(token);
        res.status = 200;
        res.set_content("", "text/plain");
    }

    void GetLevelScores(const httplib::Request& req, httplib::Response& res) {
        auto account = Authenticate(req);
        if (!account) return Unauthenticated(res);
        auto query = QueryOf(req);
        auto stage = WholeIn(Field(query, "stage"), 1, 4);
        auto level = WholeIn(Field(query, "level"), 0, INT32_MAX);
        if (!stage) return Message(res, 422, "The stage must be a whole number from 1 to 4.");
        if (!level) return Message(res, 422, "The level must be a whole number from 0.");
        auto levels = store.LevelScores(account->id, *stage, std::min(*level, LevelCount(*stage)));
        Send(res, 200, Json{{"data", Json{{"stage", *stage}, {"levels", levels}}}});
    }

    void SetLevelScore(const httplib::Request& req, httplib::Response& res) {
        auto account = Authenticate(req);
        if (!account) return Unauthenticated(res);
        auto form = FormOf(req);
        auto stage = WholeIn(Field(form, "stage"), 1, 4);
        if (!stage) return Message(res, 422, "The stage must be a whole number from 1 to 4.");
        auto level = WholeIn(Field(form, "level"), 1, LevelCount(*stage));
        auto score = WholeIn(Field(form, "level_score"), 0, 4);
        auto stageScore = WholeIn(Field(form, "stage_score"), INT32_MIN, INT32_MAX);
        if (!level) return Message(res, 422, "The level must be a level of its stage.");
        if (!score) return Message(res, 422, "The level score must be a whole number from 0 to 4.");
        if (!stageScore) return Message(res, 422, "The stage score must be a whole number.");
        int kept = store.RaiseLevelScore(account->id, *stage, *level, *score, *stageScore);
        Send(res, 200, Json{{"data", Json{{"stage", *stage}, {"level", *level}, {"level_score", kept}}}});
    }

    void GetGameScores(const httplib::Request& req, httplib::Response& res) {
        auto account = Authenticate(req);
        if (!account) return Unauthenticated(res);
        auto query = QueryOf(req);
        auto stage = WholeIn(Field(query, "stage"), 1, 4);
        if (!stage) return Message(res, 422, "The stage must be a whole number from 1 to 4.");
        auto best = store.BestScores(account->id, *stage);
        Json levels = Json::array();
        for (int level = 1; level <= LevelCount(*stage); ++level) {
            auto scoresOf = [&](const std::string* sound) {
                std::vector<int> scores(ScoreSlotCount, 0);
                for (const auto& b : best) {
                    if (b.level != level || b.slot < 1 || b.slot > ScoreSlotCount) continue;
                    if (sound && HubSound(b.sound) != *sound) continue;
                    auto& slot = scores[static_cast<size_t>(b.slot - 1)];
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

    void SetGameScore(const httplib::Request& req, httplib::Response& res) {
        auto account = Authenticate(req);
        if (!account) return Unauthenticated(res);
        auto form = FormOf(req);
        const auto* game = Field(form, "game");
        const auto* details = Field(form, "details");
        auto score = WholeIn(Field(form, "game_score"), -1, 4);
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
            upload.read = ReadGameDetails(upload.details, problem);
            if (!upload.read) return Message(res, 422, problem);
            auto slot = GameSlot(*game, upload.read->activity);
            if (!slot) return Message(res, 422, "The details record of game_mm needs activity 1 or 2.");
            upload.slot = *slot;
        }
        bool newest = store.AddGameUpload(account->id, upload);
        Json data{{"game", upload.game}, {"game_score", upload.gameScore}};
        if (upload.read) data["attempt_datetime"] = upload.read->attemptDatetime;
        data["newest"] = newest;
        Send(res, 200, Json{{"data", data}});
    }

    void GetStickers(const httplib::Request& req, httplib::Response& res) {
        auto account = Authenticate(req);
        if (!account) return Unauthenticated(res);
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

    void SetSticker(const httplib::Request& req, httplib::Response& res) {
        auto account = Authenticate(req);
        if (!account) return Unauthenticated(res);
        auto form = FormOf(req);
        const auto* name = Field(form, "sticker_name");
        auto sticker = name ? ParseStickerName(*name) : std::nullopt;
        if (!sticker) return Message(res, 422, "The sticker name is not a sticker of a level.");
        store.AddSticker(account->id, *name, sticker->level);
        Send(res, 200, Json{{"data", Json{{"name", *name}, {"level_num", sticker->level}}}});
    }

    void Healthcheck(const httplib::Request&, httplib::Response& res) {
        res.status = 200;
        res.set_content("OK", "text/plain");
    }

    void NotFound(const httplib::Request&, httplib::Response& res) { Message(res, 404, "Not Found"); }

    // A level film: the route admits only plain names, so the file lies in the films folder.
    void Film(const httplib::Request& req, httplib::Response& res) {
        if (filmsFolder.empty()) return NotFound(req, res);
        std::filesystem::path file = std::filesystem::path(filmsFolder) / req.path.substr(std::string_view("/films/").size());
        std::ifstream in(file, std::ios::binary);
        if (!in) return NotFound(req, res);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        res.status = 200;
        res.set_content(std::move(bytes), "video/mp4");
    }
};

Server::Server(Store& store, FaultScript& faults, RequestLog* received, AccessLog log)
    : impl_(std::make_unique<Impl>(store, faults, received, std::move(log))) {}

Server::~Server() {
    Stop();
}

void Server::ServeFilms(std::string folder) { impl_->filmsFolder = std::move(folder); }

int Server::Bind(const std::string& host, int port) {
    if (!IsLoopbackHost(host) || port < 0 || port > 65535 || impl_->bound) return -1;
    // "localhost" could resolve to any address; the loopback one is meant.
    const std::string address = host == "localhost" ? "127.0.0.1" : host;
    int bound = -1;
    if (port == 0) {
        bound = impl_->http.bind_to_any_port(address);
    } else if (impl_->http.bind_to_port(address, port)) {
        bound = port;
    }
    if (bound > 0) impl_->bound = true;
    return bound > 0 ? bound : -1;
}

bool Server::Listen() {
    impl_->listenStarted = true;
    if (!impl_->bound || impl_->stopping) {
        impl_->http.CloseUnserved();
        impl_->listenEnded = true;
        return false;
    }
    bool ok = impl_->http.listen_after_bind();
    impl_->listenEnded = true;
    return ok;
}

void Server::WaitUntilListening() {
    while (!impl_->http.is_running() && !impl_->listenEnded) std::this_thread::yield();
}

void Server::Stop() {
    impl_->stopping = true;
    impl_->faults.ReleaseHangs();
    if (impl_->listenStarted) WaitUntilListening();
    impl_->http.stop();
}

}  // namespace Quendle::Backend
