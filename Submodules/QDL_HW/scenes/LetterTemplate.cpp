/*
 * Turns each checked letter shape into a template whose parts are built in code. Registration
 * reads the stroke document once and gives each passing shape to a callback, which creates the
 * parts under the root and stores references to them in the root's LetterScript. Parts are added
 * from back to front, and everything but the outline starts with its graphics hidden, so a new
 * copy shows only its outline until the other parts are revealed.
 */
#include "Submodules/QDL_HW/DragDrop.h"
#include "Submodules/QDL_HW/LetterScript.h"
#include "Submodules/QDL_HW/scenes/HWScenes.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Build.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/Trail.h"

namespace Quendle::HandWriting {

using namespace Engine;

namespace {
// The look, in the letter's own units (a copy is shown at 0.45 of them).
constexpr float kStrokeWidth = 70;
constexpr float kCheckpointDot = 56;
constexpr float kCheckpointBox = 56;
constexpr float kMarkerSize = 120;
// With the 56-unit checkpoint box, a marker moving straight at a side touches it when the centres
// are 28 + 24 = 52 units apart.
constexpr float kMarkerRadius = 24;
constexpr float kTrailWidth = 34;
constexpr Color kOutline{0.80f, 0.85f, 0.92f, 1};
constexpr Color kStep{1.0f, 0.84f, 0.40f, 1};
constexpr Color kCheckpoint{0.34f, 0.78f, 0.45f, 1};
constexpr Color kComplete{0.18f, 0.38f, 0.78f, 1};
constexpr Color kMarkerRim{1, 1, 1, 1};
constexpr Color kMarker{0.96f, 0.45f, 0.20f, 1};
constexpr Color kTrail{0.176f, 0.212f, 0.361f, 1};

// A path of a single point stands for a dot; checkpoints and markers are drawn that way.
Ui::Polyline& Line(GameObject& object, std::vector<std::vector<Vector2>> paths, float width, Color color) {
    auto& line = object.AddComponent<Ui::Polyline>();
    line.paths = std::move(paths);
    line.width = width;
    line.color = color;
    return line;
}

// Takes the whole letter's rect, so at the default position stroke points in letter units can be
// used unchanged.
GameObject& Part(GameObject& root, const std::string& name, Vector2 at = {}) {
    return Ui::AddRect(root, name, {.position = at, .size = {kLetterWidth, kLetterHeight}});
}

GameObject& Marker(GameObject& root, const std::string& name, Vector2 at) {
    auto& marker = Ui::AddRect(root, name, {.position = at, .size = {kMarkerSize, kMarkerSize}});
    auto& trail = marker.AddComponent<Ui::Trail>();
    trail.width = kTrailWidth;
    trail.color = kTrail;
    Line(marker, {{{0, 0}}}, kMarkerSize, kMarkerRim);
    // The inner disc, 120 * 0.8 = 96 units wide, is the part set to receive presses.
    Line(marker, {{{0, 0}}}, kMarkerSize * 0.8f, kMarker).raycastTarget = true;
    // Kinematic, so the marker goes where it is put and gravity or collisions do not push it.
    marker.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    marker.AddComponent<CircleCollider2D>().radius = kMarkerRadius;
    marker.AddComponent<DragDrop>();
    SetGraphicsShown(&marker, false);
    return marker;
}
}  // namespace

void BuildLetter(GameObject& root, const LetterShape& shape) {
    root.transform().sizeDelta = {kLetterWidth, kLetterHeight};
    auto& script = root.AddComponent<LetterScript>();
    script.outlineLetter = &Part(root, "OutlineLetter");
    Line(*script.outlineLetter, shape.strokes, kStrokeWidth, kOutline);

    // Pointers to the script's separately named fields, so the loops below can fill them by index.
    Ref<GameObject>* steps[] = {&script.step1, &script.step2, &script.step3, &script.step4, &script.step5};
    Ref<GameObject>* checkpoints[] = {&script.step1Checkpoint, &script.step2Checkpoint, &script.step3Checkpoint,
                                      &script.step4Checkpoint, &script.step5Checkpoint};
    // The script has five slots, and the cap keeps the index inside both arrays. A letter of three
    // steps fills the first three and leaves the rest unset.
    const std::size_t count = std::min<std::size_t>(shape.steps.size(), 5);
    for (std::size_t i = 0; i < count; ++i) script.stepWaypoints.push_back(shape.steps[i].waypoints);
    for (std::size_t i = 0; i < count; ++i) {
        auto& step = Part(root, Format("Step{0}", i + 1));
        Line(step, {shape.steps[i].path}, kStrokeWidth, kStep);
        SetGraphicsShown(&step, false);
        *steps[i] = &step;
    }
    // The checkpoints above every step, so the next target is never hidden by a stroke.
    for (std::size_t i = 0; i < count; ++i) {
        auto& checkpoint = Ui::AddRect(root, Format("Step{0}Checkpoint", i + 1),
                                       {.position = shape.steps[i].checkpoint, .size = {kCheckpointBox, kCheckpointBox}});
        Line(checkpoint, {{{0, 0}}}, kCheckpointDot, kCheckpoint);
        auto& box = checkpoint.AddComponent<BoxCollider2D>();
        box.size = {kCheckpointBox, kCheckpointBox};
        box.isTrigger = true;
        // Starts disabled, so a marker crossing a checkpoint triggers nothing until that box is
        // enabled.
        box.SetEnabled(false);
        SetGraphicsShown(&checkpoint, false);
        *checkpoints[i] = &checkpoint;
    }
    script.completeLetter = &Part(root, "CompleteLetter");
    Line(*script.completeLetter, shape.strokes, kStrokeWidth, kComplete);
    SetGraphicsShown(script.completeLetter.Get(), false);

    script.marker1 = &Marker(root, "Marker1", shape.marker1);
    // For a letter with one stroke and no dot marker2 stays unset, so its users must allow for
    // null.
    if (shape.hasMarker2) script.marker2 = &Marker(root, "Marker2", shape.marker2);
}

int RegisterLetterTemplates() {
    auto document = Assets::Store::Instance().LoadTextNow(kStrokesKey);
    if (!document) {
        Log::Error(std::string("No letter strokes found for key ") + kStrokesKey);
        return 0;
    }
    int registered = 0;
    for (auto& [letter, shape] : ReadShapes(document->text)) {
        // The map is a temporary that ends with this loop, while the callback can run later; the
        // shared copy keeps the shape alive for every letter built from it.
        auto kept = std::make_shared<const LetterShape>(shape);
        Runtime::Current().RegisterTemplate("Letter" + letter, "Letter" + letter,
                                            [kept](GameObject& root) { BuildLetter(root, *kept); });
        ++registered;
    }
    return registered;
}

}  // namespace Quendle::HandWriting
