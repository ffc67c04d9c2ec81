// The program's script parser (--script FILE): any text gives commands it knows, or an error
// that names a line.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "app/Script.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuendleFuzz::QuietLog();
    return 0;
}

// The whole input is the script; no byte is taken off to pick a case.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built once and kept across inputs. A verb that ParseScript accepts but this set lacks aborts
    // the run, so a new verb must be added here too.
    static const std::set<std::string> verbs = {"type",       "click",     "click-when",  "click-until", "drop",
                                                "swipe-until", "trace",     "hold",        "hold-each",   "wait-scene",
                                                "wait-shown",  "wait-text", "wait",        "expect-text", "expect-shown",
                                                "expect-hidden", "quit"};
    // The size is passed because the data has no closing NUL and may hold NULs inside.
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto commands = Quendle::App::ParseScript(text, error);
    if (!commands) {
        // Searching back from position 0 can match only at the start, so this is a prefix test.
        QuendleFuzz::Require(error.rfind("line ", 0) == 0, "a refused script names the line");
        return 0;
    }
    QuendleFuzz::Require(error.empty(), "a script that is read leaves no error");
    int last = 0;
    for (const auto& c : *commands) {
        QuendleFuzz::Require(verbs.count(c.verb) == 1, "every command read is one the runner knows");
        QuendleFuzz::Require(c.line > last, "commands keep the order of their lines");
        last = c.line;
        if (c.verb != "wait" && c.verb != "quit") QuendleFuzz::Require(!c.target.empty(), "a command that needs a name has one");
    }
    return 0;
}
