/*
 * Assembles an error dialog and a two-state options menu out of interface parts and hands back
 * pointers to them, leaving the wiring of clicks and triggers to the caller. For the menu, the
 * view and the options are sibling states under one machine object, joined by a branch in each
 * direction. The pointers are plain ones into objects the scene holds, so they are good only while
 * those objects exist.
 */
#include "_PROJECT/scenes/SceneParts.h"

#include "engine/ui/Build.h"
#include "framework/state_machine/Branch.h"
#include "framework/state_machine/ConditionSet.h"
#include "framework/state_machine/State.h"
#include "framework/state_machine/StateMachine.h"

namespace Quendle::Container::SceneParts {

using namespace Engine;
namespace SM = TarnwickCore::StateMachine;

// Works on whatever the button has: without an image the colour is skipped, and without a child
// named "Text" that carries a text the font size is.
void Style(Ui::Button& button) {
    if (auto* image = button.image()) image->color = Colours::Button;
    if (auto* text = button.transform().Find("Text"))
        if (auto* label = text->gameObject().GetComponent<Ui::Text>()) label->fontSize = 30;
}

BuiltDialog AddErrorDialog(GameObject& canvas) {
    BuiltDialog built;
    auto& dialog = Ui::AddRect(canvas, "ErrorDialog", {.position = {}, .size = {900, 500}});
    // Being first among the canvas's children puts the dialog behind its siblings, so showing it
    // takes a move to the front as well as a raised alpha.
    dialog.transform().SetAsFirstSibling();
    Ui::AddImage(dialog, "Panel", {.rect = {.position = {}, .size = {900, 500}}, .color = Colours::Panel});
    built.parts.dialog = &Ui::AddCanvasGroup(dialog, 0);
    built.parts.title = &Ui::AddText(dialog, "Title", "Oops...", {.rect = {.position = {0, 170}, .size = {800, 80}}, .fontSize = 48});
    built.parts.text = &Ui::AddText(dialog, "Message", "", {.rect = {.position = {0, 20}, .size = {800, 200}}, .fontSize = 32});
    built.dismiss = &Ui::AddButton(dialog, "DismissButton", {.rect = {.position = {0, -170}, .size = {240, 80}}, .label = "OK"});
    Style(*built.dismiss);
    return built;
}

namespace {

// Makes the branch a child object of the state it leaves and appends it to that state's list, so
// branches stand in the order of the calls. The condition set sits on the same object, where the
// caller then adds the condition itself.
SM::Branch& AddBranch(SM::State& from, SM::State& to, const std::string& name) {
    auto& object = from.gameObject().CreateChild(name);
    auto& branch = object.AddComponent<SM::Branch>();
    object.AddComponent<SM::ConditionSet>();
    branch._NextState = &to;
    from._Branches.emplace_back(&branch);
    return branch;
}

}  // namespace

OptionsView AddOptionsView(GameObject& canvas, const std::string& name) {
    OptionsView built;
    // The name prefixes the main objects, so two menus on one canvas stay apart: "Map" gives
    // "MapMachine", "MapView" and "MapOptions".
    auto& machineObject = Ui::AddRect(canvas, name + "Machine", {.position = {}, .size = {1920, 1080}});
    auto& machine = machineObject.AddComponent<SM::StateMachine>();

    auto& view = Ui::AddRect(machineObject, name + "View", {.position = {}, .size = {1920, 1080}});
    auto& viewState = view.AddComponent<SM::State>();
    auto& options = Ui::AddRect(machineObject, name + "Options", {.position = {}, .size = {1920, 1080}});
    auto& optionsState = options.AddComponent<SM::State>();
    // The machine starts in the view, which must agree with the options object being switched off
    // at the end.
    machine._InitialState = &viewState;

    auto& open = AddBranch(viewState, optionsState, name + "View->Options");
    built.optionsTrigger = &open.gameObject().AddComponent<OptionsMenuTrigger::Condition>();
    auto& back = AddBranch(optionsState, viewState, name + "Options->View");
    built.backTrigger = &back.gameObject().AddComponent<OptionsMenuTrigger::Condition>();

    Ui::AddImage(options, "Shade", {.rect = {.position = {}, .size = {1920, 1080}}, .color = Colours::Dim});
    // The close button and title hang under this panel, while the shade is its sibling, added
    // earlier so that it lies behind.
    built.panel = &Ui::AddRect(options, name + "OptionsPanel", {.position = {}, .size = {700, 600}});
    Ui::AddImage(*built.panel, "Panel", {.rect = {.position = {}, .size = {700, 600}}, .color = Colours::Panel});
    Ui::AddText(*built.panel, "Title", "Options", {.rect = {.position = {0, 240}, .size = {600, 80}}, .fontSize = 44, .raycastTarget = false});
    built.close = &Ui::AddButton(*built.panel, "CloseOptionsButton", {.rect = {.position = {0, -230}, .size = {240, 80}}, .label = "Close"});
    Style(*built.close);
    // Only the current state shows: the menu stays hidden until it is opened.
    options.SetActive(false);
    built.view = &view;
    built.options = &options;
    return built;
}

}  // namespace Quendle::Container::SceneParts
