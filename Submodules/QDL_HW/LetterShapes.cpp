/*
 * Turns the JSON description of the letter strokes into checked LetterShape values. ReadShapes
 * parses the text and hands each entry to CheckShape, which cuts the strokes into steps, has
 * Waypoints space points along each step and compares the counts with LetterRules. An entry that
 * breaks a rule is logged and left out while the others are kept, so a caller must expect letters
 * to be absent from the map.
 */
#include "Submodules/QDL_HW/LetterShapes.h"

#include <cmath>

#include "Submodules/QDL_HW/LetterRules.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace Quendle::HandWriting {

using Engine::Fail;
using Engine::Format;
using Engine::Vector2;

namespace {

Engine::Result<Vector2> Point(const std::vector<float>& xy) {
    // A NaN or infinite coordinate would spoil the path lengths and waypoints computed from it.
    if (xy.size() != 2 || !std::isfinite(xy[0]) || !std::isfinite(xy[1])) return Fail("a point is not a pair of numbers");
    return Vector2(xy[0], xy[1]);
}

}  // namespace

// Places points at equal distances along the path, measured from its start. With spacing S, a
// straight path of 3S gets points at S and 2S, as 3S is not below the limit of 2.5S; a path of
// 1.5S or less gets none.
std::vector<Vector2> Waypoints(const std::vector<Vector2>& path) {
    std::vector<Vector2> out;
    float length = 0;
    for (std::size_t i = 1; i < path.size(); ++i) length += Vector2::Distance(path[i - 1], path[i]);
    // The last waypoint stays a reach short of the end, where the checkpoint takes over.
    float next = kWaypointSpacing, walked = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const float piece = Vector2::Distance(path[i - 1], path[i]);
        // next and walked run on across corners, so the spacing does not restart at each piece.
        // With pieces of 0.5S and 2S, the waypoint at S falls in the second at t = 0.5 / 2 = 0.25.
        // Requiring piece > 0 avoids dividing by zero on repeated points.
        while (piece > 0 && next <= walked + piece && next < length - kWaypointSpacing / 2) {
            const float t = (next - walked) / piece;
            out.push_back(path[i - 1] + (path[i] - path[i - 1]) * t);
            next += kWaypointSpacing;
        }
        walked += piece;
    }
    return out;
}

Engine::Result<LetterShape> CheckShape(const JsonLetterShape& json) {
    LetterShape shape;
    shape.letter = json.letter;
    const std::string& L = json.letter;
    if (L.size() != 1 || L[0] < 'A' || L[0] > 'Z') return Fail("\"" + L + "\" is not one capital letter");
    if (json.strokes.empty()) return Fail("it has no strokes");
    std::vector<int> stepsPerStroke;
    for (std::size_t s = 0; s < json.strokes.size(); ++s) {
        const auto& stroke = json.strokes[s];
        const std::string which = Format("stroke {0}", s + 1);
        if (stroke.points.size() < 2) return Fail(which + " has fewer than two points");
        std::vector<Vector2> path;
        for (const auto& xy : stroke.points) {
            auto p = Point(xy);
            if (!p) return Fail(which + ": " + p.Error());
            path.push_back(*p);
        }
        const int last = static_cast<int>(path.size()) - 1;
        // Otherwise the tail of the stroke would belong to no step.
        if (stroke.steps.empty() || stroke.steps.back() != last)
            return Fail(which + ": its last step must end at its last point");
        int from = 0;
        for (int end : stroke.steps) {
            // Step ends are point indices that must grow, so each part has at least two points.
            // Five points with steps 2 and 4 give the parts 0 to 2 and 2 to 4, which share point
            // 2.
            if (end <= from || end > last) return Fail(which + ": its steps must end at later and later points");
            std::vector<Vector2> part(path.begin() + from, path.begin() + end + 1);
            auto waypoints = Waypoints(part);
            shape.steps.push_back({std::move(part), path[static_cast<std::size_t>(end)], std::move(waypoints), static_cast<int>(s)});
            from = end;
        }
        stepsPerStroke.push_back(static_cast<int>(stroke.steps.size()));
        shape.strokes.push_back(std::move(path));
    }
    shape.marker1 = shape.strokes.front().front();

    const bool tap = SecondStrokeIsTap(L);
    // Fails both ways: a tap letter without a dot, and any other letter with one.
    if (tap != !json.dot.empty()) return Fail(tap ? "its dot is missing" : "only I and J have a dot");
    if (tap) {
        auto dot = Point(json.dot);
        if (!dot) return Fail("the dot: " + dot.Error());
        // The dot becomes a step and a stroke of its own, with a single point and no waypoints to
        // pass. The stroke and step counts below include it.
        shape.steps.push_back({{*dot}, *dot, {}, static_cast<int>(json.strokes.size())});
        shape.strokes.push_back({*dot});
        stepsPerStroke.push_back(1);
    }
    const int strokesWanted = HasSecondStroke(L) ? 2 : 1;
    if (static_cast<int>(stepsPerStroke.size()) != strokesWanted)
        return Fail(Format("it has {0} strokes where {1} needs {2}", stepsPerStroke.size(), L, strokesWanted));
    // DragDrop::OnEndDrag uses FirstStrokeLength to decide when the second marker comes out, so
    // the drawn stroke has to agree with it.
    if (HasSecondStroke(L) && stepsPerStroke.front() != FirstStrokeLength(L))
        return Fail(Format("its first stroke has {0} steps where {1} needs {2}", stepsPerStroke.front(), L, FirstStrokeLength(L)));
    // LetterScript::NextStep finishes the letter at MaxSteps; another count would end it early or
    // call for steps that do not exist.
    if (static_cast<int>(shape.steps.size()) != MaxSteps(L))
        return Fail(Format("it has {0} steps where {1} needs {2}", shape.steps.size(), L, MaxSteps(L)));
    if (strokesWanted == 2) {
        shape.hasMarker2 = true;
        shape.marker2 = shape.strokes[1].front();
    }
    return shape;
}

std::map<std::string, LetterShape> ReadShapes(std::string_view text) {
    std::map<std::string, LetterShape> shapes;
    auto document = Engine::Json::FromJson<JsonLetterShapes>(text);
    if (!document) {
        Engine::Log::Error("The letter strokes could not be read: " + document.Error());
        return shapes;
    }
    for (const auto& json : document->letters) {
        auto shape = CheckShape(json);
        if (!shape) {
            Engine::Log::Error("Letter " + json.letter + " refused: " + shape.Error());
            continue;
        }
        // The first accepted description wins. A refused one is never stored, so it does not block
        // a later good entry for the same letter.
        if (shapes.count(json.letter)) {
            Engine::Log::Error("Letter " + json.letter + " refused: it is described twice");
            continue;
        }
        shapes.emplace(json.letter, std::move(*shape));
    }
    return shapes;
}

}  // namespace Quendle::HandWriting
