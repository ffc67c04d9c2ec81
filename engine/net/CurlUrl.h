// Private to engine/net: libcurl's own URL parser, shared by the request rules and the curl
// transport so that the URL that is checked is exactly the URL that is fetched.
#pragma once
#include <curl/curl.h>

#include <memory>
#include <string>
#include <string_view>

namespace Engine::Http::Detail {

struct CurlUrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using CurlUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;

// Once per process, before any other libcurl call.
void EnsureCurlInitialised();

// CheckUrl, also handing back the parsed URL when it passes (parsed may be null).
std::string CheckUrl(std::string_view url, CurlUrl* parsed);

}  // namespace Engine::Http::Detail
