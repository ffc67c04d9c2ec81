/*
 * Turns the argument list into an Options value and builds the matching usage text. Both take the
 * same ProgramUsage, so an option hidden from the usage of a program without a back-end is also
 * refused by the parser. Parsing is one pass from left to right that stops at the first bad
 * option; a later repeat of an option overwrites the earlier one.
 */
#include "app/Options.h"

#include "engine/core/Text.h"

namespace Quendle::App {

std::string Usage(const ProgramUsage& program) {
    // "usage: " and the space after the name make 8 columns, so for "quendle" the second line is
    // indented by 15 and starts under the first bracket.
    std::string indent(program.name.size() + 8, ' ');
    std::string text = "usage: " + program.name + " [--headless] [--frames N] [--seconds S] [--content DIR] [--data DIR]\n" +
                       indent + (program.backend ? "[--backend URL] " : "") + "[--script FILE] [--scene NAME]" +
                       (program.backend ? " [--settings FILE]" : "") + "\n";
    text += "  --headless     run without a window, on virtual time\n"
            "  --frames N     stop after N frames\n"
            "  --seconds S    stop after S seconds\n"
            "  --content DIR  folder of the content (default: content)\n"
            "  --data DIR     folder of the local save store\n";
    if (program.backend) text += "  --backend URL  base address of the back-end\n";
    text += "  --script FILE  clicks, drags and typing fed to a headless run\n";
    text += "  --scene NAME   first scene (default: " + program.firstScene + ")\n";
    if (program.backend) text += "  --settings FILE  settings file (default: quendle.json in the data folder)\n";
    return text;
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error, const ProgramUsage& program) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so "--data --headless" names a folder.
        // Moving i here makes the loop's own ++i step past the value: with "--frames 10" at 0 and
        // 1, the next option read is at 2.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // Zero is accepted and stops RunProgram's loop before its first frame. The upper bound
            // fits a 32-bit long, so the cast below loses nothing.
            auto n = Engine::ParseInteger(v, 0, 1'000'000'000);
            if (!n) {
                error = "--frames takes a whole number";
                return std::nullopt;
            }
            o.frames = static_cast<long>(*n);
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            auto s = Engine::ParseReal(v);
            if (!s || *s < 0) {
                error = "--seconds takes a number of seconds";
                return std::nullopt;
            }
            o.seconds = *s;
        } else if (a == "--content") {
            if (!value(o.content)) return std::nullopt;
        } else if (a == "--data") {
            if (!value(o.data)) return std::nullopt;
        } else if (program.backend && a == "--backend") {
            // For a program without a back-end this test fails and the option ends up in the
            // unknown branch.
            if (!value(o.backend)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (program.backend && a == "--settings") {
            if (!value(o.settings)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.firstScene)) return std::nullopt;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace Quendle::App
