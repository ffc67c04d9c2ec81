#include "app/Script.h"

#include <cstdio>
#include <sstream>

#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Text.h"
#include "engine/ui/InputDriver.h"

namespace Quendle::App {

namespace {
std::string Rest(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    return Engine::Trim(rest);
}

std::string ActiveSceneName() {
    auto* scene = Engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}
}  // namespace

std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error) {
    std::vector<ScriptCommand> commands;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::string trimmed = Engine::Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        std::istringstream in(trimmed);
        ScriptCommand c;
        c.line = number;
        in >> c.verb;
        if (c.verb == "type" || c.verb == "expect-text") {
            in >> c.target;
            c.argument = Rest(in);
            if (c.target.empty()) {
                error = Engine::Format("line {0}: {1} needs an object name", number, c.verb);
                return std::nullopt;
            }
        } else if (c.verb == "click" || c.verb == "wait-scene" || c.verb == "wait-shown") {
            in >> c.target;
            c.argument = Rest(in);
            if (c.target.empty()) {
                error = Engine::Format("line {0}: {1} needs a name", number, c.verb);
                return std::nullopt;
            }
            if (!c.argument.empty() && !Engine::ParseReal(c.argument)) {
                error = Engine::Format("line {0}: {1} takes a time limit in seconds", number, c.verb);
                return std::nullopt;
            }
        } else if (c.verb == "wait") {
            c.argument = Rest(in);
            if (!Engine::ParseReal(c.argument)) {
                error = Engine::Format("line {0}: wait takes a number of seconds", number);
                return std::nullopt;
            }
        } else if (c.verb == "quit") {
        } else {
            error = Engine::Format("line {0}: unknown command {1}", number, c.verb);
            return std::nullopt;
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

bool RunScript(Engine::HeadlessPlayer& player, const std::vector<ScriptCommand>& commands, std::string& error) {
    Engine::Ui::InputDriver input(player);
    auto fail = [&](const ScriptCommand& c, const std::string& why) {
        error = Engine::Format("line {0}: {1}", c.line, why);
        return false;
    };
    for (const auto& c : commands) {
        double limit = c.argument.empty() ? 30.0 : Engine::ParseReal(c.argument).value_or(30.0);
        if (c.verb == "type") {
            std::printf("type %s\n", c.target.c_str());
            if (!input.Type(c.target, c.argument)) return fail(c, "no field " + c.target + " to type into");
            player.RunFrame();
        } else if (c.verb == "click") {
            std::printf("click %s\n", c.target.c_str());
            if (!input.Click(c.target)) return fail(c, "nothing to click at " + c.target);
            player.RunFrame();
        } else if (c.verb == "wait-scene") {
            if (!player.RunUntil([&] { return ActiveSceneName() == c.target; }, limit))
                return fail(c, "scene " + c.target + " did not open (now " + ActiveSceneName() + ")");
        } else if (c.verb == "wait-shown") {
            if (!player.RunUntil([&] { return input.IsShown(c.target); }, limit)) return fail(c, c.target + " was not shown");
        } else if (c.verb == "wait") {
            player.RunFor(limit);
        } else if (c.verb == "expect-text") {
            std::string shown = input.Text(c.target);
            if (shown != c.argument) return fail(c, c.target + " shows \"" + shown + "\", not \"" + c.argument + "\"");
            std::printf("%s shows \"%s\"\n", c.target.c_str(), shown.c_str());
        } else if (c.verb == "quit") {
            Engine::Application::Quit();
            return true;
        }
        std::fflush(stdout);
    }
    return true;
}

}  // namespace Quendle::App
