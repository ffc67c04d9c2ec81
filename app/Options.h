// Command-line options of the quendle program.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Quendle::App {

struct Options {
    bool headless = false;
    std::optional<long> frames;     // stop after this many frames
    std::optional<double> seconds;  // stop after this much (virtual) time
    std::string content = "content";
    std::string data;               // empty: the default data folder
    std::string backend;            // base address of the back-end; empty: from settings
    std::string script;             // file of scripted input for a headless run
    std::string firstScene;
    std::string settings;           // settings file; empty: "quendle.json" in the data folder
    bool help = false;
};

// Parses argv; on a bad option returns none and sets error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string Usage();

}  // namespace Quendle::App
