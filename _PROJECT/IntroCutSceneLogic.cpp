#include "_PROJECT/IntroCutSceneLogic.h"

#include "_PROJECT/GlobalData.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/User.h"
#include "_PROJECT/VideoLinks.h"

using namespace Quendle::Container;

namespace {
// Where a level goes on after its intro: the sound picker on stage 2, else the game menu.
void OpenLevel(int stage) {
    if (stage == 2) Engine::SceneManager::LoadScene(Scenes::SoundSelect);
    else Engine::SceneManager::LoadScene(Scenes::GameSelect(User::Instance().Stage));
}
}  // namespace

IntroCutSceneLogic::IntroCutSceneLogic() : level_intros(VideoLinks::Instance().LevelIntros()) {}

void IntroCutSceneLogic::Start() {
    KeepScreenAwake();
    const User& user = User::Instance();
    stage = user.Stage;
    level = user.CurrentLevel;
    StartRoutine(SelectLevelCutScene());
}

Engine::Routine IntroCutSceneLogic::SelectLevelCutScene() { co_await PlayLink(LinkAt(level_intros, stage, level)); }

void IntroCutSceneLogic::FinishedPlaying() {
    if (!Leave()) return;
    // The outro's once flag is neither read nor set here: a level finished before its intro
    // was seen shows the outro right after it.
    if (GlobalData::Instance().CheckIfGamesPlayed()) Open(Scenes::OutroCut);
    else OpenLevel(stage);
}

void IntroCutSceneLogic::Quit() {
    if (!Leave()) return;
    OpenLevel(stage);
}
