// Sounds and Symbols' play scene on a headless player, over the level fixture's signed-in
// learner: the hub's scenes registered (each counting how often it is built), the game's scene
// and templates, the headless media stand-in and a pointer driver.
// Helpers play as a child would: tap or hold a bubble where it is on screen.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Submodules/QDL_SnS/BubbleScript.h"
#include "Submodules/QDL_SnS/MainSceneScript.h"
#include "Submodules/QDL_SnS/SoundsAndSymbols.h"
#include "Submodules/QDL_SnS/scenes/SnSScenes.h"
#include "Submodules/QDL_SnS/tests/LevelFixture.h"
#include "_PROJECT/GameLinks.h"
#include "_PROJECT/tests/SceneOpenings.h"
#include "engine/core/Runtime.h"
#include "engine/media/HeadlessMedia.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputDriver.h"
#include "engine/ui/Raycast.h"

namespace SoundsAndSymbolsTests {

class PlayTest : public LevelTest {
protected:
    PlayTest() : media_(Engine::Media::UseHeadless()), input_(Player()) {
        openings_.RegisterHubScenes();
        Quendle::SoundsAndSymbols::RegisterScenes();
        // Most tests play past the tutorial; those about it take the key away.
        Prefs().SetInt("SnSTutorialPlayed", 1);
    }
    ~PlayTest() override { Quendle::Container::GameLinks::Reset(); }

    using Main = Quendle::SoundsAndSymbols::MainSceneScript;

    static std::string ActiveScene() {
        auto* scene = Engine::SceneManager::GetActiveScene();
        return scene ? scene->name() : std::string();
    }
    static Main* Controller() { return Engine::FindObjectOfType<Main>(); }
    static Main& Ctl() {
        auto* main = Controller();
        if (!main) throw std::runtime_error("no play scene");
        return *main;
    }

    // Opens the play scene for the signed-in learner and runs until the first question is asked.
    Main& OpenLevel(double limit = 30) {
        Player().LoadScene(Quendle::SoundsAndSymbols::MainScenePath());
        EXPECT_TRUE(Player().RunUntil([] { return Controller() && Controller()->correctAnswers.has_value(); }, limit))
            << "the first question was not asked";
        return Ctl();
    }

    // The field's bubbles (children of the play canvas named "Bubble_...") that have not popped.
    static std::vector<Engine::GameObject*> Bubbles() {
        std::vector<Engine::GameObject*> out;
        if (auto* c = Ctl().canvas.Get())
            for (auto* child : c->children())
                if (child->name().rfind("Bubble_", 0) == 0 && !child->IsMarkedForDestroy()) {
                    auto* b = child->GetComponent<Quendle::SoundsAndSymbols::BubbleScript>();
                    if (!b || !b->popped) out.push_back(child);
                }
        return out;
    }
    static bool IsCorrect(const Engine::GameObject& bubble) {
        const auto& answers = Ctl().correctAnswers;
        auto code = Main::CodeOf(bubble);
        return answers && std::find(answers->begin(), answers->end(), code) != answers->end();
    }
    static Engine::GameObject* FindBubble(bool correct) {
        for (auto* b : Bubbles())
            if (IsCorrect(*b) == correct) return b;
        return nullptr;
    }
    // The field is quiet: no clip list speaks, no bubble is held, the prompt is over.
    static bool Quiet() {
        auto& m = Ctl();
        return !m.zovActive && !m.bubbleActive && !m.askNextQuestion && m.tutorialBtn && m.tutorialBtn->interactable;
    }

    // Presses the bubble where it is now, keeps the finger down for `seconds`, lets go.
    void Hold(Engine::GameObject& bubble, double seconds) {
        Engine::Vector2 at = Engine::Ui::ScreenCenter(bubble);
        input_.Down(at);
        Player().RunFor(seconds);
        input_.Up(at);
        Player().RunFrame();
    }
    void Tap(Engine::GameObject& bubble) { Hold(bubble, 0.3); }
    void Pop(Engine::GameObject& bubble) { Hold(bubble, 0.6); }

    // Waits for a quiet field with a bubble of the wanted kind, and returns it.
    Engine::GameObject* WaitForBubble(bool correct, double limit = 60) {
        Engine::GameObject* found = nullptr;
        Player().RunUntil([&] {
            if (!Controller() || ActiveScene() != "SnSMainScene") return true;
            return Quiet() && (found = FindBubble(correct)) != nullptr;
        }, limit);
        return Controller() ? found : nullptr;
    }

    // Answers the current question with its correct bubble; false when none came.
    bool AnswerQuestion() {
        auto* bubble = WaitForBubble(true);
        if (!bubble) return false;
        Pop(*bubble);
        return true;
    }

    // Answers every question until the scene is left; the number answered.
    int PlayToTheEnd(double limit = 600) {
        int answered = 0;
        const double end = Player().runtime().unscaledTime() + limit;
        while (Controller() && ActiveScene() == "SnSMainScene" && Player().runtime().unscaledTime() < end) {
            if (AnswerQuestion()) ++answered;
            else Player().RunFrame();
        }
        return answered;
    }

    std::vector<std::string> ClipsPlayed() const {
        std::vector<std::string> clips;
        for (const auto& p : media_.audioPlays()) clips.push_back(p.clip);
        return clips;
    }
    int TimesPlayed(const std::string& clip) const {
        auto clips = ClipsPlayed();
        return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
    }

    QuendleTest::SceneOpenings openings_;  // the hub's scenes built, by name
    Engine::Media::HeadlessMedia& media_;
    Engine::Ui::InputDriver input_;
};

}  // namespace SoundsAndSymbolsTests
