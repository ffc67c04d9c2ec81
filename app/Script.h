// Scripted input for headless runs: one command per line, run between frames.
//
//   # sign a learner in
//   type UsernameField ann
//   type PasswordField ann-pass-1
//   click LoginButton
//   wait-scene Stage1LevelSelectScene 30
//   expect-text ErrorDialog/Title Oops...
//   wait 1.5
//   quit
//
// "type" replaces a field's text; "click" clicks an object by name or path; "wait-scene"
// runs frames until that scene is active (seconds of virtual time at most, default 30);
// "wait-shown" likewise until an object is shown; "wait" runs frames for a time;
// "expect-text" fails unless a label or field shows that text; "hold NAME SECONDS" presses
// an object and lets go after that time. "hold-each PREFIX SECONDS SCENE [LIMIT]" presses,
// one after another and over again, every shown object whose name begins with PREFIX, each
// for SECONDS, until SCENE opens (LIMIT seconds of virtual time at most, default 600), as a
// child who pops every bubble in turn. "click-when NAME [LIMIT]" waits until the object is
// shown (and, a button, takes presses) and clicks it; "drop FROM TO [LIMIT]" drags one object
// onto another, again while the place is still there (the drop not taken); "click-until NAME
// SHOWN [LIMIT]" presses an object, again while SHOWN is not shown; "swipe-until NAME
// TEXT [LIMIT]" swipes up on the object until the label at its centre shows the text ("" for
// a cell without letters);
// "trace NAME x,y x,y ..." puts a finger down on the object at the first point (in the object's
// own units) and draws it through the others, a few pixels a frame, then lifts it (one point is
// a tap). "wait-text NAME TEXT" runs frames (30 seconds at most) until the object shows the
// text; "expect-shown NAME" and "expect-hidden NAME" fail unless the object is shown, or not.
// Blank lines and "#" comments are ignored.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class HeadlessPlayer;
}

namespace Quendle::App {

struct ScriptCommand {
    std::string verb;
    std::string target;
    std::string argument;
    double seconds = 0;  // hold and hold-each: how long each press lasts
    std::string scene;   // hold-each: the scene that ends it; drop: where to; swipe-until: the text
    std::vector<Engine::Vector2> points;  // trace: the path, in the object's own units
    int line = 0;
};

// Parses a script; a line it cannot read sets error (with its line number) and gives none.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error);

// Runs the commands on the player, printing what it does; false (with error) when a command fails.
bool RunScript(Engine::HeadlessPlayer& player, const std::vector<ScriptCommand>& commands, std::string& error);

}  // namespace Quendle::App
