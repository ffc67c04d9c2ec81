// The rules a request must pass before any transport sends it: http and https only, plain
// http only to this machine, and headers that cannot smuggle extra lines into the request.
#pragma once
#include <string>
#include <string_view>

#include "engine/net/Request.h"

namespace Engine::Http {

// 127.0.0.0/8, "localhost" (any letter case) and ::1 (written in brackets, as in a URL).
bool IsLoopbackHost(std::string_view host);

// Empty when the URL may be fetched; otherwise why not. The URL must be absolute, its scheme
// http or https, and an http URL must name a loopback host.
std::string CheckUrl(std::string_view url);

// CheckUrl, then every header: a non-empty name of token characters, and a value free of
// CR, LF and NUL.
std::string CheckRequest(const Request& request);

}  // namespace Engine::Http
