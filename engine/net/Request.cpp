/*
 * Builds requests and turns them into text, either the encoded form body or a one-line description
 * for debug output. EncodeForm and Describe both pass field names through PercentEncode, and
 * values too unless Describe hides them, so an '&' or '=' inside a field cannot pass for a
 * separator.
 */
#include "engine/net/Request.h"

#include <cctype>

namespace Engine::Http {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is defined only for EOF and unsigned char values, so a plain char that is
        // negative must be converted first.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

constexpr std::string_view Redacted = "<redacted>";

}  // namespace

Request Request::Get(std::string url) {
    Request r;
    r.method = Method::Get;
    r.url = std::move(url);
    return r;
}

Request Request::Post(std::string url) {
    Request r;
    r.method = Method::Post;
    r.url = std::move(url);
    return r;
}

Request& Request::AddHeader(std::string name, std::string value) {
    headers.push_back({std::move(name), std::move(value)});
    return *this;
}

Request& Request::AddField(std::string name, std::string value) {
    form.push_back({std::move(name), std::move(value)});
    return *this;
}

const char* ToString(Method method) { return method == Method::Post ? "POST" : "GET"; }

std::string PercentEncode(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, because a byte above 0x7F can be negative as a char and would give a negative
        // index into Hex.
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            // The high four bits come first: '+' is 0x2B, so Hex[2] and Hex[11] give "%2B".
            out += Hex[c >> 4];
            out += Hex[c & 0x0F];
        }
    }
    return out;
}

std::string EncodeForm(const std::vector<FormField>& fields) {
    std::string out;
    for (const auto& field : fields) {
        // Each field adds at least its '=', so out is non-empty from the second field on, even
        // when the first has no name.
        if (!out.empty()) out += '&';
        out += PercentEncode(field.name);
        out += '=';
        out += PercentEncode(field.value);
    }
    return out;
}

std::string Describe(const Request& request) {
    std::string out = ToString(request.method);
    out += ' ';
    out += request.url;
    for (const auto& header : request.headers) {
        out += " [";
        out += header.name;
        out += ": ";
        out += EqualsIgnoringCase(header.name, "Authorization") ? Redacted : std::string_view(header.value);
        out += ']';
    }
    if (request.method == Method::Post) {
        out += " form: ";
        // A flag is needed here because out already holds the method and URL, so the test
        // EncodeForm uses would put '&' before the first field.
        bool first = true;
        for (const auto& field : request.form) {
            if (!first) out += '&';
            first = false;
            out += PercentEncode(field.name);
            out += '=';
            // The placeholder is not encoded, so its angle brackets stay readable.
            out += EqualsIgnoringCase(field.name, "password") ? std::string(Redacted) : PercentEncode(field.value);
        }
    }
    return out;
}

}  // namespace Engine::Http
