// What the program reads at start-up from outside: its command line, its settings file (which
// may name any back-end address), and the preferences file in the data folder. Each is read
// or refused with an error; an address from the settings is fetched only if the request rules
// allow it.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Settings.h"
#include "engine/net/Request.h"
#include "engine/net/RequestPolicy.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Preferences.h"
#include "fuzz/FuzzSupport.h"

namespace {

using QuendleFuzz::Require;

// An address the request rules let through is an http or https URL. (libcurl's reading of a
// URL is lenient about the slashes after the scheme, "https:/host" included; the rules apply to
// the scheme and host it reads.)
bool FetchedOnlyWhenAllowed(const std::string& url) {
    if (!Engine::Http::CheckUrl(url).empty()) return true;
    std::string lower;
    for (char c : url.substr(0, 6)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.rfind("https:", 0) == 0 || lower.rfind("http:", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuendleFuzz::QuietLog();
    return 0;
}

// The first byte picks the reader; the rest is its input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto [which, text] = QuendleFuzz::Choose(data, size, 4);
    const auto folder = QuendleFuzz::Scratch();
    switch (which) {
        case 0: {
            QuendleFuzz::WriteBytes(folder / "quendle.json", text);
            std::string error;
            auto settings = Quendle::App::LoadSettings((folder / "quendle.json").string(), error);
            if (!error.empty()) {
                Quendle::App::ProgramSettings defaults;
                Require(settings.liveBaseUrl == defaults.liveBaseUrl && settings.totalTimeoutMs == defaults.totalTimeoutMs,
                        "a damaged settings file gives the defaults");
            }
            for (const auto& url : {settings.liveBaseUrl, settings.stagingBaseUrl})
                Require(FetchedOnlyWhenAllowed(url), "only http and https addresses pass the request rules");
            break;
        }
        case 1: {
            Engine::Store::DataFolder data(folder / "data");
            (void)data.CreateFolder("");
            QuendleFuzz::WriteBytes(folder / "data" / "Preferences.json", text);
            auto prefs = Engine::Store::Preferences::Open(data);
            prefs.SetString("CurrentUsername", "amy");
            Require(bool(prefs.Save()), "preferences read from any file can be saved");
            auto again = Engine::Store::Preferences::Open(data);
            Require(again.GetString("CurrentUsername") == "amy", "saved preferences read back");
            break;
        }
        case 2: {
            // A header value and a URL as a setting or an answer could give them.
            Require(FetchedOnlyWhenAllowed(std::string(text)), "only http and https addresses pass the request rules");
            Engine::Http::Request request = Engine::Http::Request::Get("https://example.test/");
            request.AddHeader("Authorization", std::string(text));
            if (Engine::Http::CheckRequest(request).empty())
                Require(std::string(text).find_first_of(std::string("\r\n\0", 3)) == std::string::npos,
                        "no header may carry a line break or NUL");
            break;
        }
        case 3: {
            std::vector<std::string> args;
            std::string arg;
            for (char c : text) {
                if (c == '\0') {
                    args.push_back(arg);
                    arg.clear();
                } else {
                    arg += c;
                }
            }
            if (!arg.empty()) args.push_back(arg);
            std::string error;
            auto options = Quendle::App::ParseOptions(args, error);
            Require(options.has_value() == error.empty(), "the command line is read, or refused with an error");
            break;
        }
    }
    return 0;
}
