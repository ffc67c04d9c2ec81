// One layout of the answer area: as many slots as its answer count, in screen order.
#pragma once
#include <string>
#include <vector>

#include "Submodules/QDL_MM/AnswerContainerInner.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Quendle::MegaMatch {

class AnswerContainerOuter final : public Engine::Behaviour {
public:
    bool isImage = false;
    std::vector<Engine::Ref<AnswerContainerInner>> Answers;

    // Shows the layout and sets its slots up, numbered from 1.
    void Setup(bool isImage);
    // One value per slot, in order; a list of another length fills nothing (an error).
    void SetAnswers(const std::vector<std::string>& dataList);
    // The first button within each slot's shown parts; a canvas group on the layout shows
    // them off (half faded) while they take no tap.
    void ControlAnswerButtons(bool enable);
    static constexpr float kOffAlpha = 0.45f;
};

}  // namespace Quendle::MegaMatch
