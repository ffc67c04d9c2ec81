// "IntroCutScene": the online intro video of the level being played, then the level goes on:
// the outro when every game of the level has been played already, else the stage-2 sound
// picker or the stage's game menu. The skip button leaves straight for the level.
#pragma once
#include "_PROJECT/OnlineVideoScene.h"

#include <string>
#include <vector>

class IntroCutSceneLogic final : public Quendle::Container::OnlineVideoScene {
public:
    // [stage - 1][level - 1]: the intro link of every level (the settings "s1l1a".."s4l23a").
    std::vector<std::vector<std::string>> level_intros;

    IntroCutSceneLogic();

    void Start() override;
    Engine::Routine SelectLevelCutScene();
    void FinishedPlaying() override;
    // The skip button: the level goes on without the outro test.
    void Quit();
};
