#include "engine/net/tests/TestServers.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace Engine::Http::Testing {

namespace {

// Returns a bound socket that is not listening yet, and the caller must close it. RawServer goes
// on to listen on it, while RefusingPort leaves it as it is.
int BindLoopback(int* port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

// cpp-httplib listens with a backlog of 5, so a burst of connections would see dropped SYNs
// and a one-second retry. Listening again on the same socket raises the backlog.
void RaiseBacklog(int port) {
    // Finds the server's socket by trying descriptors and comparing their local port. Numbers that
    // are closed or are not sockets fail getsockname and are skipped.
    for (int fd = 3; fd < 1024; ++fd) {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        int listening = 0;
        socklen_t size = sizeof listening;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_family != AF_INET ||
            ntohs(address.sin_port) != port)
            continue;
        // Accepted connections share the local port of the listener, so SO_ACCEPTCONN is needed to
        // tell the two apart.
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 && listening) ::listen(fd, 128);
    }
}

}  // namespace

// ---- TestCertificate

TestCertificate::TestCertificate(const std::string& subjectAltName) {
    key_ = EVP_EC_gen("P-256");
    cert_ = X509_new();
    if (!key_ || !cert_) throw std::runtime_error("certificate allocation failed");
    // X.509 counts versions from zero, so 2 means version 3, the one that allows extensions.
    X509_set_version(cert_, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
    // Valid from one hour before now until one hour after.
    X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
    X509_set_pubkey(cert_, key_);
    X509_NAME* name = X509_get_subject_name(cert_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("quendle test"), -1,
                               -1, 0);
    // Issuer and subject are the same name, and the key below signs its own certificate, which
    // makes it self-signed.
    X509_set_issuer_name(cert_, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert_, cert_, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, subjectAltName.c_str()},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        // X509_add_ext stores a copy, so the extension made here is freed in every round.
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        if (!extension) throw std::runtime_error("certificate extension failed");
        X509_add_ext(cert_, extension, -1);
        X509_EXTENSION_free(extension);
    }
    // Signing comes after all fields and extensions are set, because the signature covers them.
    if (X509_sign(cert_, key_, EVP_sha256()) == 0) throw std::runtime_error("certificate signing failed");
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert_);
    char* data = nullptr;
    // The data pointer refers to memory inside the BIO, so the text is copied before the BIO is
    // freed.
    long size = BIO_get_mem_data(bio, &data);
    pem_.assign(data, static_cast<std::size_t>(size));
    BIO_free(bio);
}

TestCertificate::~TestCertificate() {
    X509_free(cert_);
    EVP_PKEY_free(key_);
}

// ---- LoopbackServer

LoopbackServer::LoopbackServer(const TestCertificate* tls) {
    if (tls) {
        server_ = std::make_unique<httplib::SSLServer>(tls->Certificate(), tls->Key());
        scheme_ = "https";
    } else {
        server_ = std::make_unique<httplib::Server>();
        scheme_ = "http";
    }
    httplib::Server& s = *server_;
    // Enough workers for every connection of the tests at once; idle connections go quickly.
    s.new_task_queue = [] { return new httplib::ThreadPool(48); };
    s.set_keep_alive_timeout(1);
    // Counted before routing and recorded at the top of each handler: a logger would run only
    // once the answer is on its way, so a client could see the answer before the record.
    s.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
        // Counts requests that match no route as well, so this number can be higher than the size
        // of Seen().
        ++requestCount_;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.Get(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
        Record(req);
        res.status = std::atoi(req.matches[1].str().c_str());
        res.set_content("status " + req.matches[1].str(), "text/plain");
    });
    s.Get(R"(/item/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
        Record(req);
        res.set_content("item " + req.matches[1].str(), "text/plain");
    });
    s.Get(R"(/bytes/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
        Record(req);
        res.set_content(std::string(std::stoul(req.matches[1].str()), 'b'), "text/plain");
    });
    s.Get(R"(/chunked/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
        Record(req);
        const std::size_t total = std::stoul(req.matches[1].str());
        // The provider runs after this handler has returned, so it captures the total by value.
        // For 10000 bytes it sends 4096, 4096 and 1808, then finds the offset at the total and
        // finishes.
        res.set_chunked_content_provider("text/plain", [total](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= total) {
                sink.done();
                return true;
            }
            std::string chunk(std::min<std::size_t>(4096, total - offset), 'c');
            return sink.write(chunk.data(), chunk.size());
        });
    });
    s.Get("/redirect", [this](const httplib::Request& req, httplib::Response& res) {
        Record(req);
        res.set_redirect("/target");
    });
    s.Get("/target", [this](const httplib::Request& req, httplib::Response& res) {
        Record(req);
        // Lets a test tell whether a client followed the redirect.
        ++targetHits_;
        res.set_content("target", "text/plain");
    });
    s.Get("/hang", [this](const httplib::Request& req, httplib::Response& res) {
        Record(req);
        // Raised before the wait, so a test can hold off until its request is really hanging.
        ++hangsArrived_;
        // Taken only after Record has returned, as Record locks the same non-recursive mutex.
        std::unique_lock lock(mutex_);
        // release_ is never set back, so a request that arrives after Release() is answered at
        // once.
        released_.wait(lock, [this] { return release_; });
        ++hangsFinished_;
        res.set_content("late", "text/plain");
    });
    s.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
        Record(req);
        res.set_content("ok", "text/plain");
    });

    // Binding happens in the constructor rather than the thread, so Url() is valid as soon as the
    // object exists.
    port_ = s.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind the test server");
    RaiseBacklog(port_);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

LoopbackServer::~LoopbackServer() { Stop(); }

std::string LoopbackServer::Url(const std::string& path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::Release() {
    {
        std::lock_guard lock(mutex_);
        release_ = true;
    }
    released_.notify_all();
}

void LoopbackServer::Stop() {
    // Makes a second call harmless, such as the destructor's after an explicit Stop().
    if (!thread_.joinable()) return;
    // Hanging handlers hold worker threads, and the server could not finish shutting down while
    // they wait.
    Release();
    // stop() only acts once the accept loop runs; it starts right after the thread does.
    while (!server_->is_running()) std::this_thread::yield();
    server_->stop();
    thread_.join();
}

std::vector<SeenRequest> LoopbackServer::Seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

void LoopbackServer::Record(const httplib::Request& request) {
    // The entry is built before the lock is taken, which keeps the locked part to the push.
    SeenRequest seen{request.method, request.target, request.body, {}, request.get_header_value("Content-Type")};
    for (const auto& [key, value] : request.params) seen.params.emplace(key, value);
    std::lock_guard lock(mutex_);
    seen_.push_back(std::move(seen));
}

// ---- RawServer

RawServer::RawServer(Mode mode) : mode_(mode) {
    listenFd_ = BindLoopback(&port_);
    ::listen(listenFd_, 16);
    // Started last, when the socket is listening and its number is stored.
    thread_ = std::thread([this] { Serve(); });
}

RawServer::~RawServer() {
    ::shutdown(listenFd_, SHUT_RDWR);  // wakes the blocked accept
    // The join comes before the close, so the thread cannot call accept on a descriptor number
    // that has been reused.
    thread_.join();
    ::close(listenFd_);
}

std::string RawServer::Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

std::vector<std::string> RawServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void RawServer::Serve() {
    for (;;) {
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) return;
        std::string data;
        char buffer[4096];
        // Stays at npos, meaning "read on", until the end of the head is found and the full length
        // is known.
        std::size_t wanted = std::string::npos;
        while (data.size() < wanted) {
            ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            data.append(buffer, static_cast<std::size_t>(got));
            // Searches all data so far, because the blank line may be split between two reads.
            const std::size_t headEnd = data.find("\r\n\r\n");
            if (wanted == std::string::npos && headEnd != std::string::npos) {
                std::size_t length = 0;
                const std::size_t at = data.find("Content-Length: ");
                // The 16 skips "Content-Length: ". The match is case-sensitive and must lie within
                // the head, so the same text in a body is ignored.
                if (at != std::string::npos && at < headEnd) length = std::strtoul(data.c_str() + at + 16, nullptr, 10);
                // With the head ending at 100 and a length of 5, reading stops at 109 bytes: 100,
                // the 4 of the blank line, and 5.
                wanted = headEnd + 4 + length;
            }
        }
        {
            std::lock_guard lock(mutex_);
            // A request cut short by the client is recorded too, with the bytes that arrived.
            requests_.push_back(data);
        }
        if (mode_ == Mode::Reset) {
            linger hard{1, 0};  // close with RST instead of FIN
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        } else {
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nConnection: close\r\n\r\nraw";
            ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
        }
        ::close(fd);
    }
}

// ---- RefusingPort

RefusingPort::RefusingPort() { fd_ = BindLoopback(&port_); }

RefusingPort::~RefusingPort() { ::close(fd_); }

}  // namespace Engine::Http::Testing
