/*
 * Keeps a stage number between 1 and the derived game's count and hands the chosen one to the user
 * record. Start takes the count, wires the three buttons and may show the small-screen warning;
 * the arrow presses then change only the number and its text, while Update redraws the arrows from
 * the same two fields. A press on the picture writes the record first and calls StagePicked last,
 * so the game's step finds the stage already there.
 */
#include "_PROJECT/scenes/NumberedStagePicker.h"

#include "_PROJECT/User.h"
#include "_PROJECT/scenes/MenuParts.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Bind.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenFit.h"

namespace Quendle::Container::MenuParts {

float NumberedStagePicker::DeviceDiagonalSizeInInches() {
    float inches = Engine::Ui::ScreenDiagonalInches();
    Engine::Log::Info(Engine::Format("Getting device inches: {0}", inches));
    return inches;
}

void NumberedStagePicker::Start() {
    stage = 1;
    numStages = StageCount();
    SetNumber(StageText, stage);
    btn1 = ButtonOf(left);
    btn2 = ButtonOf(right);
    btn3 = ButtonOf(stageImage);
    if (auto* b = btn1.Get()) Engine::Ui::Bind(b->onClick, *this, &NumberedStagePicker::LeftOnClick);
    if (auto* b = btn2.Get()) Engine::Ui::Bind(b->onClick, *this, &NumberedStagePicker::RightOnClick);
    if (auto* b = btn3.Get()) Engine::Ui::Bind(b->onClick, *this, &NumberedStagePicker::StageImageOnClick);
    // The dialog's callback can outlive this picker, so it holds a Ref and does nothing once the
    // picker is gone.
    Engine::Ref<NumberedStagePicker> self(this);
    bool warned = ShowSmallScreenWarning(DeviceDiagonalSizeInInches(), [self] {
        if (auto* me = self.Get()) me->destroyDialog();
    });
    if (warned && SavesWarningAtOnce())
        if (auto saved = Engine::Store::Preferences::Instance().Save(); !saved)
            Engine::Log::Warning("Preferences not saved: " + saved.Error());
}

void NumberedStagePicker::Update() { ShowArrows(left, right, stage, numStages); }

void NumberedStagePicker::LeftOnClick() {
    if (stage <= 1) return;
    --stage;
    SetNumber(StageText, stage);
}

void NumberedStagePicker::RightOnClick() {
    // With numStages at 4, a press at stage 4 changes nothing, even if the arrow is still on
    // screen.
    if (stage >= numStages) return;
    ++stage;
    SetNumber(StageText, stage);
}

void NumberedStagePicker::StageImageOnClick() {
    Engine::Log::Info(Engine::Format("Stage {0} selected", stage));
    auto& user = User::Instance();
    user.Stage = stage;
    user.ActiveStage = stage;
    StagePicked();
}

void NumberedStagePicker::destroyDialog() { DestroyWarningDialog(); }

}  // namespace Quendle::Container::MenuParts
