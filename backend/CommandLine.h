// The options of the quendle-backend program.
#pragma once
#include "backend/Fault.h"

#include <string>
#include <variant>
#include <vector>

namespace Quendle::Backend {

struct ProgramOptions {
    std::string database;          // --db FILE
    bool seed = false;             // --seed
    std::string host = "127.0.0.1";  // --host, loopback addresses only
    int port = 8091;               // --port, 0 = any free port
    std::vector<Fault> faults;     // --script-fault, repeatable
    bool quiet = false;            // --quiet: no access log
    std::string films;             // --films FOLDER: the level films served under /films/
    bool help = false;             // --help
};

// The options, or the text of what is wrong with them.
std::variant<ProgramOptions, std::string> ParseCommandLine(const std::vector<std::string>& args);

// ${XDG_DATA_HOME:-$HOME/.local/share}/quendle-backend/backend.sqlite, or one in the
// temporary folder when neither is set.
std::string DefaultDatabasePath();

std::string HelpText();

}  // namespace Quendle::Backend
