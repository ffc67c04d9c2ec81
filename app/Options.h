// Command-line options of the programs: quendle and the games' stand-alone programs, which
// take the same options but those of the back-end.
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

// Which program the options are for.
struct ProgramUsage {
    std::string name = "quendle";
    bool backend = true;  // --backend and --settings are taken
    std::string firstScene = "the splash scene";
};

// Parses argv; on a bad option returns none and sets error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error,
                                    const ProgramUsage& program = {});
std::string Usage(const ProgramUsage& program = {});

}  // namespace Quendle::App
