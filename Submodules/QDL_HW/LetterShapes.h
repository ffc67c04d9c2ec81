// The shapes of the traceable letters, read from the stroke document
// "Assets/Submodules/QDL_HW/LetterStrokes.json" that tools/hw_letters.py writes. In the
// document each letter lists its strokes in writing order; a stroke is the path the finger
// follows (points [x, y] in the letter's own units: a 640 x 742 rect, origin at its centre, y
// up) and the points where its steps end, each step ending at a checkpoint. The first point of
// a stroke is where its marker rests. The I and J dot is a `dot` point, set by a tap.
//
//   {"letters": [{"letter": "T", "strokes": [{"points": [[0, 300], [0, 0], ...], "steps": [4, 9]},
//                                           {"points": [[-110, 120], [110, 120]], "steps": [1]}]}]}
//
// A letter is refused, with an error line, when it has no stroke, a stroke has fewer than two
// points, its steps do not end on its points in order with the last on the last point, or its
// steps and strokes do not add up to what the tracing asks of that letter (LetterRules.h).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/json/Json.h"

namespace Quendle::HandWriting {

struct JsonStroke {
    std::vector<std::vector<float>> points;
    std::vector<int> steps;  // per step, the position in `points` where it ends
};
QUENDLE_JSON_RECORD(JsonStroke, points, steps)

struct JsonLetterShape {
    std::string letter;
    std::vector<JsonStroke> strokes;
    std::vector<float> dot;  // [x, y] for I and J; empty otherwise
};
QUENDLE_JSON_RECORD(JsonLetterShape, letter, strokes, dot)

struct JsonLetterShapes {
    std::vector<JsonLetterShape> letters;
};
QUENDLE_JSON_RECORD(JsonLetterShapes, letters)

// A checked letter, ready to build.
struct LetterShape {
    struct Step {
        std::vector<Engine::Vector2> path;       // the part of its stroke the step traces
        Engine::Vector2 checkpoint;              // where it ends
        std::vector<Engine::Vector2> waypoints;  // along the path, to pass before the checkpoint
        int stroke = 0;                     // 0 the first stroke, 1 the second or the dot
    };
    std::string letter;
    std::vector<std::vector<Engine::Vector2>> strokes;  // whole paths, a dot as a path of one point
    std::vector<Step> steps;                             // in tracing order
    Engine::Vector2 marker1;
    bool hasMarker2 = false;
    Engine::Vector2 marker2;  // the second stroke's start, or the dot
};

inline constexpr const char* kStrokesKey = "Assets/Submodules/QDL_HW/LetterStrokes.json";
inline constexpr float kLetterWidth = 640;
inline constexpr float kLetterHeight = 742;
// A step's path is checked along its length, not only at its end: every kWaypointSpacing
// letter units of it lies a waypoint, passed when a dragged marker's centre comes within
// kWaypointReach of it, in order. The spacing is below the reach, so a finger that keeps to the
// path passes each one; a shortcut (d's ascender left out, o drawn as a line) misses some.
inline constexpr float kWaypointSpacing = 50;
inline constexpr float kWaypointReach = 60;

// The waypoints of a path: from its start, every kWaypointSpacing along it, short of its end
// (the end is the checkpoint itself). A path shorter than the spacing has none.
std::vector<Engine::Vector2> Waypoints(const std::vector<Engine::Vector2>& path);

// Checks one letter; a failure says why.
Engine::Result<LetterShape> CheckShape(const JsonLetterShape& shape);

// Reads the document: the letters that pass, by letter. Each refused letter, and a document
// that cannot be read, writes an error line.
std::map<std::string, LetterShape> ReadShapes(std::string_view text);

}  // namespace Quendle::HandWriting
