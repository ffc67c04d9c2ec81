/*
 * Assembles the sign-in screen in code: it makes the canvas, adds a Login component on an object
 * of its own, then creates the widgets and hands Login pointers to those it works with. Clicks go
 * the other way, each button being bound to a Login method. Creation order is also stacking order,
 * so the order of the blocks matters. Positions are centres measured from the middle of a 1920 by
 * 1080 screen, with y upwards.
 */
#include "_PROJECT/scenes/LoginScene.h"

#include "_PROJECT/Login.h"
#include "engine/ui/Bind.h"
#include "engine/ui/Build.h"
#include "engine/ui/Spinner.h"

namespace Quendle::Container {

using namespace Engine;

void BuildLoginScene(Scene& scene) {
    auto& canvasObject = scene.CreateObject("Canvas");
    Ui::AddCanvas(canvasObject);
    auto& login = scene.CreateObject("Login").AddComponent<Login>();

    // Hidden panels come first, so they lie behind the form until they are brought forward.
    // The busy overlay: a dimming pane over the whole screen, so that nothing can be clicked
    // while a sign-in runs, and the spinner.
    auto& loading = Ui::AddRect(canvasObject, "LoadingImage", {.position = {}, .size = {1920, 1080}});
    Ui::AddImage(loading, "Cover", {.rect = {.position = {}, .size = {1920, 1080}}, .color = {0, 0, 0, 0.4f}});
    Ui::AddImage(loading, "Spinner", {.rect = {.position = {}, .size = {120, 120}}}).gameObject().AddComponent<Ui::Spinner>();
    // Starts at zero, so the overlay exists but is unseen. Login holds the group, not the pane and
    // spinner inside it.
    login.loadingImage = &Ui::AddCanvasGroup(loading, 0, true, false);

    auto& dialog = Ui::AddRect(canvasObject, "ErrorDialog", {.position = {}, .size = {900, 500}});
    Ui::AddImage(dialog, "Panel", {.rect = {.position = {}, .size = {900, 500}}});
    login.errorDialog = &Ui::AddCanvasGroup(dialog, 0);
    login.errorTitleText = &Ui::AddText(dialog, "Title", "Oops...", {.rect = {.position = {0, 170}, .size = {800, 80}}, .fontSize = 48});
    // Left empty here, unlike the title, which has its text from the start; Login holds both
    // labels.
    login.errorText = &Ui::AddText(dialog, "Message", "", {.rect = {.position = {0, 20}, .size = {800, 200}}, .fontSize = 32});
    auto& dismiss = Ui::AddButton(dialog, "DismissButton", {.rect = {.position = {0, -170}, .size = {240, 80}}, .label = "OK"});
    Ui::Bind(dismiss.onClick, login, &Login::DismissErrorDialog);

    // Made after the two hidden panels, so it covers them, and before the form, so the form is
    // drawn over it. It takes no pointer input of its own.
    Ui::AddImage(canvasObject, "Background", {.rect = {.position = {}, .size = {1920, 1080}}, .raycastTarget = false});
    Ui::AddText(canvasObject, "Title", "Quendle", {.rect = {.position = {0, 380}, .size = {800, 120}}, .fontSize = 72, .raycastTarget = false});
    login.usernameInputField =
        &Ui::AddInputField(canvasObject, "UsernameField", {.rect = {.position = {0, 120}, .size = {600, 80}}, .placeholder = "Username"});
    login.passwordInputField = &Ui::AddInputField(
        canvasObject, "PasswordField",
        {.rect = {.position = {0, 0}, .size = {600, 80}}, .contentType = Ui::ContentType::Password, .placeholder = "Password"});
    auto& signIn = Ui::AddButton(canvasObject, "LoginButton", {.rect = {.position = {0, -140}, .size = {320, 90}}, .label = "Log in"});
    Ui::Bind(signIn.onClick, login, &Login::OnLoginClicked);
    auto& help = Ui::AddButton(canvasObject, "HelpButton", {.rect = {.position = {820, 460}, .size = {120, 80}}, .label = "?"});
    Ui::Bind(help.onClick, login, &Login::OnHelpClicked);
    auto& exit = Ui::AddButton(canvasObject, "ExitButton", {.rect = {.position = {-820, 460}, .size = {120, 80}}, .label = "Exit"});
    Ui::Bind(exit.onClick, login, &Login::OnExitClicked);
    login.exitBtn = &exit;
    // Spans x 580 to 940 and y -525 to -475, just inside the screen's edges at 960 and -540.
    login.versionNumber =
        &Ui::AddText(canvasObject, "VersionNumber", "", {.rect = {.position = {760, -500}, .size = {360, 50}}, .fontSize = 24, .raycastTarget = false});
}

}  // namespace Quendle::Container
