/*
 * Turns the argument list into a ProgramOptions or into one line of text saying what is wrong, and
 * writes the help text. Parsing is a single left-to-right walk that stops at the first bad
 * argument, so the caller gets either options or a message. The default database path comes from
 * the environment, through one function that feeds both the parser and the help text, so the two
 * agree.
 */
#include "backend/CommandLine.h"

#include "backend/Protocol.h"
#include "backend/Server.h"
#include "backend/TestAccounts.h"

#include <cstdlib>
#include <filesystem>

namespace Quendle::Backend {

// Expects the arguments without the program name, since an unrecognised first entry is refused
// like any other. An option given twice keeps its last value, except --script-fault, which adds to
// a list.
std::variant<ProgramOptions, std::string> ParseCommandLine(const std::vector<std::string>& args) {
    ProgramOptions options;
    options.database = DefaultDatabasePath();
    for (size_t i = 0; i < args.size(); ++i) {
        const auto& arg = args[i];
        // Moves i forward as it reads, so the loop does not meet the value again as an option. The
        // next argument is taken whatever it looks like: in "--db --seed" the file name is
        // "--seed". Null means the option came last.
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later in the list still gives an error.
            options.help = true;
        } else if (arg == "--seed") {
            options.seed = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--db") {
            auto v = value();
            if (!v || v->empty()) return std::string("--db needs a file name");
            options.database = *v;
        } else if (arg == "--port") {
            auto v = value();
            auto port = v ? ParseWhole(*v) : std::nullopt;
            // The range is tested on the 64-bit result, before the cast to int; 65536 and a
            // missing value both end here.
            if (!port || *port < 0 || *port > 65535) return std::string("--port needs a number from 0 to 65535");
            options.port = static_cast<int>(*port);
        } else if (arg == "--host") {
            auto v = value();
            if (!v) return std::string("--host needs an address");
            if (!IsLoopbackHost(*v))
                return "--host " + *v + " is not a loopback address; this back-end serves 127.0.0.1, ::1 or localhost only";
            options.host = *v;
        } else if (arg == "--films") {
            auto v = value();
            if (!v || v->empty()) return std::string("--films needs a folder");
            options.films = *v;
        } else if (arg == "--script-fault") {
            auto v = value();
            auto fault = v ? ParseFault(*v) : std::nullopt;
            if (!fault) return "--script-fault needs [METHOD:]PATH=CODE|garbage|error|hang[xCOUNT], got " + (v ? *v : std::string("nothing"));
            options.faults.push_back(*fault);
        } else {
            return "unknown option " + arg + " (see --help)";
        }
    }
    return options;
}

// An empty variable counts as unset. With only HOME=/home/me set, the result is
// /home/me/.local/share/quendle-backend/backend.sqlite. Only the text is built; no folder is
// created here.
std::string DefaultDatabasePath() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        base = std::filesystem::temp_directory_path();
    return (base / "quendle-backend" / "backend.sqlite").string();
}

std::string HelpText() {
    std::string text =
        "quendle-backend: the learner back-end for tests and local use, on loopback only.\n"
        "\n"
        "Usage: quendle-backend [--db FILE] [--seed] [--host ADDRESS] [--port N]\n"
        "                       [--films FOLDER] [--script-fault SPEC]... [--quiet]\n"
        "\n"
        "  --db FILE            the SQLite file (default " + DefaultDatabasePath() + ")\n"
        "  --seed               add the test accounts below when they are missing\n"
        "  --host ADDRESS       127.0.0.1 (default), another 127.x.y.z, ::1 or localhost\n"
        "  --port N             the port (default 8091); 0 picks a free one\n"
        "  --script-fault SPEC  test only: answer [METHOD:]PATH with CODE (100..599), \"garbage\"\n"
        "                       (200, not JSON), \"error\" (200 {\"Error\":...}) or \"hang\" (no answer),\n"
        "                       COUNT times or always: score=504x2, POST:gameScore=500, login=garbage\n"
        "  --films FOLDER       serve the level films NAME.mp4 of FOLDER at /films/NAME.mp4\n"
        "  --quiet              no access log on standard error\n"
        "\n"
        "The first line on standard output is \"listening on HOST:PORT\".\n"
        "Paths: POST /api/learner/login, GET /api/learner/logout, GET|POST /api/learner/score,\n"
        "GET|POST /api/learner/gameScore, GET|POST /api/learner/sticker, GET /api/learner/healthcheck.\n"
        "\n"
        "Test accounts of --seed (fixtures for tests and local play; never real data):\n";
    // The lines are built from the account table itself, so a change there shows up in the help
    // without editing this text.
    for (const auto& a : TestAccounts::All) {
        text += std::string("  ") + (a.teacher ? "teacher " : "learner ") + a.login + "  password " + a.password +
                "  stage " + std::to_string(a.stage) + ", " + std::to_string(a.level) + " levels unlocked\n";
    }
    return text;
}

}  // namespace Quendle::Backend
