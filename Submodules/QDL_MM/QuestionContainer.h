// The question view of the Mega Match scene: a picture whose word is heard on a tap, or a
// sentence. A picture that cannot be had leaves the picture empty, with one warning, and never
// the previous question's; its word can still be heard.
#pragma once
#include "Submodules/QDL_MM/StageDocument.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quendle::MegaMatch {

class PlayQuestionAudio;

class QuestionContainer final : public Engine::Behaviour {
public:
    bool isImage = false;
    Engine::Ref<PlayQuestionAudio> playQuestionAudioScript;
    Engine::Ref<Engine::Ui::Image> image;  // the picture
    Engine::Ref<Engine::Ui::Text> text;    // the sentence

    // Picture mode shows the picture and hides the sentence; text mode the reverse.
    void Setup(bool isImage);
    Engine::Routine SetData(JSONQuestion question);
};

}  // namespace Quendle::MegaMatch
