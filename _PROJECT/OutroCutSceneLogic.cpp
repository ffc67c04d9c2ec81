/*
 * Picks the outro link for the user's current stage and level, plays it through the base class and
 * then opens the next scene. The link table is copied when the object is constructed.
 */
#include "_PROJECT/OutroCutSceneLogic.h"

#include "_PROJECT/SceneTable.h"
#include "_PROJECT/User.h"
#include "_PROJECT/VideoLinks.h"

using namespace Quendle::Container;

OutroCutSceneLogic::OutroCutSceneLogic() : level_outros(VideoLinks::Instance().LevelOutros()) {}

void OutroCutSceneLogic::Start() {
    KeepScreenAwake();
    const User& user = User::Instance();
    // Both fields must be set before the routine starts, since it looks up the link with them.
    stage = user.Stage;
    level = user.CurrentLevel;
    StartRoutine(SelectLevelCutScene());
}

Engine::Routine OutroCutSceneLogic::SelectLevelCutScene() { co_await PlayLink(LinkAt(level_outros, stage, level)); }

void OutroCutSceneLogic::FinishedPlaying() {
    if (!Leave()) return;
    if (stage == 2) Open(Scenes::SoundSelect);
    else Open(Scenes::GameSelect(User::Instance().Stage));
}
