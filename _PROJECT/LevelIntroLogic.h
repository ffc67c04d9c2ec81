// "LevelIntroScene": the online introduction video of stage 1, then the stage's level map.
#pragma once
#include "_PROJECT/OnlineVideoScene.h"

#include <string>

class LevelIntroLogic final : public Quendle::Container::OnlineVideoScene {
public:
    std::string s1_intro;  // the setting "s1_intro"

    LevelIntroLogic();

    void Start() override;
    // Plays the introduction on stage 1 only; on any other stage it does nothing.
    Engine::Routine PlayIntro();
    void FinishedPlaying() override;
};
