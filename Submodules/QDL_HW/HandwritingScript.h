// The Handwriting level: reads the letters document, plays the first six letters of the
// learner's level, each as three traceable copies side by side, speaks a prompt and the
// letter's sound, moves from copy to copy and letter to letter, and at the end records the
// stars and opens the hub's reward scene.
#pragma once
#include <memory>
#include <string>

#include "Submodules/QDL_HW/Letters.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Engine::Media {
class AudioSource;
}

namespace Quendle::HandWriting {

class HandwritingScript final : public Engine::Behaviour {
public:
    // --- set in the scene
    Engine::Ref<Engine::GameObject> container;
    std::shared_ptr<const Engine::Assets::AudioClip> timeToWrite, letsPracticeAgain;
    Engine::Ref<Engine::Media::AudioSource> audioPlayer;

    // --- play state
    Engine::Ref<Engine::GameObject> instantiatedObject;
    int currentLetterNumber = 1;
    int sublevel = 1;
    std::string currentLetter;
    Engine::Ref<Engine::GameObject> letter1, letter2, letter3;
    ::Letters letters;
    int level = 0;
    std::shared_ptr<const Engine::Assets::AudioClip> letterAudio;

    // The stars a finished level records.
    static constexpr int kStars = 4;
    // A level plays at most this many letters.
    static constexpr int kLettersPerLevel = 6;

    void Start() override;

    void Complete();
    Engine::Routine PlayAudio(int clips);
    void ResetLetters();
    void OnHomeClick();

    // The scene's one controller, or none.
    static HandwritingScript* Find();
    // "Letter{0}{1}": the name of copy `number` of the current letter.
    std::string CopyName(int number) const;
    // The letters the level plays: the first six of its entry, fewer when it lists fewer.
    int LettersInLevel() const;

private:
    void OnDocument(const Engine::Assets::Load<Engine::Assets::TextAsset>& load);
    // Logs why the level cannot be played and goes back to the game menu, recording nothing.
    void LeaveWith(const std::string& error);
    void PrepareLetter(const std::string& letter);
    void OnTemplate(const Engine::Assets::Load<Engine::Assets::Template>& load, const std::string& letter);
    void RecordResult(int stars);
    void Play(const std::shared_ptr<const Engine::Assets::AudioClip>& clip);
    Engine::GameObject* Copy(int number) const;
    bool leaving_ = false;
};

}  // namespace Quendle::HandWriting
