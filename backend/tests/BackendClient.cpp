#include "backend/tests/BackendClient.h"

#include <httplib.h>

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

}  // namespace Quendle::Backend::Testing
