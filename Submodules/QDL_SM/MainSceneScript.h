// The controller of the play scene. When the scene starts it takes the stage, level and sound
// from the signed-in user, loads the level's documents, background and the ticker that fits the
// level's number of reels, finds the turn to resume from, sets up the progress bar and the score
// keeper, and hands the play to the ticker. It also owns the tutorial film, the guide's voice
// (every spoken line of the play goes through playAudio), the home button and the loading
// indicator.
#pragma once
#include <memory>
#include <string>

#include "Submodules/QDL_SM/ProgressBar.h"
#include "Submodules/QDL_SM/SaveScoreScript.h"
#include "engine/core/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioSource.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Quendle::SoundManipulation {

class MainSceneScript final : public Engine::Behaviour {
public:
    // Set in the scene.
    Engine::Ref<Engine::Ui::Button> home, tutorial, reset, skip;
    Engine::Ref<Engine::Ui::Image> background;
    Engine::Ref<Engine::GameObject> ticker;  // the ticker made for the level
    Engine::Ref<Engine::Ui::CanvasGroup> canvas;          // the play canvas
    Engine::Ref<Engine::Ui::CanvasGroup> tutorialCanvas;
    Engine::Ref<Engine::Media::VideoPlayer> tutorialVid;
    Engine::Ref<Engine::GameObject> tutorialPanel;
    Engine::Ref<Engine::GameObject> loading;
    Engine::Ref<Engine::Media::AudioSource> zovAudio;
    Engine::Ref<Engine::Animator> zov;

    int stage = 0;
    int level = 0;
    float width = 0;  // half the camera's view width in world units
    Engine::Ref<ProgressBarContainer> progressBarContainer;
    Engine::Ref<SaveScoreScript> scoringScript;

    void Start() override;
    void Update() override;
    // Leaving the scene while the film shows gives the game its time and the screen its sleep back.
    void OnDestroy() override;

    // Speaks one clip through the guide's audio source, after whatever she is saying; ends when
    // the line has been spoken. A clip that cannot be loaded is skipped with a warning.
    Engine::Routine playAudio(std::string path);
    // Makes the ticker from its template under `parent` at `vect`; with `scale`, shrinks it on
    // a narrow screen.
    Engine::Routine LoadPrefab(std::string path, Engine::Ref<Engine::GameObject> parent, Engine::Vector3 vect,
                               bool scale);
    // Loads and reads the level's documents (words of stages 1 up to the level's stage).
    Engine::Routine loadJsonFiles();
    // Shows the tutorial film with the game standing still, until it ends or is skipped.
    Engine::Routine playTutorial();

    void TutorialOnClick();
    void SkipOnClick();
    void HomeOnClick();

private:
    Engine::Routine StartScene();
    Engine::Routine LoadBackground(std::string atlas, std::string sprite);
    // The play cannot start (a document, template or chain it needs is missing): logged, and
    // the learner is taken back to the menu with nothing recorded.
    void LeaveWith(const std::string& error);
    // The same, when the error has been logged already.
    void Leave();

    bool documentsRead_ = false;
    bool filmShowing_ = false;
    int sleepBeforeFilm_ = 0;
};

// The play scene's path, as the hub opens it; the stand-alone menus open "Scenes/SMMainScene",
// which resolves to the same scene.
inline constexpr const char* kMainScenePath = "Assets/Submodules/QDL_SM/Scenes/SMMainScene";

}  // namespace Quendle::SoundManipulation
