// The buttons the hub's views share: the sign-out button's avatar picture, the teacher's way
// back to the stage picker, and the options button whose menu opens and closes through the
// view's state machine (a condition of the view's machine is triggered).
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "framework/state_machine/conditions/TriggeredCondition.h"

namespace Quendle::Container {

// Teachers only: back to the stage picker. The button is shown to teachers alone.
class TeacherBackButton final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> button;  // the button's object (set in the scene)

    // Hides the button for anyone but a teacher.
    void Start() override;
    void OnClick();
};

class OptionsMenuTrigger final : public Engine::Behaviour {
public:
    using Condition = TarnwickCore::StateMachine::Conditions::TriggeredCondition;
    // Each condition belongs to a branch of the view's state machine; a view this scene does
    // not have leaves its conditions unset.
    Engine::Ref<Condition> stageOptionsTrigger, levelOptionsTrigger, gameOptionsTrigger;
    Engine::Ref<Condition> stageBackTrigger, levelBackTrigger, gameBackTrigger;
    int menuFrom = 0;  // 1 stage, 2 level, 3 game: the view that opened the menu; 0 before any

    // Opens the options of the view that is showing: stage, then level, then game.
    void OptionsClicked();
    // Closes the menu back to the view that opened it.
    void BackClicked();
};

}  // namespace Quendle::Container

// The sign-out button of the maps: shows the avatar of the stage being played.
class LogOutButtonLogic final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Ui::Image> logOutImage;  // set in the scene
    int stage = 0;

    void Start() override;
    static std::string AvatarKey(int stage);  // "Assets/_PROJECT/Sprites/Icons/map_avatar_stage{0}.png"

private:
    Engine::Routine LoadAvatar();
};
