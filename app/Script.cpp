#include "app/Script.h"

#include <cstdio>
#include <sstream>

#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Text.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputDriver.h"
#include "engine/ui/Raycast.h"
#include "engine/ui/Text.h"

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
// centre reaches (nothing else lies over them there), in tree order.
std::vector<Engine::GameObject*> PressableWithPrefix(const Engine::Ui::InputDriver& input, const std::string& prefix) {
    std::vector<Engine::GameObject*> found;
    Engine::Runtime::Current().ForEachLoadedObject([&](Engine::GameObject& o) {
        if (!o.IsMarkedForDestroy() && o.name().rfind(prefix, 0) == 0) {
            auto hits = input.RaycastNames(Engine::Ui::ScreenCenter(o));
            if (!hits.empty() && hits.front().rfind(prefix, 0) == 0) found.push_back(&o);
        }
        return true;
    }, false);
    return found;
}

// The text a label shows at the point: of the labels whose rects hold it, the one drawn last.
std::string TextAt(Engine::Vector2 point) {
    std::string shown;
    Engine::Runtime::Current().ForEachLoadedObject([&](Engine::GameObject& o) {
        if (auto* label = o.GetComponent<Engine::Ui::Text>(); label && label->isActiveAndEnabled() && !label->text().empty() &&
                                                              Engine::Ui::WorldRect(o.transform()).Contains(point))
            shown = label->text();
        return true;
    }, false);
    return shown;
}

// The named object is shown and, when it is a button, takes presses.
bool Ready(const Engine::Ui::InputDriver& input, const std::string& name) {
    if (!input.IsShown(name)) return false;
    auto* object = Engine::GameObject::Find(name);
    auto* button = object ? object->GetComponent<Engine::Ui::Button>() : nullptr;
    return !button || button->IsInteractable();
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
        } else if (c.verb == "click" || c.verb == "click-when" || c.verb == "wait-scene" || c.verb == "wait-shown") {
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
        } else if (c.verb == "drop" || c.verb == "swipe-until" || c.verb == "click-until") {
            std::string limit;
            in >> c.target >> c.scene >> limit;
            c.argument = limit;
            if (c.target.empty() || c.scene.empty() || (!limit.empty() && !Engine::ParseReal(limit))) {
                error = Engine::Format("line {0}: {1} needs {2} (and a time limit)", number, c.verb,
                                       c.verb == "drop"          ? "what to drag and where"
                                       : c.verb == "click-until" ? "what to press and what it shows"
                                                                 : "what to swipe and the text to reach");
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
        } else if (c.verb == "click-when") {
            std::printf("click %s\n", c.target.c_str());
            if (!player.RunUntil([&] { return Ready(input, c.target); }, limit)) return fail(c, c.target + " did not become pressable");
            if (!input.Click(c.target)) return fail(c, "nothing to click at " + c.target);
            player.RunFrame();
        } else if (c.verb == "drop") {
            std::printf("drop %s on %s\n", c.target.c_str(), c.scene.c_str());
            // Dragged again, as a child tries once more, while the place has not taken it.
            const double end = player.runtime().unscaledTime() + limit;
            while (Engine::GameObject::Find(c.scene)) {
                if (player.runtime().unscaledTime() >= end) return fail(c, c.scene + " did not take " + c.target);
                if (input.IsShown(c.target) && input.IsShown(c.scene)) input.Drag(c.target, c.scene);
                player.RunFor(0.5);
            }
        } else if (c.verb == "click-until") {
            std::printf("click %s until %s shows\n", c.target.c_str(), c.scene.c_str());
            // Pressed again, as a child presses once more, while what it opens has not shown.
            const double end = player.runtime().unscaledTime() + limit;
            while (!input.IsShown(c.scene)) {
                if (player.runtime().unscaledTime() >= end) return fail(c, c.target + " did not show " + c.scene);
                if (Ready(input, c.target)) input.Click(c.target);
                player.RunFor(0.5);
            }
        } else if (c.verb == "swipe-until") {
            std::printf("swipe %s until it shows %s\n", c.target.c_str(), c.scene.c_str());
            const double end = player.runtime().unscaledTime() + limit;
            for (;;) {
                auto* object = Engine::GameObject::Find(c.target);
                const Engine::Vector2 at = object ? Engine::Ui::ScreenCenter(*object) : Engine::Vector2{};
                if (object && TextAt(at) == c.scene) break;
                if (player.runtime().unscaledTime() >= end)
                    return fail(c, object ? c.target + " shows \"" + TextAt(at) + "\", not \"" + c.scene + "\""
                                          : "nothing to swipe at " + c.target);
                if (object && input.IsShown(c.target)) input.DragAt(at, {at.x, at.y + 120});
                player.RunFor(0.5);
            }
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
