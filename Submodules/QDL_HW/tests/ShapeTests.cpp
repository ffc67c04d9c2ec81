// The letter shapes the tracing is built from: what the stroke document must hold for a letter
// to be traceable, what refuses it, and the sample content's letters and sounds.
#include <gtest/gtest.h>

#include <set>

#include "Submodules/QDL_HW/LetterRules.h"
#include "Submodules/QDL_HW/LetterShapes.h"
#include "Submodules/QDL_HW/Letters.h"
#include "_PROJECT/tests/TestFiles.h"
#include "engine/core/Log.h"
#include "engine/store/Files.h"

using namespace Quendle::HandWriting;

namespace {

// A file that can't be read is reported under its key as a non-fatal failure and gives empty text,
// so the calling test goes on and its own checks then run against an empty document.
std::string Content(const std::string& key) {
    auto text = Engine::Store::Files::Read(QuendleTest::SourceRoot() / "content" / key);
    EXPECT_TRUE(text) << key;
    return text ? *text : std::string();
}

// The steps are indexes into the points, counted from 0, each naming the point where a step ends:
// {2, 3} over four points gives one step ending at points[2] and another ending at points[3].
JsonStroke Stroke(std::vector<std::vector<float>> points, std::vector<int> steps) { return {std::move(points), std::move(steps)}; }

TEST(LetterShapes, AShapeBecomesStepsThatEndAtItsCheckpoints) {
    // T: a stem of two steps for the first marker, the bar for the second.
    JsonLetterShape t{"T", {Stroke({{0, 300}, {0, 100}, {0, -100}, {100, -170}}, {2, 3}), Stroke({{-110, 110}, {110, 110}}, {1})}, {}};
    // The stem's first step takes points 0 to 2, so its path has three points. Its second step
    // starts again at (0, -100), the checkpoint just reached, so that point belongs to both paths.
    auto shape = CheckShape(t);
    ASSERT_TRUE(shape) << shape.Error();
    // Two steps from the stem and one from the bar. This is an ASSERT because the lines below
    // index into the steps.
    ASSERT_EQ(shape->steps.size(), 3u);
    EXPECT_EQ(shape->steps[0].path.size(), 3u) << "a step's path runs from where the last one ended";
    EXPECT_EQ(shape->steps[0].checkpoint, Engine::Vector2(0, -100));
    EXPECT_EQ(shape->steps[1].path.front(), Engine::Vector2(0, -100));
    // Strokes are counted from 0 here, while the refusal messages below count them from 1.
    EXPECT_EQ(shape->steps[2].stroke, 1);
    EXPECT_EQ(shape->marker1, Engine::Vector2(0, 300));
    EXPECT_TRUE(shape->hasMarker2);
    EXPECT_EQ(shape->marker2, Engine::Vector2(-110, 110));

    // I: the stem, then the dot as the last step, where the second marker rests.
    JsonLetterShape i{"I", {Stroke({{0, 110}, {0, -170}}, {1})}, {0, 250}};
    auto dotted = CheckShape(i);
    ASSERT_TRUE(dotted) << dotted.Error();
    // The single stroke gives one step and the dot adds the other, although the dot is no entry in
    // the stroke list.
    ASSERT_EQ(dotted->steps.size(), 2u);
    EXPECT_EQ(dotted->steps[1].checkpoint, Engine::Vector2(0, 250));
    EXPECT_EQ(dotted->marker2, Engine::Vector2(0, 250));
}

TEST(LetterShapes, ABadShapeIsRefusedWithItsReason) {
    // This stroke is well formed, so the cases that use it can be refused only for a rule about
    // the letter itself.
    const auto line = Stroke({{0, 320}, {0, -170}}, {1});
    // Two cases differ by little from valid input. Steps {1} over three points stop short of index
    // 2, the last point, while {2, 2} reach it without advancing. The T has three steps in total,
    // like the accepted T above, but split 1 and 2 instead of 2 and 1, so only a check of the
    // first stroke alone can refuse it.
    struct Case {
        JsonLetterShape shape;
        std::string reason;
    } cases[] = {
        {{"L", {}, {}}, "it has no strokes"},
        {{"L", {Stroke({{0, 320}}, {0})}, {}}, "stroke 1 has fewer than two points"},
        {{"L", {Stroke({{0, 320}, {0}}, {1})}, {}}, "stroke 1: a point is not a pair of numbers"},
        {{"L", {Stroke({{0, 320}, {0, 100}, {0, -170}}, {1})}, {}}, "stroke 1: its last step must end at its last point"},
        {{"C", {Stroke({{0, 320}, {0, 100}, {0, -170}}, {2, 2})}, {}}, "stroke 1: its steps must end at later and later points"},
        {{"O", {line}, {}}, "it has 1 steps where O needs 2"},
        {{"X", {line}, {}}, "it has 1 strokes where X needs 2"},
        {{"T", {Stroke({{0, 320}, {0, -170}}, {1}), Stroke({{-110, 110}, {0, 110}, {110, 110}}, {1, 2})}, {}},
         "its first stroke has 1 steps where T needs 2"},
        {{"I", {line}, {}}, "its dot is missing"},
        {{"L", {line}, {0, 250}}, "only I and J have a dot"},
        {{"l", {line}, {}}, "\"l\" is not one capital letter"},
    };
    for (const auto& c : cases) {
        auto shape = CheckShape(c.shape);
        // The error is read only once the refusal is certain. A shape accepted by mistake ends the
        // test here, leaving the later cases unchecked.
        ASSERT_FALSE(shape) << c.reason;
        EXPECT_EQ(shape.Error(), c.reason);
    }
}

TEST(LetterShapes, ReadingTheDocumentKeepsTheGoodLettersAndNamesEachRefusedOne) {
    // The capture has to exist before the document is read: the returned map holds only the kept
    // letters, and the reasons for the others go to the log.
    Engine::LogCapture log;
    auto shapes = ReadShapes(R"({"letters": [
        {"letter": "L", "strokes": [{"points": [[0, 320], [0, -170]], "steps": [1]}]},
        {"letter": "V", "strokes": [{"points": [[-150, 110]], "steps": [0]}]},
        {"letter": "O", "strokes": []},
        {"letter": "L", "strokes": [{"points": [[0, 320], [0, -170]], "steps": [1]}]}]})");
    // Of four entries one survives: V and O are refused, and so is one L. Both L entries are
    // identical, so this shows that one L stays but not which.
    EXPECT_EQ(shapes.size(), 1u);
    EXPECT_TRUE(shapes.count("L"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Letter V refused: stroke 1 has fewer than two points"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Letter O refused: it has no strokes"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Letter L refused: it is described twice"));

    // Without clearing, messages from the first document would still be there when the next log
    // check runs.
    log.Clear();
    EXPECT_TRUE(ReadShapes("{not json").empty());
    EXPECT_TRUE(log.ContainsSubstring("The letter strokes could not be read"));
}

// The last two rows pin the fallback for input that is not one capital letter: 3 steps and a first
// stroke of 0, not a failure. A first stroke of 0 is no real length, as L gives 0 although it is
// drawn with one step.
TEST(LetterRules, StepsStrokesAndSoundsPerLetter) {
    struct Case {
        std::string letter;
        int steps, firstStroke;
        std::string sound;
    } cases[] = {
        {"L", 1, 0, "l1"}, {"M", 5, 0, "m1"}, {"H", 3, 0, "h1"}, {"K", 3, 1, "c1"}, {"C", 2, 0, "c1"},
        {"A", 3, 0, "a_short"}, {"Q", 4, 0, "qu1"}, {"J", 3, 2, "j1"}, {"h", 3, 0, ""}, {"AB", 3, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MaxSteps(c.letter), c.steps) << c.letter;
        EXPECT_EQ(FirstStrokeLength(c.letter), c.firstStroke) << c.letter;
        EXPECT_EQ(LetterSoundKey(c.letter), c.sound) << c.letter;
    }
}

TEST(SampleContent, EveryLetterOfStageOneIsTraceableAndHasItsSound) {
    Engine::LogCapture log;
    auto shapes = ReadShapes(Content(kStrokesKey));
    // A document that can't be parsed at all may log no refusal. It leaves the shapes empty, which
    // the check of each played letter below then catches.
    EXPECT_FALSE(log.ContainsSubstring("refused")) << log.Dump();
    auto letters = Engine::Json::FromJson<Letters>(Content("Letters"));
    ASSERT_TRUE(letters) << letters.Error();
    ASSERT_EQ(letters->levels.size(), 11u) << "one entry per stage-1 level";
    std::set<std::string> played;
    for (const auto& level : letters->levels) {
        EXPECT_GE(level.letters.size(), 6u) << "level " << level.level;
        // Only the first six letters of a level are collected. The length check above doesn't stop
        // the test, so the minimum keeps the index in range for a shorter level. The set merges
        // letters that several levels share.
        for (std::size_t i = 0; i < std::min<std::size_t>(6, level.letters.size()); ++i) played.insert(level.letters[i]);
    }
    for (const auto& letter : played) {
        EXPECT_TRUE(shapes.count(letter)) << letter << " has no shape";
        // The sound key is used directly as a path below the content folder, and a directory by
        // that name would not pass.
        EXPECT_TRUE(std::filesystem::is_regular_file(QuendleTest::SourceRoot() / "content" / LetterSoundKey(letter))) << letter;
    }
    // Guards the loop above, which would pass without checking anything if no letters had been
    // collected.
    for (const char* letter : {"S", "A", "T", "P", "I", "N"}) EXPECT_TRUE(played.count(letter)) << letter;
}

}  // namespace
