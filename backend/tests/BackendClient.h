// A plain HTTP client for the back-end's tests: forms are encoded here, field by field in
// the order given, as the hub's client sends them.
#pragma once
#include "backend/RequestLog.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <string_view>

namespace Quendle::Backend::Testing {

struct Answer {
    int status = -1;  // -1: no answer
    std::string body;
    nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
};

std::string FormEncode(const Fields& fields);

class BackendClient {
public:
    explicit BackendClient(int port);
    Answer Get(const std::string& target, const std::string& authorization = "");
    Answer Post(const std::string& path, const Fields& form, const std::string& authorization = "");
    // The token of a successful sign-in; empty when refused.
    std::string SignIn(const std::string& login, const std::string& password);

private:
    int port_;
};

// A connection that sends exactly the bytes given, for requests no ordinary client would send.
class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return fd_ >= 0; }
    bool Send(std::string_view bytes);  // false once the server has closed the connection
    // Everything the server sends until it closes the connection, or until `limit`.
    std::string ReadAll(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // True when the server closes the connection within `limit` (reading what it sends).
    bool ClosedWithin(std::chrono::milliseconds limit);

private:
    int fd_ = -1;
};

// The code of an HTTP answer's status line; -1 for none.
int StatusOf(const std::string& answer);
// The body of an HTTP answer (after the blank line).
std::string BodyOf(const std::string& answer);

// This process's resident memory now and at its peak since ResetPeakMemory (Linux), in MiB.
long ResidentMiB();
long PeakMiB();
void ResetPeakMemory();

inline std::string Bearer(const std::string& token) { return "Bearer " + token; }

}  // namespace Quendle::Backend::Testing
