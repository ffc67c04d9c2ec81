// Handwriting's play scene on a headless player, over the hub's signed-in learner: the hub's
// scenes registered (each counting how often it is built), the game's scene and letter
// templates, the headless media stand-in and a pointer driver. Helpers trace
// as a child would: press a marker where it is on screen, move the finger along the letter's
// strokes a little each frame, lift it; tap the dot.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Submodules/QDL_HW/DragDrop.h"
#include "Submodules/QDL_HW/HandWriting.h"
#include "Submodules/QDL_HW/HandwritingScript.h"
#include "Submodules/QDL_HW/LetterRules.h"
#include "Submodules/QDL_HW/LetterScript.h"
#include "Submodules/QDL_HW/LetterShapes.h"
#include "Submodules/QDL_HW/scenes/HWScenes.h"
#include "_PROJECT/tests/SceneOpenings.h"
#include "_PROJECT/tests/TestSupport.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/media/HeadlessMedia.h"
#include "engine/media/MediaBackend.h"
#include "engine/store/Files.h"
#include "engine/ui/InputDriver.h"
#include "engine/ui/Raycast.h"
#include "engine/ui/Trail.h"

namespace HandWritingTests {

namespace fs = std::filesystem;
using Quendle::HandWriting::HandwritingScript;
using Quendle::HandWriting::LetterScript;
using Quendle::HandWriting::LetterShape;

inline std::string ActiveScene() {
    auto* scene = Engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

class PlayTest : public QuendleTest::LearnerTest {
protected:
    PlayTest()
        : LearnerTest({.tempPrefix = "qdl-hw", .backEnd = "http://127.0.0.1:8999", .token = "tok", .frameSeconds = Engine::PlayerConfig{}.frameSeconds, .resetGame = {}}),
          media_(Engine::Media::UseHeadless()),
          input_(Player()) {
        Engine::Log::SetStderrEnabled(false);
        ForgetHubServices();
        AnswerAll("/");
        openings_.RegisterHubScenes();
        Quendle::HandWriting::RegisterScenes();
        auto text = Engine::Store::Files::Read(fs::path(QuendleTest::ContentRoot()) / Quendle::HandWriting::kStrokesKey);
        if (text) shapes_ = Quendle::HandWriting::ReadShapes(*text);
    }

    // A content folder of the test's own: the sample content with this letters document.
    void UseLetters(const std::string& document) {
        fs::path root = Temp() / "content";
        fs::create_directories(root);
        for (const auto& entry : fs::directory_iterator(QuendleTest::ContentRoot()))
            if (entry.path().filename() != "Letters" && !fs::exists(root / entry.path().filename()))
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        ASSERT_TRUE(Engine::Store::Files::WriteAtomic(root / "Letters", document));
        Engine::Assets::Store::Instance().SetContentRoot(root);
    }

    // Opens the play scene for the signed-in learner and runs until copy 1 is ready to trace.
    HandwritingScript& OpenLevel(int stage, int level) {
        SignIn(stage, stage, level);
        Player().LoadScene(Quendle::HandWriting::kMainScenePath);
        EXPECT_TRUE(WaitForCopy()) << "the first letter was not shown";
        return Ctl();
    }
    // Runs until the active copy exists and has had its first frame.
    bool WaitForCopy(double limit = 5) {
        return Player().RunUntil([] {
            auto* copy = Quendle::HandWriting::DragDrop::ActiveCopy();
            return copy && copy->HasStarted();
        }, limit);
    }

    static HandwritingScript* Controller() { return HandwritingScript::Find(); }
    static HandwritingScript& Ctl() {
        auto* c = Controller();
        if (!c) throw std::runtime_error("no play scene");
        return *c;
    }
    static LetterScript* Copy(int number) {
        auto* o = Engine::GameObject::Find(Ctl().CopyName(number));
        return o ? o->GetComponent<LetterScript>() : nullptr;
    }
    static LetterScript& Active() {
        auto* copy = Quendle::HandWriting::DragDrop::ActiveCopy();
        if (!copy) throw std::runtime_error("no active copy");
        return *copy;
    }
    const LetterShape& Shape(const std::string& letter) const { return shapes_.at(letter); }

    // Where a point of the letter is on screen, on a copy.
    static Engine::Vector2 OnScreen(const LetterScript& copy, Engine::Vector2 local) {
        return static_cast<Engine::Vector2>(copy.transform().TransformPoint(local));
    }
    static Engine::Vector2 MarkerOnScreen(const Engine::Ref<Engine::GameObject>& marker) {
        return static_cast<Engine::Vector2>(marker->transform().position());
    }

    // Presses at `from` and moves the finger through the points, no more than `stepPixels` a
    // frame; lifts it at the last point unless told to keep it down.
    void Drag(Engine::Vector2 from, const std::vector<Engine::Vector2>& through, bool lift = true, float stepPixels = 12) {
        input_.Down(from);
        Player().RunFrame();
        Engine::Vector2 at = from;
        for (Engine::Vector2 to : through) {
            int pieces = std::max(1, static_cast<int>(std::ceil(Engine::Vector2::Distance(at, to) / stepPixels)));
            for (int i = 1; i <= pieces; ++i) {
                input_.Move(Engine::Vector2::Lerp(at, to, static_cast<float>(i) / static_cast<float>(pieces)));
                Player().RunFrame();
            }
            at = to;
        }
        if (lift) Lift(at);
    }
    void Lift(Engine::Vector2 at) {
        input_.Up(at);
        Player().RunFrame();
    }
    void Tap(Engine::Vector2 at) {
        input_.ClickAt(at);
        Player().RunFrame();
    }

    // The strokes of a copy as a child draws them: each drag from the marker where it rests
    // along the steps that marker traces before it stops (a two-stroke letter's marker stops
    // after its first stroke's length), the dot a tap.
    void TraceCopy(LetterScript& copy, const std::string& letter) {
        const LetterShape& shape = Shape(letter);
        const int chunk = Quendle::HandWriting::HasSecondStroke(letter) ? Quendle::HandWriting::FirstStrokeLength(letter)
                                                                       : static_cast<int>(shape.steps.size());
        for (int stroke = 0; stroke < static_cast<int>(shape.strokes.size()); ++stroke) {
            const Engine::Ref<Engine::GameObject>& marker = stroke == 0 ? copy.marker1 : copy.marker2;
            std::vector<const LetterShape::Step*> steps;
            for (const auto& step : shape.steps)
                if (step.stroke == stroke) steps.push_back(&step);
            if (shape.strokes[static_cast<std::size_t>(stroke)].size() == 1) {
                Tap(MarkerOnScreen(marker));
                continue;
            }
            for (std::size_t done = 0; done < steps.size();) {
                std::vector<Engine::Vector2> path;
                std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(chunk), steps.size() - done);
                for (std::size_t s = done; s < done + take; ++s)
                    for (auto p : steps[s]->path) path.push_back(OnScreen(copy, p));
                Drag(MarkerOnScreen(marker), path);
                done += take;
            }
        }
    }
    // Traces the active copy of the current letter; true when it finished.
    // (The copies go once the third is traced, so success is read from the controller.)
    bool TraceActiveCopy() {
        LetterScript& copy = Active();
        const int sublevel = Ctl().sublevel, number = Ctl().currentLetterNumber;
        TraceCopy(copy, Ctl().currentLetter);
        auto* ctl = Controller();
        return !ctl || ctl->sublevel != sublevel || ctl->currentLetterNumber != number;
    }
    // Traces every copy of every letter until the scene is left; the letters traced.
    std::vector<std::string> TraceToTheEnd(double limit = 600) {
        std::vector<std::string> traced;
        const double end = Player().runtime().unscaledTime() + limit;
        while (Controller() && Player().runtime().unscaledTime() < end) {
            if (!WaitForCopy(5)) break;
            const std::string letter = Ctl().currentLetter;
            const int number = Ctl().currentLetterNumber;
            if (!TraceActiveCopy()) {
                ADD_FAILURE() << "copy " << number << " of " << letter << " was not finished";
                break;
            }
            if (number == 3) traced.push_back(letter);
            Player().RunFrames(2);
        }
        return traced;
    }

    std::vector<std::string> ClipsPlayed() const {
        std::vector<std::string> clips;
        for (const auto& p : media_.audioPlays()) clips.push_back(p.clip);
        return clips;
    }

    QuendleTest::SceneOpenings openings_;  // the hub's scenes built, by name
    Engine::Media::HeadlessMedia& media_;
    Engine::Ui::InputDriver input_;
    std::map<std::string, LetterShape> shapes_;
};

inline Engine::Ui::Trail* TrailOf(Engine::GameObject* marker) { return marker ? marker->GetComponent<Engine::Ui::Trail>() : nullptr; }

}  // namespace HandWritingTests
