// An HTTP request as the program describes it: GET or POST, a URL sent exactly as the
// caller built it, ordered headers and, for POST, ordered form fields.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Http {

enum class Method { Get, Post };

struct Header {
    std::string name;
    std::string value;
};

struct FormField {
    std::string name;
    std::string value;
};

// The content type of every form body.
inline constexpr std::string_view FormContentType = "application/x-www-form-urlencoded; charset=UTF-8";

struct Request {
    Method method = Method::Get;
    std::string url;                 // sent as given, query string included ("...?&stage=2" stays)
    std::vector<Header> headers;     // sent in this order
    std::vector<FormField> form;     // the POST body, in this order; ignored for GET

    static Request Get(std::string url);
    static Request Post(std::string url);
    Request& AddHeader(std::string name, std::string value);
    Request& AddField(std::string name, std::string value);
};

const char* ToString(Method method);

// UTF-8 percent-encoding: letters, digits and "-._~" stay, every other byte becomes "%XX"
// (space "%20", "+" "%2B").
std::string PercentEncode(std::string_view text);

// "name=value&name=value", both sides percent-encoded, fields in the given order.
std::string EncodeForm(const std::vector<FormField>& fields);

// A one-line description for debug output. The Authorization header and a form field named
// "password" (any letter case) appear as "<redacted>".
std::string Describe(const Request& request);

}  // namespace Engine::Http
