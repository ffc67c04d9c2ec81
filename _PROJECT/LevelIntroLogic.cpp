/*
 * Plays the stage 1 intro video and, once it has finished, opens the level select of the stage
 * noted at the start.
 */
#include "_PROJECT/LevelIntroLogic.h"

#include "_PROJECT/SceneTable.h"
#include "_PROJECT/User.h"
#include "_PROJECT/VideoLinks.h"

using namespace Quendle::Container;

LevelIntroLogic::LevelIntroLogic() : s1_intro(VideoLinks::Instance().Stage1Intro()) {}

void LevelIntroLogic::Start() {
    KeepScreenAwake();
    const User& user = User::Instance();
    // Noted before the routine starts, because PlayIntro tests the stage.
    stage = user.Stage;
    level = user.CurrentLevel;
    StartRoutine(PlayIntro());
}

Engine::Routine LevelIntroLogic::PlayIntro() {
    if (stage != 1) co_return;
    co_await PlayLink(s1_intro);
}

void LevelIntroLogic::FinishedPlaying() {
    if (!Leave()) return;
    OpenAsync(Scenes::LevelSelect(stage));
}
