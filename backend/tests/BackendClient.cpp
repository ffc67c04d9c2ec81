#include "backend/tests/BackendClient.h"

#include <httplib.h>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Quendle::Backend::Testing {

// Bytes outside the unreserved set become % and two hex digits: "/" is 0x2F, so hex[2] and hex[15]
// give "%2F", and a space becomes "%20", not "+". The unsigned char matters, since a negative
// value would break isalnum and the table index.
std::string FormEncode(const Fields& fields) {
    static const char* hex = "0123456789ABCDEF";
    auto encode = [](const std::string& text) {
        std::string out;
        for (unsigned char c : text) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                out.push_back(static_cast<char>(c));
            } else {
                out.push_back('%');
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 15]);
            }
        }
        return out;
    };
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body.push_back('&');
        body += encode(name) + "=" + encode(value);
    }
    return body;
}

BackendClient::BackendClient(int port) : port_(port) {}

namespace {
httplib::Client Connect(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(30);
    return client;
}

Answer From(const httplib::Result& result) {
    // False means the exchange itself failed, for example by a timeout. A 401 or 504 is still a
    // result and keeps its status.
    if (!result) return {};
    return {result->status, result->body};
}
}  // namespace

Answer BackendClient::Get(const std::string& target, const std::string& authorization) {
    auto client = Connect(port_);
    httplib::Headers headers;
    if (!authorization.empty()) headers.emplace("Authorization", authorization);
    return From(client.Get(target, headers));
}

Answer BackendClient::Post(const std::string& path, const Fields& form, const std::string& authorization) {
    auto client = Connect(port_);
    httplib::Headers headers;
    if (!authorization.empty()) headers.emplace("Authorization", authorization);
    return From(client.Post(path, headers, FormEncode(form), "application/x-www-form-urlencoded; charset=UTF-8"));
}

std::string BackendClient::SignIn(const std::string& login, const std::string& password) {
    auto answer = Post("/api/learner/login", {{"username", login}, {"password", password}});
    if (answer.status != 200) return {};
    auto json = answer.Json();
    // Json() gives a discarded value for an unparsable body, which is not an object and so ends
    // here as an empty token.
    if (!json.is_object() || !json.contains("data")) return {};
    return json["data"].value("token", std::string());
}

RawConnection::RawConnection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
}

bool RawConnection::Send(std::string_view bytes) {
    while (fd_ >= 0 && !bytes.empty()) {
        auto sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return fd_ >= 0;
}

std::string RawConnection::ReadAll(std::chrono::milliseconds limit) {
    std::string out;
    auto end = std::chrono::steady_clock::now() + limit;
    char buffer[65536];
    while (fd_ >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        auto got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        out.append(buffer, static_cast<size_t>(got));
    }
    return out;
}

bool RawConnection::ClosedWithin(std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    while (fd_ >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        if (::recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
    }
    return true;
}

int StatusOf(const std::string& answer) {
    // "HTTP/1.1 200 OK"
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) return -1;
    return std::atoi(answer.substr(9, 3).c_str());
}

std::string BodyOf(const std::string& answer) {
    auto blank = answer.find("\r\n\r\n");
    return blank == std::string::npos ? std::string() : answer.substr(blank + 4);
}

namespace {
long StatusMiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key)) / 1024;
    return -1;
}
}  // namespace

long ResidentMiB() { return StatusMiB("VmRSS:"); }
long PeakMiB() { return StatusMiB("VmHWM:"); }
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace Quendle::Backend::Testing
