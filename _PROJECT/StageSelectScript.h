// The stage picker of "StageSelectScene", where a teacher (and a learner who asked to switch
// grades) chooses one of the four stages. A learner's own stage is marked; a teacher first
// downloads the level scores of the chosen stage. Then the stage's level map opens.
#pragma once
#include "engine/assets/AssetStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

#include <memory>
#include <vector>

namespace Quendle::Container {

class StageSelectScript final : public Engine::Behaviour {
public:
    // One entry per stage, index stage - 1; set in the scene.
    std::vector<Engine::Ref<Engine::Ui::Image>> activeStageIcons;                    // marks the learner's own stage
    std::vector<std::shared_ptr<const Engine::Assets::Sprite>> activeStageImages;  // the own stage's button picture
    std::vector<Engine::Ref<Engine::Ui::Image>> activeStageButtons;                  // the four buttons' images

    // Hides every marker; for a learner, marks his own stage and gives its button the picture.
    void OnEnable() override;

    // Bound to the four stage buttons with 1 to 4.
    void OnStageSelect(int stage);
    // Opens the level map of User.Stage: stages 1 and 2 without blocking, 3 and 4 at once.
    void OpenLevelSelect();
    // The teacher's download of the chosen stage's level scores, then the map.
    Engine::Routine GetScores();
};

}  // namespace Quendle::Container
