/*
 * Turns a text script into a list of commands and plays them on a headless player through
 * simulated input. ParseScript checks the whole text before anything is played, so RunScript can
 * rely on the operands being there. Both stop at the first problem and report it with its script
 * line. Input is followed by frames, since the program can react only while frames run, and time
 * limits count the player's own clock, not real time.
 */
#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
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
// Takes what is left after the operands already read. If the stream is at its end, getline reads
// nothing and the result is empty, which the parser treats as an operand left out.
std::string Rest(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    return Engine::Trim(rest);
}

std::string ActiveSceneName() {
    // No active scene gives an empty name. The parser refuses empty scene names, so a wait never
    // takes this state for the scene it wants.
    auto* scene = Engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

// The objects of the loaded scenes whose names begin with the prefix and that a press at their
// centre reaches (nothing else lies over them there), in tree order.
std::vector<Engine::GameObject*> PressableWithPrefix(const Engine::Ui::InputDriver& input, const std::string& prefix) {
    std::vector<Engine::GameObject*> found;
    Engine::Runtime::Current().ForEachLoadedObject([&](Engine::GameObject& o) {
        if (!o.IsMarkedForDestroy() && o.name().rfind(prefix, 0) == 0) {
            // A match at position 0 means that the name begins with the prefix. The front hit is
            // compared by prefix and not by object, so a hit on a part or neighbour sharing the
            // prefix also counts.
            auto hits = input.RaycastNames(Engine::Ui::ScreenCenter(o));
            if (!hits.empty() && hits.front().rfind(prefix, 0) == 0) found.push_back(&o);
        }
        return true;
    }, false);
    return found;
}

// The text a label shows at the point: of the labels whose rects hold it, the one drawn last.
std::string TextAt(Engine::Vector2 point) {
    // Each match overwrites the one before, so the last label visited wins. Labels with empty text
    // are passed over, and a point with no text gives an empty string.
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
    // An object without a Button is ready as soon as it is shown; only a real button must be
    // interactable too.
    if (!input.IsShown(name)) return false;
    auto* object = Engine::GameObject::Find(name);
    auto* button = object ? object->GetComponent<Engine::Ui::Button>() : nullptr;
    return !button || button->IsInteractable();
}

// Presses at the object's centre, keeps the pointer down for the time, lets go.
void Hold(Engine::HeadlessPlayer& player, Engine::Ui::InputDriver& input, const Engine::GameObject& object, double seconds) {
    // The centre is read once, so the release lands where the press did even if the object moves.
    // The object is not touched after this line, so it may be destroyed while frames run.
    Engine::Vector2 at = Engine::Ui::ScreenCenter(object);
    input.Down(at);
    player.RunFor(seconds);
    input.Up(at);
    player.RunFrame();
}
// Runs the attempt, then half a second, over again until `done` holds (checked before each
// attempt), as a child tries once more; false when the limit (seconds of virtual time) passes
// first.
bool KeepTrying(Engine::HeadlessPlayer& player, double limit, const std::function<bool()>& done,
                const std::function<void()>& attempt) {
    // The condition is tested before the deadline, so an attempt that succeeds while time runs out
    // still counts. With a limit of 0 the condition is tested once and nothing is attempted.
    const double end = player.runtime().unscaledTime() + limit;
    while (!done()) {
        if (player.runtime().unscaledTime() >= end) return false;
        attempt();
        player.RunFor(0.5);
    }
    return true;
}

// Points "x,y x,y ..." (numbers in the traced object's own units); none when one cannot be read.
std::optional<std::vector<Engine::Vector2>> ParsePoints(const std::string& text) {
    std::vector<Engine::Vector2> points;
    std::istringstream in(text);
    std::string point;
    // Points are split at whitespace, so "10,20 30,40" gives two points, while "10, 20" is refused
    // because its second piece has no comma.
    while (in >> point) {
        auto comma = point.find(',');
        if (comma == std::string::npos) return std::nullopt;
        auto x = Engine::ParseReal(point.substr(0, comma));
        auto y = Engine::ParseReal(point.substr(comma + 1));
        if (!x || !y) return std::nullopt;
        points.push_back({static_cast<float>(*x), static_cast<float>(*y)});
    }
    // An empty list is refused here because Trace takes the first point without checking.
    if (points.empty()) return std::nullopt;
    return points;
}

// A finger put down on the object at the first point and drawn through the others, no faster
// than a child's hand (a few pixels a frame), then lifted; one point is a tap.
void Trace(Engine::HeadlessPlayer& player, Engine::Ui::InputDriver& input, const Engine::GameObject& object,
           const std::vector<Engine::Vector2>& points) {
    constexpr float kPixelsPerFrame = 12;
    // Where the path lies is read once, before the finger goes down: the object may move or go
    // while it is traced (a finished letter is put away).
    std::vector<Engine::Vector2> path;
    // The transformed points are used directly as pointer positions, so the step limit above is
    // measured in the same units.
    for (auto local : points) path.push_back(static_cast<Engine::Vector2>(object.transform().TransformPoint(Engine::Vector3(local))));
    Engine::Vector2 at = path.front();
    input.Down(at);
    // The press gets a frame of its own before the pointer moves, as does the release at the end.
    player.RunFrame();
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Engine::Vector2 to = path[i];
        // Rounding up keeps a step within the limit: a stretch of 30 gives 30 / 12 = 2.5, so 3
        // pieces of 10. A repeated point has distance 0 but still gets one piece, and so one
        // frame.
        const int pieces = std::max(1, static_cast<int>(std::ceil(Engine::Vector2::Distance(at, to) / kPixelsPerFrame)));
        for (int p = 1; p <= pieces; ++p) {
            input.Move(Engine::Vector2::Lerp(at, to, static_cast<float>(p) / static_cast<float>(pieces)));
            player.RunFrame();
        }
        at = to;
    }
    input.Up(at);
    player.RunFrame();
}
}  // namespace

// Reads one command a line, its verb first, and returns either the full list or none with error
// set. Operands are split at whitespace, so an object name cannot contain a space.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error) {
    std::vector<ScriptCommand> commands;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the script.
        ++number;
        std::string trimmed = Engine::Trim(line);
        // Only a # at the start of a line makes a comment; further on it is part of an operand.
        if (trimmed.empty() || trimmed[0] == '#') continue;
        std::istringstream in(trimmed);
        ScriptCommand c;
        c.line = number;
        in >> c.verb;
        if (c.verb == "type" || c.verb == "expect-text" || c.verb == "wait-text") {
            in >> c.target;
            // The text may hold spaces and may be empty, so expect-text with only a name checks
            // that the object shows nothing.
            c.argument = Rest(in);
            if (c.target.empty()) {
                error = Engine::Format("line {0}: {1} needs an object name", number, c.verb);
                return std::nullopt;
            }
        } else if (c.verb == "expect-shown" || c.verb == "expect-hidden") {
            in >> c.target;
            if (c.target.empty() || !Rest(in).empty()) {
                error = Engine::Format("line {0}: {1} needs one object name", number, c.verb);
                return std::nullopt;
            }
        } else if (c.verb == "trace") {
            in >> c.target;
            auto points = ParsePoints(Rest(in));
            if (c.target.empty() || !points) {
                error = Engine::Format("line {0}: trace needs an object and points x,y in its units", number);
                return std::nullopt;
            }
            c.points = std::move(*points);
        } else if (c.verb == "click" || c.verb == "click-when" || c.verb == "wait-scene" || c.verb == "wait-shown") {
            in >> c.target;
            c.argument = Rest(in);
            if (c.target.empty()) {
                error = Engine::Format("line {0}: {1} needs a name", number, c.verb);
                return std::nullopt;
            }
            // The limit is optional; left out, the argument stays empty and RunScript falls back
            // to 30 seconds.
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
            // The time must be above zero, for hold and hold-each alike.
            if (c.target.empty() || !held || *held <= 0) {
                error = Engine::Format("line {0}: {1} needs a name and a time in seconds", number, c.verb);
                return std::nullopt;
            }
            c.seconds = *held;
            // For example, "hold-each Card 1.5 Menu 120" holds objects beginning with Card for 1.5
            // seconds at a time until scene Menu is active, within 120 seconds.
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
            // These verbs keep their second operand in scene, though it is not a scene: it is the
            // place to drop on, the object that is to show, or the text to reach.
            c.argument = limit;
            // A reel's empty cell shows no letters: swipe-until writes its text as "".
            const bool emptyText = c.verb == "swipe-until" && c.scene == "\"\"";
            // Cleared so that it equals the empty string TextAt gives. The flag then lets this
            // pass the check below, which still refuses a second operand left out.
            if (emptyText) c.scene.clear();
            if (c.target.empty() || (c.scene.empty() && !emptyText) || (!limit.empty() && !Engine::ParseReal(limit))) {
                error = Engine::Format("line {0}: {1} needs {2} (and a time limit)", number, c.verb,
                                       c.verb == "drop"          ? "what to drag and where"
                                       : c.verb == "click-until" ? "what to press and what it shows"
                                                                 : "what to swipe and the text to reach");
                return std::nullopt;
            }
        } else if (c.verb == "quit") {
        } else {
            // One unknown verb refuses the whole script, so a list from here holds only verbs that
            // RunScript has a branch for.
            error = Engine::Format("line {0}: unknown command {1}", number, c.verb);
            return std::nullopt;
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

// Plays the commands in order with one input driver, each finished before the next begins. The
// first failure ends the run, and what was played up to then stays done.
bool RunScript(Engine::HeadlessPlayer& player, const std::vector<ScriptCommand>& commands, std::string& error) {
    Engine::Ui::InputDriver input(player);
    // Returns false so that a branch can set the message and leave in one statement.
    auto fail = [&](const ScriptCommand& c, const std::string& why) {
        error = Engine::Format("line {0}: {1}", c.line, why);
        return false;
    };
    for (const auto& c : commands) {
        // Worked out for all verbs but used only by some. For wait it is the time to run; for type
        // and the text checks the argument is text, and this value is ignored.
        double limit = c.argument.empty() ? 30.0 : Engine::ParseReal(c.argument).value_or(30.0);
        if (c.verb == "type") {
            std::printf("type %s\n", c.target.c_str());
            if (!input.Type(c.target, c.argument)) return fail(c, "no field " + c.target + " to type into");
            // Lets the program handle the input before the next command looks at the result.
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
            // Compares at once without running a frame; wait-text is the form that gives the text
            // time to change.
            std::string shown = input.Text(c.target);
            if (shown != c.argument) return fail(c, c.target + " shows \"" + shown + "\", not \"" + c.argument + "\"");
            std::printf("%s shows \"%s\"\n", c.target.c_str(), shown.c_str());
        } else if (c.verb == "wait-text") {
            // The limit is fixed because the argument is the text itself: waiting for "5" would
            // otherwise give up after 5 seconds.
            if (!player.RunUntil([&] { return input.Text(c.target) == c.argument; }, 30))
                return fail(c, c.target + " shows \"" + input.Text(c.target) + "\", not \"" + c.argument + "\"");
            std::printf("%s shows \"%s\"\n", c.target.c_str(), c.argument.c_str());
        } else if (c.verb == "expect-shown" || c.verb == "expect-hidden") {
            const bool wanted = c.verb == "expect-shown";
            if (input.IsShown(c.target) != wanted) return fail(c, c.target + (wanted ? " is not shown" : " is shown"));
            std::printf("%s is %s\n", c.target.c_str(), wanted ? "shown" : "hidden");
        } else if (c.verb == "trace") {
            std::printf("trace %s\n", c.target.c_str());
            auto* object = Engine::GameObject::Find(c.target);
            // Being active is enough here, whereas hold also asks the input driver whether its
            // object is shown.
            if (!object || !object->activeInHierarchy()) return fail(c, "nothing to trace on at " + c.target);
            Trace(player, input, *object, c.points);
        } else if (c.verb == "click-when") {
            std::printf("click %s\n", c.target.c_str());
            if (!player.RunUntil([&] { return Ready(input, c.target); }, limit)) return fail(c, c.target + " did not become pressable");
            // Click finds its target again by name, so it can still fail after the wait succeeded.
            if (!input.Click(c.target)) return fail(c, "nothing to click at " + c.target);
            player.RunFrame();
        } else if (c.verb == "drop") {
            std::printf("drop %s on %s\n", c.target.c_str(), c.scene.c_str());
            // Dragged again, as a child tries once more, while the place has not taken it.
            if (!KeepTrying(player, limit, [&] { return !Engine::GameObject::Find(c.scene); }, [&] {
                    // The place counts as having taken the object once its name is no longer
                    // found. That is tested before the first drag, so a name not found at the
                    // outset passes at once. While either object is hidden, the attempt only lets
                    // time pass.
                    if (input.IsShown(c.target) && input.IsShown(c.scene)) input.Drag(c.target, c.scene);
                }))
                return fail(c, c.scene + " did not take " + c.target);
        } else if (c.verb == "click-until") {
            std::printf("click %s until %s shows\n", c.target.c_str(), c.scene.c_str());
            // Pressed again, as a child presses once more, while what it opens has not shown.
            if (!KeepTrying(player, limit, [&] { return input.IsShown(c.scene); }, [&] {
                    // If the wanted object already shows, nothing is pressed. A target not yet
                    // ready is left alone until the next attempt, half a second on.
                    if (Ready(input, c.target)) input.Click(c.target);
                }))
                return fail(c, c.target + " did not show " + c.scene);
        } else if (c.verb == "swipe-until") {
            std::printf("swipe %s until it shows %s\n", c.target.c_str(), c.scene.c_str());
            Engine::GameObject* object = nullptr;
            Engine::Vector2 at{};
            auto reached = [&] {
                // Looked up afresh at each test, because frames run in between and the object may
                // move or go. KeepTrying tests just before an attempt and just before giving up,
                // so the swipe and the failure message both use current values.
                object = Engine::GameObject::Find(c.target);
                at = object ? Engine::Ui::ScreenCenter(*object) : Engine::Vector2{};
                return object && TextAt(at) == c.scene;
            };
            if (!KeepTrying(player, limit, reached, [&] {
                    // A swipe starts at the centre and moves along y only. The half second
                    // KeepTrying then runs gives the text time to change before it is read again.
                    if (object && input.IsShown(c.target)) input.DragAt(at, {at.x, at.y + 120});
                }))
                return fail(c, object ? c.target + " shows \"" + TextAt(at) + "\", not \"" + c.scene + "\""
                                      : "nothing to swipe at " + c.target);
        } else if (c.verb == "hold") {
            std::printf("hold %s\n", c.target.c_str());
            auto* object = Engine::GameObject::Find(c.target);
            if (!object || !input.IsShown(c.target)) return fail(c, "nothing to hold at " + c.target);
            Hold(player, input, *object, c.seconds);
        } else if (c.verb == "hold-each") {
            std::printf("hold each %s until %s\n", c.target.c_str(), c.scene.c_str());
            // The bound covers the whole series of holds, hence a longer default than for the
            // other verbs. It is checked between holds, so one already begun runs to its end.
            const double bound = c.argument.empty() ? 600.0 : Engine::ParseReal(c.argument).value_or(600.0);
            const double end = player.runtime().unscaledTime() + bound;
            std::size_t turn = 0;
            while (ActiveSceneName() != c.scene) {
                if (player.runtime().unscaledTime() >= end)
                    return fail(c, "scene " + c.scene + " did not open (now " + ActiveSceneName() + ")");
                // Listed again for each hold, since the last one may have removed, covered or
                // added objects.
                auto shown = PressableWithPrefix(input, c.target);
                if (shown.empty()) {
                    // With nothing to press, a frame must still run: otherwise the clock would
                    // stand still and the loop would never reach its limit.
                    player.RunFrame();
                    continue;
                }
                // The turn goes on counting as the list changes. With three objects, turns 0 to 3
                // pick the first, second, third and first; if only two are left at turn 3, 3 % 2 =
                // 1 picks the second. The list is not empty here, so the remainder is defined.
                Hold(player, input, *shown[turn++ % shown.size()], c.seconds);
            }
        } else if (c.verb == "quit") {
            Engine::Application::Quit();
            // Ends the script as a success; commands after quit are not played.
            return true;
        }
        // Flushed after each command, so the progress of a run sent to a pipe or file appears as
        // it happens.
        std::fflush(stdout);
    }
    return true;
}

}  // namespace Quendle::App
