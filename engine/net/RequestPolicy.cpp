/*
 * Decides whether a request may be sent, giving a refusal as text and acceptance as an empty
 * string. CheckRequest tests the URL first, then the headers in order, and stops at the first
 * broken rule. The scheme and host are judged as libcurl's parser splits them, and
 * Detail::CheckUrl can hand that parsed URL to its caller.
 */
#include "engine/net/RequestPolicy.h"

#include <arpa/inet.h>

#include <cctype>
#include <cstring>
#include <mutex>

#include "engine/net/CurlUrl.h"

namespace Engine::Http {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The characters of an HTTP token (header names).
bool IsTokenChar(unsigned char c) {
    if (std::isalnum(c)) return true;
    // strchr also finds the terminating NUL, so without the second test a zero byte would count as
    // a token character.
    return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != '\0';
}

// libcurl allocates the text, so it is copied and then released with curl_free. A part that cannot
// be read comes back empty.
std::string Part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) return {};
    std::string out(text);
    curl_free(text);
    return out;
}

}  // namespace

namespace Detail {

void EnsureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string CheckUrl(std::string_view text, CurlUrl* parsed) {
    EnsureCurlInitialised();
    CurlUrl url(curl_url());
    if (!url) return "Refused: out of memory";
    // A string_view need not end in NUL, and curl_url_set takes a C string.
    const std::string copy(text);
    // No scheme guessing: a URL without one is refused rather than fetched as http.
    if (curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), 0) != CURLUE_OK)
        return "Refused: not a valid absolute URL";
    const std::string scheme = Lower(Part(url.get(), CURLUPART_SCHEME));
    const std::string host = Part(url.get(), CURLUPART_HOST);
    if (scheme != "http" && scheme != "https")
        return "Refused: only http and https URLs are fetched (not \"" + scheme + "\")";
    if (host.empty()) return "Refused: the URL names no host";
    if (scheme == "http" && !IsLoopbackHost(host))
        return "Refused: plain http is allowed only to loopback hosts (not " + host + ")";
    // Handed over only after the rules above have passed, so a refusal leaves the caller's handle
    // as it was.
    if (parsed) *parsed = std::move(url);
    return {};
}

}  // namespace Detail

bool IsLoopbackHost(std::string_view host) {
    if (Lower(host) == "localhost") return true;
    const std::string text(host);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (text.size() > 2 && text.front() == '[' && text.back() == ']') {
        const std::string inner = text.substr(1, text.size() - 2);
        in6_addr v6{};
        if (inet_pton(AF_INET6, inner.c_str(), &v6) == 1) return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
    }
    return false;
}

std::string CheckUrl(std::string_view url) { return Detail::CheckUrl(url, nullptr); }

std::string CheckRequest(const Request& request) {
    if (std::string refusal = CheckUrl(request.url); !refusal.empty()) return refusal;
    for (const auto& header : request.headers) {
        bool nameOk = !header.name.empty();
        for (char c : header.name) nameOk = nameOk && IsTokenChar(static_cast<unsigned char>(c));
        if (!nameOk) return "Refused: \"" + header.name + "\" is not a valid header name";
        // The explicit length keeps the NUL in the search set; a view made from the literal alone
        // would stop before it.
        if (header.value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            return "Refused: the value of header \"" + header.name + "\" contains a line break or NUL";
    }
    return {};
}

}  // namespace Engine::Http
