// "OutroCutScene": the online outro video of the level being played, then back to the level:
// the stage-2 sound picker or the stage's game menu.
#pragma once
#include "_PROJECT/OnlineVideoScene.h"

#include <string>
#include <vector>

class OutroCutSceneLogic final : public Quendle::Container::OnlineVideoScene {
public:
    // [stage - 1][level - 1]: the outro link of every level (the settings "s1l1b".."s4l23b").
    std::vector<std::vector<std::string>> level_outros;

    OutroCutSceneLogic();

    void Start() override;
    Engine::Routine SelectLevelCutScene();
    void FinishedPlaying() override;
};
