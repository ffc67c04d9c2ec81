// Servers on 127.0.0.1 for the transport tests, each on a free port with its own threads:
// a cpp-httplib server (plain or TLS) with a few routes, a raw socket server that shows the
// exact bytes of a request, and a port that refuses connections.
#pragma once
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
}

namespace Engine::Http::Testing {

// A self-signed certificate with one subject alternative name ("IP:127.0.0.1", "DNS:x.example").
class TestCertificate {
public:
    explicit TestCertificate(const std::string& subjectAltName);
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;
    X509* Certificate() const { return cert_; }
    EVP_PKEY* Key() const { return key_; }
    const std::string& Pem() const { return pem_; }

private:
    X509* cert_ = nullptr;
    EVP_PKEY* key_ = nullptr;
    std::string pem_;
};

struct SeenRequest {
    std::string method;
    std::string target;  // path and query exactly as received
    std::string body;    // raw, before any form decoding
    std::multimap<std::string, std::string> params;  // the server's own decoding of query and form
    std::string contentType;
};

// Routes: GET /status/<n> answers n with body "status <n>"; GET /item/<n> answers "item <n>";
// GET /bytes/<n> answers n bytes (with their length), GET /chunked/<n> the same in chunks
// (no length ahead); GET /redirect answers 302 to /target; GET /target answers "target"; GET /hang waits until
// Release() (or Stop); POST /form answers "ok". Every request is recorded.
class LoopbackServer {
public:
    explicit LoopbackServer(const TestCertificate* tls = nullptr);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path) const;  // "http(s)://127.0.0.1:<port><path>"
    void Release();                                  // lets every /hang handler return
    void Stop();

    int RequestCount() const { return requestCount_; }
    int TargetHits() const { return targetHits_; }
    int HangsArrived() const { return hangsArrived_; }
    int HangsFinished() const { return hangsFinished_; }
    std::vector<SeenRequest> Seen() const;

private:
    void Record(const httplib::Request& request);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::string scheme_;
    int port_ = 0;
    std::atomic<int> requestCount_{0};
    std::atomic<int> targetHits_{0};
    std::atomic<int> hangsArrived_{0};
    std::atomic<int> hangsFinished_{0};
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::vector<SeenRequest> seen_;
};

// Accepts connections one at a time, reads a whole request (head and Content-Length body)
// and then either sends a fixed answer or resets the connection.
class RawServer {
public:
    enum class Mode { Answer, Reset };
    explicit RawServer(Mode mode);
    ~RawServer();
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path) const;
    std::vector<std::string> Requests() const;  // each request's bytes, head and body

private:
    void Serve();

    Mode mode_;
    int listenFd_ = -1;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

// A loopback port with nothing listening: connecting is refused. Held bound so no one else
// takes it during the test.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace Engine::Http::Testing
