// The question picture's tap: speaks the question's word on the scene's speech source, with the
// answers off while it plays; taps while it is still to be heard add nothing.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Quendle::MegaMatch {

class MainSceneScript;

class PlayQuestionAudio final : public Engine::Behaviour {
public:
    std::string audio;  // the word's clip; empty for a text question
    Engine::Ref<MainSceneScript> mainSceneScript;

    void PlayWord();

private:
    Engine::Routine SpeakWord(std::string key);
    bool speaking_ = false;
};

}  // namespace Quendle::MegaMatch
