// The level driver of a word scene, on the word picture's button: sets the scene up for the
// current word and leads it through its phases (1 clapping on stages 2 to 4, 2 sound counting,
// 3 sound coding, 4 spelling), creating each activity from its template. It owns the clap-bar
// geometry, the word picture and its sound, the feedback jingles with the pausing of the
// stopwatches, the tutorial video and the loading indicator.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Submodules/QDL_WB/JsonKeyboard.h"
#include "Submodules/QDL_WB/JsonLevels.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/media/AudioSource.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace Quendle::WordBuilder {

class ScoringScript;

class WordImageScript final : public Engine::Behaviour {
public:
    // --- state
    int stage = 0, level = 0;
    std::string chosenSound;
    int curLevel = 0, subLevel = 0;
    int phase = 1;
    std::vector<JsonWord> stage1_words;
    std::vector<std::string> activeKeys;
    int NumClaps = 0;
    std::vector<JsonKey> consonants;
    std::map<int, int> groupCount;  // consonant group -> keys in it
    float clapWidth = 0;
    Engine::Ref<Engine::GameObject> soundOptions;  // the current activity's object
    Engine::Ref<Engine::GameObject> soundBoxes;    // the row of sound boxes built last
    std::string soundOptionsTemplate;              // the template it came from
    Engine::Ref<Engine::GameObject> zov;
    Engine::Ref<Engine::Media::AudioSource> zovAudio;
    Engine::Ref<Engine::Animator> zovAnim;
    Engine::Ref<ScoringScript> scoring;
    bool resumeCodeTimer = false, resumePerCodeTimer = false, resumePerSoundTimer = false;
    bool tutorialPlaying = false;
    // A word ready to play was set up (the document read, the word found).
    bool ready = false;

    // --- scene settings
    Engine::Ref<Engine::GameObject> progressBarContainer, tutorialPanel, skip, loading;
    Engine::Ref<Engine::Media::VideoPlayer> tutorialVid;
    std::vector<std::shared_ptr<const Engine::Assets::VideoClip>> tutorialClips;  // index stage - 1
    Engine::Ref<Engine::Ui::CanvasGroup> canvas, tutorialCanvas;
    Engine::Ref<Engine::Ui::Button> tutorialBtn, imageBtn, skipBtn;

    void Awake() override;
    void Start() override;
    void Update() override;

    // --- called by the activities and the word finish
    void AddClaps();
    void StartCodingSounds();
    void StartWordBuilding();
    std::vector<float> GetClapBarPositions();
    void SetClapBarWidth(float newWidth, int barNum);
    // Spaces the bars left to right by their widths, centred, 20 apart (after a bar has grown).
    void ArrangeClapBars();
    Engine::Routine playSound(std::optional<std::string> keySound);
    void OnImageClick();
    Engine::Routine playSuccessOrErrorSound(std::string type);
    Engine::Routine playTutorial();
    void SkipOnClick();
    // The current word, or none.
    const JsonWord* CurrentWord() const;

private:
    Engine::Routine Setup();
    // Loads the template and puts a copy under the canvas at the position (local values), with
    // the keyboard scale when asked; an activity becomes soundOptions.
    void Create(const std::string& name, Engine::Vector3 position, bool keyboardScale, bool activity);
    void DestroyActivity();
    void ReadTheWord();
    // False when the stage's keyboard document cannot be read (the word cannot be spelled).
    bool CountTheGroups();
    void LoadThePicture();
};

// A wait that lasts while the driver plays a tutorial clip; none without a driver.
Engine::While WhileTutorial(Engine::Ref<WordImageScript> driver);

}  // namespace Quendle::WordBuilder
