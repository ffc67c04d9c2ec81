// The play scene on a headless player, driven by pointer input only: the learner "amy" signed
// in as the game menu leaves her, the hub's scenes (each counting its builds) and the game's
// scenes registered, a fresh headless media stand-in and an input driver. Helpers swipe reels
// and read what the screen shows, as a child would see and do it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Submodules/QDL_SM/JSONReader.h"
#include "Submodules/QDL_SM/MainSceneScript.h"
#include "Submodules/QDL_SM/ReelRules.h"
#include "Submodules/QDL_SM/SlotScript.h"
#include "Submodules/QDL_SM/TickerScript.h"
#include "Submodules/QDL_SM/scenes/SMScenes.h"
#include "Submodules/QDL_SM/tests/SmFixture.h"
#include "_PROJECT/tests/SceneOpenings.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/media/HeadlessMedia.h"
#include "engine/ui/InputDriver.h"
#include "engine/ui/Raycast.h"
#include "engine/ui/Text.h"

namespace SmTest {

class SmScene : public Play {
protected:
    SmScene() { StartProgram(); }
    ~SmScene() override { input_.reset(); }

public:
    // The program as it stands after a start: the scenes registered, the input driver on the
    // player; the tutorial film counts as seen unless a test says otherwise.
    void StartProgram() {
        Engine::Media::UseHeadless();
        openings_.RegisterHubScenes();
        RegisterScenes();
        input_ = std::make_unique<Engine::Ui::InputDriver>(Player());
        if (!Prefs().HasKey("SMTutorialPlayed")) Prefs().SetInt("SMTutorialPlayed", 1);
    }
    // A restart of the program: a new player and the game's static state gone, with the files
    // and preferences kept; the learner signs in again.
    void RestartProgram(int stage, int activeStage, int level, std::string sound = "") {
        input_.reset();
        Restart();
        GlobalData::Reset();
        JSONReader::Reset();
        StartProgram();
        SignIn(stage, activeStage, level, std::move(sound));
    }

    Engine::Ui::InputDriver& Input() { return *input_; }

    // Opens the play scene as the hub's launch does and waits for the first turn's instruction
    // to end (the reels turnable, submit pressable); false when it never comes.
    bool OpenLevel() {
        Player().LoadScene(kMainScenePath);
        return WaitForTurn();
    }
    bool WaitForTurn(double limitSeconds = 30) {
        return Player().RunUntil([this] { return TurnReady(); }, limitSeconds);
    }
    bool TurnReady() {
        auto* ticker = Ticker();
        if (!ticker || !ticker->tickerLoaded || ticker->guideBusy() || ticker->playingAudio) return false;
        // The tutorial film lies over the reels while it plays.
        if (auto* tutorial = Engine::GameObject::Find("TutorialPanel"); tutorial && tutorial->activeInHierarchy()) return false;
        auto* submit = Engine::GameObject::Find("SubmitButton");
        auto* button = submit ? submit->GetComponent<Engine::Ui::Button>() : nullptr;
        if (!button || !button->IsInteractable()) return false;
        for (int i = 1; i <= Reels(); ++i)
            if (!Reel(i) || !Reel(i)->active || !Reel(i)->rotated) return false;
        return true;
    }

    static TickerScript* Ticker() { return Engine::FindObjectOfType<TickerScript>(); }
    static MainSceneScript* Controller() { return Engine::FindObjectOfType<MainSceneScript>(); }
    static SaveScoreScript* Keeper() { return Engine::FindObjectOfType<SaveScoreScript>(); }
    static int Reels() { return Ticker() ? static_cast<int>(Ticker()->slots.size()) : 0; }
    static SlotScript* Reel(int number) { return Ticker() ? Ticker()->Slot(number) : nullptr; }
    static std::string ActiveScene() {
        auto* scene = Engine::SceneManager::GetActiveScene();
        return scene ? scene->name() : std::string();
    }

    // The window of reel `number` on screen.
    static Engine::Vector2 Window(int number) {
        auto* slot = Engine::GameObject::Find("Slot" + std::to_string(number));
        return slot ? Engine::Ui::ScreenCenter(*slot) : Engine::Vector2{};
    }
    // What a reel's window shows: the label of the cell whose rect holds the window's centre.
    std::string Shows(int number) {
        auto* reel = Reel(number);
        if (!reel) return "?";
        for (auto* cell : reel->gameObject().children())
            if (Engine::Ui::WorldRect(cell->transform()).Contains(Window(number)))
                if (auto* label = cell->GetComponentInChildren<Engine::Ui::Text>(true)) return label->text();
        return "?";
    }
    // The letters of the code a reel selects.
    static std::string Selects(int number) {
        auto* reel = Reel(number);
        auto code = reel ? reel->selectedCode() : std::nullopt;
        return code ? JSONReader::GetKeyFromCode(*code).character : "?";
    }

    // A swipe on a reel's window: pressed at its centre, moved `dy` screen pixels (up when
    // positive) in `steps` moves, released; then the frames until the reel rests again.
    void Swipe(int number, float dy, int steps = 4) {
        const auto from = Window(number);
        Input().DragAt(from, {from.x, from.y + dy}, steps);
        Player().RunUntil([number] { return !Reel(number) || (!Reel(number)->IsTurning() && !Reel(number)->spin); }, 2);
    }
    // Swipes a reel up until it shows the letters (as many swipes as it has codes at most).
    bool TurnTo(int number, const std::string& letters) {
        for (int i = 0; Reel(number) && i <= Reel(number)->CodeCount(); ++i) {
            if (Selects(number) == letters) return true;
            Swipe(number, 120);
        }
        return Selects(number) == letters;
    }
    // Spells the current answer word on the reels (the split vowel's second reel aside) and
    // presses submit.
    void Answer() {
        auto* ticker = Ticker();
        ASSERT_NE(ticker, nullptr);
        const auto answer = ticker->answerSounds;
        for (int b = 0; b < static_cast<int>(answer.size()); ++b) {
            if (b >= 2 && Reel(b - 1) && Reel(b - 1)->smileSelected) continue;
            ASSERT_TRUE(TurnTo(b + 1, JSONReader::GetKeyFromCode(answer[static_cast<std::size_t>(b)]).character))
                << "reel " << b + 1 << " of " << ticker->answer_question.word;
        }
        // A split vowel shows its second letter after a moment; the check skips that reel then.
        Player().RunFor(1.2);
        ASSERT_TRUE(Input().Click("SubmitButton"));
    }
    // The attempt files of the learner, in name order.
    std::vector<fs::path> AttemptFiles() {
        std::vector<fs::path> files;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(Data() / "amy", error))
            if (entry.path().filename().string().rfind("SoundManipulationScore_", 0) == 0) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    std::vector<Engine::Http::Request> Uploads() const { return PostsTo("/api/learner/gameScore"); }

    Engine::LogCapture log_;
    QuendleTest::SceneOpenings openings_;  // the hub's scenes built, by name

private:
    std::unique_ptr<Engine::Ui::InputDriver> input_;
};

}  // namespace SmTest
