// A plain HTTP client for the back-end's tests: forms are encoded here, field by field in
// the order given, as the hub's client sends them.
#pragma once
#include "backend/RequestLog.h"

#include <nlohmann/json.hpp>

#include <string>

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

inline std::string Bearer(const std::string& token) { return "Bearer " + token; }

}  // namespace Quendle::Backend::Testing
