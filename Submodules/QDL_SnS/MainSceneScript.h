// The controller of Sounds and Symbols' play scene: the level's set-up, the bubble field (first
// row, timed spawning, which code each new bubble carries), the questions asked in random
// order with their spoken prompts, judging pops, the tube, the clip player that speaks one clip
// at a time, the tutorial, pause and restart, the way home and the end of the level.
//
// The level's end (score file, stars, upload, played key, the hub's last-played game) is
// stored at the last question's right pop, before its pop and any celebration; from then on
// Home and pause are held off until the reward scene or end screen opens. A document that
// cannot be read logs the game's error and leads back to the menu.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Submodules/QDL_SnS/JsonDocuments.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
namespace Ui {
class Button;
class Image;
class Text;
class CanvasGroup;
}  // namespace Ui
namespace Media {
class AudioSource;
class VideoPlayer;
}  // namespace Media
}  // namespace Engine

namespace Quendle::SoundsAndSymbols {

class SaveScoreScript;
class GumballDisabler;
class BubbleScript;

class MainSceneScript final : public Engine::Behaviour {
public:
    // --- set in the scene
    Engine::Ref<Engine::GameObject> home, replay, tutorial, pause, play, restart, restartConfirm, restartCancel, skip;
    Engine::Ref<Engine::GameObject> background, foreground, progressBar, pausePanel, restartPanel, loading, tutorialVid,
        tutorialPanel, canvas, tutorialCanvas;
    Engine::Ref<Engine::Ui::Text> debugText;
    Engine::Ref<GumballDisabler> disableGumball;

    // --- play state
    Engine::Ref<SaveScoreScript> saveScore;
    Engine::Ref<Engine::Ui::Button> homeBtn, replayBtn, tutorialBtn, pauseBtn, playBtn, restartBtn, restartConfirmBtn,
        restartCancelBtn, skipBtn;
    int stage = -1, level = -1;
    std::string spritePath;
    bool initialize = false;
    bool screenFilled = false;
    bool paused = false;
    float spawnPos = 0;
    float maxSpawnPos = 200;
    float bubbleTimer = 0;
    float nextBubbleTime = 3;
    int numBubbles = 0;
    bool bubbleActive = false;
    bool askNextQuestion = false;
    JsonQuestion curQuestion;
    std::optional<std::vector<std::string>> correctAnswers;
    std::vector<int> previouslyAsked;
    // Bubbles still to come before one must carry a correct code; negative when none is forced.
    int numUntilAnswer = -1;
    Engine::Ref<Engine::Media::AudioSource> zovAudio;
    bool zovActive = false;

    void Start() override;
    void Update() override;

    // The first row: numBubblesToSpawn bubbles along the top.
    void FirstRow();
    void SpawnTimedBubble();
    void RequestBubble(float x, float y);
    void CheckForAnswer();
    // The colour name of a key: it names the bubble picture, the tube picture and the animations.
    static std::string GetBubbleColour(const JsonAnswer& answer);

    Engine::Routine DisplayNextQuestion();
    Engine::Routine playQuestion();
    Engine::Routine playAudio(std::vector<std::string> paths);
    Engine::Routine bubblePopped(Engine::Ref<BubbleScript> bubble);
    Engine::Routine fillProgressBar(JsonAnswer answer);
    Engine::Routine playTutorial();
    Engine::Routine StartAnimation();
    std::string AnimationSelector();

    // The spoken prompt of a question: its first code's clip and the tail its question_audio
    // picks; a note for the developer line when the tail names no clip.
    static std::vector<std::string> PromptClips(const JsonQuestion& question, std::string* note = nullptr);

    void HomeOnClick();
    void ReplayOnClick();
    void TutorialOnClick();
    void PauseOnClick();
    void PlayOnClick();
    void RestartOnClick();
    void RestartConfirmOnClick();
    void SkipOnClick();

    // Questions remain to be asked.
    bool QuestionsRemain() const;

    // What the learner may press now, said in one place. Play is held while the pause or
    // restart panel is up, while the help film shows and once the level is over; then only the
    // panel's buttons (and Home) answer. Help and Replay also wait for a prompt to be spoken,
    // Help for a pop to be judged, and the bubbles for all of that and for the clip player and
    // any other bubble to be quiet.
    bool PlayHeld() const;
    bool BubblesTakePresses() const;
    // Puts the buttons' interactable state in line with the above; run whenever it changes and
    // every frame.
    void RefreshPlayInput();

    // The code a bubble object carries: the text between the first and second "_" of its name.
    static std::string CodeOf(const Engine::GameObject& bubble);

    // The developer text line, written only when GlobalData::displayDebugText is set.
    void SetDebugText(const std::string& text);
    void AppendDebugText(const std::string& text);
    std::string DebugText() const;

private:
    void OnBackgroundLoaded();
    Engine::Routine LoadDocuments();
    // Logs why the level cannot be played and leaves as Home does.
    void LeaveForMenu(const std::string& why);
    // Stores the level's end once and holds Home and pause off.
    void StoreLevelEnd();
    bool levelStored_ = false;
    void Show(const Engine::Ref<Engine::GameObject>& object, bool shown);
    void SetInteractable(const Engine::Ref<Engine::Ui::Button>& button, bool value);
    // Leaving the scene: play time runs again and the screen sleeps as the device says.
    void RestoreDevice();
    // The game's sounds follow `paused`: those playing are held when play is held (the pause
    // panel, the help film) and carried on from where they were when it goes on.
    void HoldSounds();
    bool soundsHeld_ = false;
    std::vector<Engine::Ref<Engine::Media::AudioSource>> heldSounds_;
    bool stopwatchHeldForTutorial_ = false;
    bool filmShowing_ = false;
    bool levelOver_ = false;
    int promptsSpeaking_ = 0;  // prompt routines under way
    int popsJudged_ = 0;       // pop routines under way
    int sleepBefore_ = 0;
    bool sleepHeld_ = false;
};

}  // namespace Quendle::SoundsAndSymbols
