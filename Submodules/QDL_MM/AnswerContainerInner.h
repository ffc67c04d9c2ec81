// One answer slot: its frame and its two parts, of which only the picture or the word is shown.
#pragma once
#include <string>

#include "Submodules/QDL_MM/AnswerAbstract.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace Quendle::MegaMatch {

class AnswerContainerInner final : public Engine::Behaviour {
public:
    bool isImage = false;
    Engine::Ref<AnswerImage> image;  // the picture part
    Engine::Ref<AnswerText> text;    // the word part
    Engine::Ref<Engine::Ui::Image> ownImage;  // the slot's frame

    // Shows the part of the kind and loads the slot's frame: picture frames by slot number
    // (`cloud`, 1 to 4), one rectangle for every word.
    Engine::Routine Setup(bool isImage, int cloud);
    // A picture answer's key, or a word answer's word.
    void SetData(const std::string& dataOrPath);
};

}  // namespace Quendle::MegaMatch
