// The Mega Match scene on a headless player, played by pointer as a child would: the learner
// "amy" signed in as the game menu leaves her, the hub's scenes (each counting how often it is
// built) and the game's scene registered, silent media that record what plays, and
// helpers that read the level from its document and find the right and wrong answers on screen.
#pragma once
#include <string>

#include "Submodules/QDL_MM/AnswerAbstract.h"
#include "Submodules/QDL_MM/MainSceneScript.h"
#include "Submodules/QDL_MM/SceneKeys.h"
#include "Submodules/QDL_MM/ScoreRules.h"
#include "Submodules/QDL_MM/scenes/MegaMatchScenes.h"
#include "Submodules/QDL_MM/shared/ProgressBarSO.h"
#include "Submodules/QDL_MM/tests/MmFixture.h"
#include "_PROJECT/tests/SceneOpenings.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/media/HeadlessMedia.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputDriver.h"

namespace MmTest {

class MmScene : public Play {
public:
    MmScene() : media_(Engine::Media::UseHeadless()), input_(Player()) {
        Quendle::Shared::ProgressBarSO::ResetAssets();
        openings_.RegisterHubScenes();
        RegisterScenes();
    }
    ~MmScene() override {
        ClosePlayer();
        Quendle::Shared::ProgressBarSO::ResetAssets();
    }

    // The learner opens a level of an activity from the game menu; true once its first
    // question has been shown, its instruction spoken, and its answers take a tap.
    bool Open(int stage, int activity, int level, std::string sound = "") {
        if (!Launch(stage, activity, level, std::move(sound))) return false;
        return Player().RunUntil([this] { return AnswersOpen() && Answering(); }, 10);
    }
    // The scene opened for the level as the hub's launch opens it, and nothing run yet.
    bool Launch(int stage, int activity, int level, std::string sound = "") {
        auto& user = TheUser();
        user.Stage = stage;
        user.ActiveStage = stage;
        user.CurrentLevel = level;
        user.ChosenSound = std::move(sound);
        Prefs().SetInt("MegaMatchActivity", activity);
        return Player().LoadScene(kMainScenePath) != nullptr;
    }
    // Log lines holding the text.
    int Logged(const std::string& text) const {
        int n = 0;
        for (const auto& entry : log_.Entries()) n += entry.text.find(text) != std::string::npos;
        return n;
    }
    // The answer time runs: the question is on screen and nothing is being said.
    static bool Answering() {
        auto* scoring = MainSceneScript::instance() ? Controller().scoringScript() : nullptr;
        return scoring && scoring->timer.IsRunning();
    }

    static MainSceneScript& Controller() { return *MainSceneScript::instance(); }
    static const JSONQuestion& Shown() { return Controller().currentQuestion; }
    static const std::vector<JSONQuestion>& Set() { return Controller().currentQuestionSet; }
    static bool ImageAnswers() { return Controller().currentLevel.answer_type == "image"; }

    // The tappable part of an answer slot (1-based) in the layout on screen.
    static std::string Part(int slot) {
        return Engine::Format("Answer{0}{1}", slot, ImageAnswers() ? "Image" : "Text");
    }
    static int RightSlot() {
        const auto& answers = Shown().answers;
        for (std::size_t i = 0; i < answers.size(); ++i)
            if (answers[i].correct) return static_cast<int>(i) + 1;
        return 0;
    }
    static int WrongSlot() {
        const auto& answers = Shown().answers;
        for (std::size_t i = 0; i < answers.size(); ++i)
            if (!answers[i].correct) return static_cast<int>(i) + 1;
        return 0;
    }
    // Every answer on screen takes a tap.
    bool AnswersOpen() const {
        if (!MainSceneScript::instance()) return false;
        const auto count = Shown().answers.size();
        if (count == 0) return false;
        for (std::size_t slot = 1; slot <= count; ++slot) {
            auto* object = Engine::GameObject::Find(Part(static_cast<int>(slot)));
            auto* button = object ? object->GetComponent<Engine::Ui::Button>() : nullptr;
            if (!button || !button->IsInteractable() || !input_.IsShown(Part(static_cast<int>(slot)))) return false;
        }
        return true;
    }
    bool Tap(int slot) { return input_.Click(Part(slot)); }
    static AnswerAbstract* AnswerPart(int slot) {
        auto* o = Engine::GameObject::Find(Part(slot));
        return o ? o->GetComponent<AnswerAbstract>() : nullptr;
    }
    // The fade of the answers' layout on screen (1 when they take a tap).
    static float LayoutAlpha() {
        auto* o = Engine::GameObject::Find(Engine::Format("Answers{0}", static_cast<int>(Shown().answers.size())));
        return o ? Engine::Ui::EffectiveAlpha(*o) : 0.0f;
    }
    // A right answer, then the wait until the next question takes answers (or the level ends).
    bool AnswerRight() {
        if (!Tap(RightSlot())) return false;
        return Player().RunUntil([this] { return AnswersOpen() || Controller().LevelEnded(); }, 10);
    }

    std::string ProgressLabel() const { return input_.Text("ProgressText"); }
    static int StoredQuestion(int stage, int level, int activity, const std::string& sound = "") {
        return Prefs().GetInt(QuestionKey("amy", stage, level, sound, activity), -1);
    }
    static std::string ActiveScene() {
        auto* scene = Engine::SceneManager::GetActiveScene();
        return scene ? scene->name() : std::string();
    }
    std::vector<Engine::Http::Request> Uploads() const { return PostsTo("/api/learner/gameScore"); }
    // The clips played so far whose key starts with the prefix.
    std::vector<Engine::Media::AudioPlay> Played(const std::string& prefix) const {
        std::vector<Engine::Media::AudioPlay> plays;
        for (const auto& play : media_.audioPlays())
            if (play.clip.rfind(prefix, 0) == 0) plays.push_back(play);
        return plays;
    }
    static std::string SpriteOf(const std::string& object) {
        auto* o = Engine::GameObject::Find(object);
        auto* image = o ? o->GetComponent<Engine::Ui::Image>() : nullptr;
        return image ? image->spriteKey() : std::string();
    }

    Engine::LogCapture log_;
    QuendleTest::SceneOpenings openings_;  // the hub's scenes built, by name
    Engine::Media::HeadlessMedia& media_;
    Engine::Ui::InputDriver input_;
};

}  // namespace MmTest
