#include "app/Script.h"

#include <cstdio>
#include <sstream>

#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Text.h"
#include "engine/core/Runtime.h"
#include "engine/ui/InputDriver.h"
#include "engine/ui/Raycast.h"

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

// The objects of the loaded scenes whose names begin with the prefix and that a press at their
// centre reaches (nothing else lies over them there), in scene and tree order.
std::vector<Engine::GameObject*> PressableWithPrefix(const Engine::Ui::InputDriver& input, const std::string& prefix) {
    std::vector<Engine::GameObject*> found;
    std::vector<Engine::GameObject*> open;
    for (const auto& scene : Engine::Runtime::Current().LoadedScenes())
        for (auto* root : scene->GetRootGameObjects()) open.push_back(root);
    for (std::size_t i = 0; i < open.size(); ++i) {
        auto* o = open[i];
        if (!o->activeInHierarchy() || o->IsMarkedForDestroy()) continue;
        if (o->name().rfind(prefix, 0) == 0) {
            auto hits = input.RaycastNames(Engine::Ui::ScreenCenter(*o));
            if (!hits.empty() && hits.front().rfind(prefix, 0) == 0) found.push_back(o);
        }
        for (auto* child : o->children()) open.push_back(child);
    }
    return found;
}

// Presses at the object's centre, keeps the pointer down for the time, lets go.
void Hold(Engine::HeadlessPlayer& player, Engine::Ui::InputDriver& input, const Engine::GameObject& object, double seconds) {
    Engine::Vector2 at = Engine::Ui::ScreenCenter(object);
    input.Down(at);
    player.RunFor(seconds);
    input.Up(at);
    player.RunFrame();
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
        } else if (c.verb == "hold" || c.verb == "hold-each") {
            std::string seconds;
            in >> c.target >> seconds;
            auto held = Engine::ParseReal(seconds);
            if (c.target.empty() || !held || *held <= 0) {
                error = Engine::Format("line {0}: {1} needs a name and a time in seconds", number, c.verb);
                return std::nullopt;
            }
            c.seconds = *held;
            if (c.verb == "hold-each") {
                in >> c.scene;
                c.argument = Rest(in);
                if (c.scene.empty() || (!c.argument.empty() && !Engine::ParseReal(c.argument))) {
                    error = Engine::Format("line {0}: hold-each needs the scene that ends it (and a time limit)", number);
                    return std::nullopt;
                }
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
        } else if (c.verb == "hold") {
            std::printf("hold %s\n", c.target.c_str());
            auto* object = Engine::GameObject::Find(c.target);
            if (!object || !input.IsShown(c.target)) return fail(c, "nothing to hold at " + c.target);
            Hold(player, input, *object, c.seconds);
        } else if (c.verb == "hold-each") {
            std::printf("hold each %s until %s\n", c.target.c_str(), c.scene.c_str());
            const double bound = c.argument.empty() ? 600.0 : Engine::ParseReal(c.argument).value_or(600.0);
            const double end = player.runtime().unscaledTime() + bound;
            std::size_t turn = 0;
            while (ActiveSceneName() != c.scene) {
                if (player.runtime().unscaledTime() >= end)
                    return fail(c, "scene " + c.scene + " did not open (now " + ActiveSceneName() + ")");
                auto shown = PressableWithPrefix(input, c.target);
                if (shown.empty()) {
                    player.RunFrame();
                    continue;
                }
                Hold(player, input, *shown[turn++ % shown.size()], c.seconds);
            }
        } else if (c.verb == "quit") {
            Engine::Application::Quit();
            return true;
        }
        std::fflush(stdout);
    }
    return true;
}

}  // namespace Quendle::App
