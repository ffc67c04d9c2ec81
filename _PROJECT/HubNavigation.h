// What the hub's menus share on their way out: the connection check as a routine, the
// once-per-level intro and outro rules, and the error dialog of the maps and menus.
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

namespace Quendle::Container {

// Runs the back-end client's connection check and stores its answer.
Engine::Routine CheckConnection(std::shared_ptr<bool> connected);

// The level click's rule: online and the intro flag of (stage, level) not set: the flag is
// set and "IntroCutScene" opens; otherwise the level goes on (the sound picker on stage 2,
// else the stage's game menu).
void OpenIntroOrLevel(bool connected, int stage, int level);
// The way on from a level's end: online, every game of the level played and the outro flag
// not set: the flag is set and "OutroCutScene" opens; otherwise the stage's game menu.
void OpenOutroOrGameMenu(bool connected);
// Leaving the end of a level: the connection check, then the outro rule.
Engine::Routine LeaveLevelEnd();
// Where a level goes on without its intro: "SoundSelectScene" on stage 2, else "GameSelectStage{n}".
std::string LevelScene(int stage);

struct ErrorDialog;
// A replay button's way to a video scene: with a connection the scene opens, unless the
// screen is leaving already (then *leaving is set); without one the dialog shows the message.
// Started on the screen's own component, which outlives the routine.
Engine::Routine OpenWhenOnline(std::string scene, std::string offlineMessage, ErrorDialog dialog, bool* leaving);

// The error dialog of the maps and menus: title "Oops...", the message, brought to the front;
// dismissing hides it and sends it to the back.
struct ErrorDialog {
    Engine::Ref<Engine::Ui::CanvasGroup> dialog;
    Engine::Ref<Engine::Ui::Text> title;
    Engine::Ref<Engine::Ui::Text> text;
};
void ShowErrorDialog(const ErrorDialog& parts, const std::string& error);
void DismissErrorDialog(const ErrorDialog& parts);

}  // namespace Quendle::Container
