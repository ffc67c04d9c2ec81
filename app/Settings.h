// The program's settings file: values the original kept compiled in or in scene data, with
// those values as defaults. Command-line options win over the file.
#pragma once
#include <map>
#include <optional>
#include <string>

namespace Quendle::App {

struct ProgramSettings {
    std::string liveBaseUrl = "https://live.quendle.example";
    std::string stagingBaseUrl = "https://staging.quendle.example";
    bool releaseBuild = true;
    int connectTimeoutMs = 10'000;
    int totalTimeoutMs = 30'000;  // also the limit of a whole sign-in
    long long maxAnswerBytes = 8ll << 20;  // a larger answer from the back-end is a failed one
    // Where the sign-in screen's help text sends the user.
    std::string supportEmail = "support@quendle.example";
    std::string supportWebSite = "https://www.quendle.example";
    // Level video links by name ("s1l1a" intro, "s1l1b" outro, "s1_intro"); unnamed ones keep
    // their defaults.
    std::map<std::string, std::string> videoLinks;
    // Where the reader books live: the reader-book store (stage 2) and the product web site.
    std::string readerStoreBase = "https://readers.quendle.example/";
    std::string productSiteBase = "https://www.quendle.example/";
};

// Reads the file when it exists; a missing file gives the defaults, a damaged one the defaults
// and an error text.
ProgramSettings LoadSettings(const std::string& path, std::string& error);

}  // namespace Quendle::App
