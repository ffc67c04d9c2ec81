#include "engine/net/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <utility>

#include "engine/net/CurlUrl.h"
#include "engine/net/RequestPolicy.h"

namespace Engine::Http {

namespace {
// Where an answer's body goes, up to its limit.
struct BodySink {
    std::string body;
    std::size_t limit = 0;
    // Lets Harvest report the size limit instead of libcurl's general write error.
    bool tooLarge = false;
};
}  // namespace

// Everything libcurl reads or writes by pointer for one transfer. It is held by unique_ptr, so
// these addresses stay the same while it moves from waiting_ to active_.
struct CurlTransport::Active {
    std::shared_ptr<Transfer> transfer;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Detail::CurlUrl url;
    std::string form;   // the POST body; libcurl reads it in place
    BodySink answer;    // the answer's body
    // An empty string here means libcurl gave no detailed text; Harvest then falls back to the
    // text for the result code.
    char error[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still points at the header list; the URL and form are
    // members and outlive both. After Drop the handle is null, so it is not freed twice.
    ~Active() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

// Taking less than offered makes libcurl end the transfer with a write error.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t n = size * count;
    // The right side is the room left, and std::min keeps the unsigned subtraction from wrapping.
    // With a limit of 10 and 8 bytes stored, 2 more fit exactly, while a chunk of 3 is refused
    // whole.
    if (n > sink->limit - std::min(sink->limit, sink->body.size())) {
        sink->tooLarge = true;
        return 0;
    }
    sink->body.append(data, n);
    return n;
}

std::string TooLargeText(std::size_t limit) {
    return "The answer is larger than the limit of " + std::to_string(limit) + " bytes";
}

bool NamedIgnoringCase(std::string_view name, std::string_view wanted) {
    // The four-iterator form also compares lengths, so "Content" does not match "Content-Type".
    return std::equal(name.begin(), name.end(), wanted.begin(), wanted.end(), [](char a, char b) {
        // The casts matter because std::tolower is undefined for negative char values.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// "Name: value", or "Name;" for an empty value (libcurl drops a header written "Name:").
std::string HeaderLine(const Header& header) {
    return header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
}

}  // namespace

// libcurl and its TLS library start with the first request, not with the program: a screen
// that sends nothing does not carry them.
CurlTransport::CurlTransport(CurlSettings settings) : settings_(std::move(settings)) {}

// Easy handles must leave the multi handle before it is cleaned up, so the multi handle goes last.
CurlTransport::~CurlTransport() {
    for (auto& active : active_) {
        active->transfer->Abort();
        Drop(*active);
    }
    active_.clear();
    for (auto& w : waiting_) w->transfer->Abort();
    waiting_.clear();
    for (auto& completion : blocked_) completion.transfer->Abort();
    blocked_.clear();
    if (multi_) curl_multi_cleanup(Multi(multi_));
}

// Time-outs, certificates and the body limit are fixed per transfer in Send. StartWaiting reads
// maxConcurrent afresh, so a new value also governs transfers already queued.
void CurlTransport::SetSettings(CurlSettings settings) { settings_ = std::move(settings); }

// Aborted transfers stay in their lists until a later pass removes them, so they are skipped here.
std::size_t CurlTransport::InFlight() const {
    std::size_t count = 0;
    for (const auto& active : active_) count += active->transfer->IsAborted() ? 0 : 1;
    for (const auto& w : waiting_) count += w->transfer->IsAborted() ? 0 : 1;
    for (const auto& completion : blocked_) count += completion.transfer->IsAborted() ? 0 : 1;
    return count;
}

std::shared_ptr<Transfer> CurlTransport::Send(Request request) {
    auto transfer = NewTransfer();
    auto active = std::make_unique<Active>();
    active->transfer = transfer;

    if (!multi_ && !multiTried_) {
        multiTried_ = true;
        Detail::EnsureCurlInitialised();
        multi_ = curl_multi_init();
    }
    std::string refusal = Detail::CheckUrl(request.url, &active->url);
    if (refusal.empty()) refusal = CheckRequest(request);
    if (refusal.empty() && !multi_) refusal = "Refused: the HTTP client could not start";
    if (refusal.empty() && !(active->easy = curl_easy_init())) refusal = "Refused: out of memory";
    if (!refusal.empty()) {
        blocked_.push_back({transfer, Response::BlockedWith(std::move(refusal))});
        return transfer;
    }

    CURL* easy = active->easy;
    std::string host;
    if (char* text = nullptr; curl_url_get(active->url.get(), CURLUPART_HOST, &text, 0) == CURLUE_OK && text) {
        host = text;
        curl_free(text);
    }

    curl_easy_setopt(easy, CURLOPT_CURLU, active->url.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, active.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, active->error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &active->answer);
    active->answer.limit = settings_.maxBodyBytes;
    // An answer that announces a larger length is refused before any of it is read.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // libcurl ignores a negative time-out and would then wait for ever.
    const int connectMs = settings_.connectTimeoutMs < 0 ? CurlSettings::DefaultConnectTimeoutMs : settings_.connectTimeoutMs;
    const int totalMs = settings_.totalTimeoutMs < 0 ? CurlSettings::DefaultTotalTimeoutMs : settings_.totalTimeoutMs;
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(totalMs));
    // A proxy cannot reach this machine's loopback services; everything else follows the
    // usual proxy environment.
    if (IsLoopbackHost(host)) curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    if (!settings_.trustedCertificatesPem.empty()) {
        curl_blob blob{settings_.trustedCertificatesPem.data(), settings_.trustedCertificatesPem.size(),
                       CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }

    bool hasContentType = false;
    for (const auto& header : request.headers) {
        hasContentType = hasContentType || NamedIgnoringCase(header.name, "Content-Type");
        active->headers = curl_slist_append(active->headers, HeaderLine(header).c_str());
    }
    if (request.method == Method::Post) {
        active->form = EncodeForm(request.form);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, active->form.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(active->form.size()));
        if (!hasContentType)
            active->headers =
                curl_slist_append(active->headers, ("Content-Type: " + std::string(FormContentType)).c_str());
        // No "Expect: 100-continue" round trip before larger forms.
        active->headers = curl_slist_append(active->headers, "Expect:");
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (active->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, active->headers);

    waiting_.push_back(std::move(active));
    StartWaiting();
    return transfer;
}

void CurlTransport::StartWaiting() {
    // Zero or a negative setting falls back to 16, since a limit of 0 would leave the queue stuck.
    // With 20 sends at 16, four wait.
    const std::size_t limit = settings_.maxConcurrent > 0 ? static_cast<std::size_t>(settings_.maxConcurrent) : 16;
    while (!waiting_.empty() && active_.size() < limit) {
        auto next = std::move(waiting_.front());
        waiting_.pop_front();
        // Leaving the loop body destroys next, which also frees its easy handle.
        if (next->transfer->IsAborted()) continue;
        if (curl_multi_add_handle(Multi(multi_), next->easy) != CURLM_OK) {
            blocked_.push_back({next->transfer, Response::BlockedWith("Refused: the HTTP client could not start the transfer")});
            continue;
        }
        active_.push_back(std::move(next));
    }
}

// Leaves the entry itself in active_; the caller erases it. The null keeps the Active destructor
// from cleaning up the handle again.
void CurlTransport::Drop(Active& active) {
    if (active.easy) {
        curl_multi_remove_handle(Multi(multi_), active.easy);
        curl_easy_cleanup(active.easy);
        active.easy = nullptr;
    }
}

void CurlTransport::Harvest(std::vector<Completion>& batch) {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Active* done = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&done));
        auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& a) { return a.get() == done; });
        if (it == active_.end()) continue;
        Active& active = **it;
        const CURLcode result = message->data.result;
        Response response;
        long status = 0;
        if (result == CURLE_OK) curl_easy_getinfo(active.easy, CURLINFO_RESPONSE_CODE, &status);
        // Tested first, because a body cut off by AppendBody also ends with an error code whose
        // text would hide the real reason.
        if (active.answer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            response = Response::NoAnswerWith(TooLargeText(active.answer.limit));
        } else if (result == CURLE_OK && status > 0) {
            response = Response::Answer(static_cast<int>(status), std::move(active.answer.body));
        } else {
            std::string error = active.error[0] ? std::string(active.error) : std::string(curl_easy_strerror(result));
            response = Response::NoAnswerWith(std::move(error));
        }
        // This empties active.transfer, which InFlight and Poll dereference, so the entry must be
        // erased before either can see it.
        batch.push_back({std::move(active.transfer), std::move(response)});
        Drop(active);  // invalidates message
        active_.erase(it);
    }
}

int CurlTransport::Poll(int maxWaitMs) {
    if (polling_) return 0;
    polling_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{polling_};

    std::vector<Completion> batch = std::move(blocked_);
    blocked_.clear();
    Advance(batch, maxWaitMs);
    return Finish(batch);
}

void CurlTransport::Wait(int maxWaitMs) {
    if (polling_) return;
    polling_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{polling_};
    Advance(blocked_, maxWaitMs);
}

void CurlTransport::Advance(std::vector<Completion>& batch, int maxWaitMs) {
    // Aborted transfers let go of their connections before libcurl moves anything further.
    for (auto it = active_.begin(); it != active_.end();) {
        if ((*it)->transfer->IsAborted()) {
            Drop(**it);
            it = active_.erase(it);
        } else {
            ++it;
        }
    }

    StartWaiting();
    if (!active_.empty()) {
        int running = 0;
        curl_multi_perform(Multi(multi_), &running);
        Harvest(batch);
        StartWaiting();
        // Until something completes, wait for I/O (or libcurl's own timers) within the budget,
        // so that one wait covers a whole loopback round trip.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxWaitMs);
        while (batch.empty() && !active_.empty()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                   std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            curl_multi_poll(Multi(multi_), nullptr, 0, static_cast<int>(left.count()), nullptr);
            curl_multi_perform(Multi(multi_), &running);
            Harvest(batch);
        }
        StartWaiting();
    }
}

}  // namespace Engine::Http
