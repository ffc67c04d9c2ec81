// The word's progress, on "ClapBarContainer" that holds the clap bars: scans the sound boxes
// every frame (boxes filled and coded), answers which key the next box expects, and when the
// last box is filled finishes the word: completion flag, progress bar, save, the next word's
// place or the level's end, then the celebration and the next scene.
//
// Everything a finished word earns is stored before its celebration, so that Home pressed
// during the celebration loses nothing: after an earlier word the scene is left with the word
// saved and uploaded and the next word's place stored; after the level's last word Home is
// held off until the reward scene (or end screen) opens, which folds in the level's score.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Submodules/QDL_WB/JsonLevels.h"
#include "engine/core/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioSource.h"

namespace Quendle::WordBuilder {

class WordImageScript;
class SceneScript;
class ProgressBarContainer;
class ScoringScript;
class SaveScoreScript;
class SoundBoxSlotScript;

class ClapBarContainerScript final : public Engine::Behaviour {
public:
    int stage = 0, currentLevel = 0;
    std::string chosenSound;
    std::vector<JsonWord> words;
    int soundsDone = 0;  // boxes filled (split-spelling end boxes not counted)
    int codesDone = 0;   // boxes coded
    bool finished = false;
    bool finishedAnimationStarted = false;
    Engine::Ref<WordImageScript> wordImageScript;
    Engine::Ref<SceneScript> sceneScript;
    Engine::Ref<ProgressBarContainer> progressBarContainer;
    Engine::Ref<ScoringScript> scoring;
    Engine::Ref<SaveScoreScript> saveScore;
    Engine::Ref<Engine::GameObject> zov;
    Engine::Ref<Engine::Media::AudioSource> zovAudio;
    Engine::Ref<Engine::Animator> zovAnim;

    void Start() override;
    void Update() override;

    // The key expected in the next box, and what the keyboards know of it.
    std::string GetNextValidKey() const;
    std::string getNextValidVowel() const;
    int getValidConsonantGroup() const;
    int getValidCVowelGroup() const;
    std::string getValidPosition() const;
    std::string getValidValue() const;
    // Stores the next word's index and loads the word scene again.
    void IncrSubLevel();
    // The two halves of IncrSubLevel: the next word's index stored (returned), and the word
    // scene loaded for it.
    int StoreNextWord();
    void LoadNextWord(int next);

    // The counted sound boxes of the word in order (bars, rows, boxes in child order).
    std::vector<SoundBoxSlotScript*> CountedBoxes() const;

    // The sound whose last word ends the level: the chosen sound on stage 2, none elsewhere.
    static std::optional<std::string> LevelSound(int stage, const std::string& chosenSound);

private:
    Engine::Routine Setup();
    Engine::Routine playAnimtion();
    Engine::Routine StartAnimation();
    Engine::Routine RewardScreen();
    void HoldHomeOff();
    bool ready_ = false;
};

}  // namespace Quendle::WordBuilder
