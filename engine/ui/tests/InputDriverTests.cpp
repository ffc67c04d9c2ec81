/*
 * Drives the UI by object name, as a player would, and checks what the input driver reports and
 * which callbacks fire. The first tests ask whether an object is shown, what text it displays, and
 * whether a click or drag by name reaches it through the hit test. The scene tests register
 * builder functions with a headless player, load the scenes by name and run frames between steps,
 * because screens are replaced while the driver and event system live on. The last test places
 * presses just before, during and after such a change and counts which button acted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Bind.h"
#include "engine/ui/tests/UiFixture.h"

using namespace Engine;
using namespace Engine::Ui;
using ::testing::ElementsAre;
using UiTests::DropRecorder;
using UiTests::PointerRecorder;
using UiTests::UiTest;
using UiTests::UiWorld;

namespace {

TEST(InputDriverShown, IsShownFollowsActivationCanvasesGroupsAndGraphics) {
    struct Case {
        const char* what;
        // Receives the world and the dialog, so a case can alter the dialog, its parent panel or
        // the whole canvas.
        std::function<void(UiWorld&, GameObject& dialog)> change;
        bool shown;
    };
    const Case cases[] = {
        {"a plain dialog", [](UiWorld&, GameObject&) {}, true},
        {"inactive", [](UiWorld&, GameObject& d) { d.SetActive(false); }, false},
        {"group alpha 0", [](UiWorld&, GameObject& d) { AddCanvasGroup(d, 0); }, false},
        {"parent group alpha 0", [](UiWorld&, GameObject& d) { AddCanvasGroup(*d.parent(), 0); }, false},
        {"faint but visible", [](UiWorld&, GameObject& d) { AddCanvasGroup(d, 0.1f); }, true},
        {"canvas disabled", [](UiWorld& w, GameObject&) { w.canvas.SetEnabled(false); }, false},
        {"its image disabled", [](UiWorld&, GameObject& d) { d.GetComponent<Image>()->SetEnabled(false); }, false},
        {"moved behind, still shown", [](UiWorld&, GameObject& d) { d.transform().SetAsFirstSibling(); }, true},
    };
    for (const auto& c : cases) {
        UiWorld w;
        GameObject& panel = AddRect(w.canvas, "Panel");
        GameObject& dialog = AddImage(panel, "ErrorDialog").gameObject();
        c.change(w, dialog);
        EXPECT_EQ(w.input.IsShown("ErrorDialog"), c.shown) << c.what;
    }
    UiWorld w;
    // A name that matches nothing counts as not shown.
    EXPECT_FALSE(w.input.IsShown("NoSuchObject"));
}

TEST_F(UiTest, TextReadsWhatTheObjectShows) {
    GameObject& dialog = AddImage(canvas, "ErrorDialog").gameObject();
    AddText(dialog, "Title", "Oops...");
    AddButton(canvas, "LoginButton", {.label = "Log in"});
    InputField& pass = AddInputField(canvas, "PasswordField", {.contentType = ContentType::Password, .placeholder = "Password"});
    pass.SetText("hunter2");
    EXPECT_EQ(input.Text("ErrorDialog/Title"), "Oops...");
    EXPECT_EQ(input.Text("ErrorDialog"), "Oops...") << "the first label below";
    EXPECT_EQ(input.Text("LoginButton"), "Log in");
    // Seven characters typed give seven asterisks: the driver reads the masked display, neither
    // the stored password nor the placeholder.
    EXPECT_EQ(input.Text("PasswordField"), "*******");
    // A missing object reads as empty text, so an empty result alone does not prove that the
    // object exists.
    EXPECT_EQ(input.Text("Missing"), "");
}

TEST_F(UiTest, ClickByNameGoesThroughTheHitTest) {
    Button& login = AddButton(canvas, "LoginButton");
    int clicks = 0;
    login.onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(input.Click("LoginButton"));
    EXPECT_EQ(clicks, 1);

    // Added later and as large as the 1920 x 1080 screen, this image lies above the button at
    // every point. Click reports false because the press would not land on the named object.
    GameObject& busy = AddImage(canvas, "Busy", {.rect = {.position = {}, .size = {1920, 1080}}}).gameObject();
    EXPECT_FALSE(input.Click("LoginButton")) << "the busy overlay is on top";
    EXPECT_EQ(clicks, 1);
    busy.SetActive(false);
    EXPECT_TRUE(input.Click("LoginButton"));
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(input.Click("NoSuchButton"));
}

TEST_F(UiTest, DragByNameMovesFromCentreToCentre) {
    GameObject& key = AddImage(canvas, "Key_8_p", {.rect = {.position = {-400, 0}}}).gameObject();
    GameObject& box = AddImage(canvas, "SoundBox_1", {.rect = {.position = {400, 0}}}).gameObject();
    key.AddComponent<PointerRecorder>(journal, "Key");
    box.AddComponent<DropRecorder>(journal, "Box");
    // The 2 is the number of drag steps and gives the two "Key.Drag" entries below. The pointer
    // travels from (560, 540) to (1360, 540), the centres of the two images.
    ASSERT_TRUE(input.Drag("Key_8_p", "SoundBox_1", 2));
    // Both recorders write to one journal, so the order across objects is checked too: the box
    // gets its drop after the key's Up and before its EndDrag.
    EXPECT_THAT(*journal, ElementsAre("Key.Down", "Key.BeginDrag", "Key.Drag", "Key.Drag", "Key.Up", "Box.Drop(Key_8_p)",
                                      "Key.EndDrag", "Key.Release"));
    EXPECT_FALSE(input.Drag("Key_8_p", "Nowhere"));
}

// A small sign-in screen built the way scene builders build: fields, a button bound to a
// component, a dialog shown by its canvas group.
class SignIn : public Behaviour {
public:
    // BuildSignIn fills these references while building the scene; the click handler uses them
    // without checking.
    Ref<InputField> usernameField, passwordField;
    Ref<CanvasGroup> dialog;
    Ref<Text> dialogText;
    std::string seenName, seenPassword;
    // Copies both fields first, so the test can read the name even when the empty password leads
    // to the dialog.
    void OnLoginClicked() {
        seenName = usernameField->text();
        seenPassword = passwordField->text();
        if (seenPassword.empty()) {
            dialogText->SetText("Password cannot be empty");
            dialog->alpha = 1;
            // Alpha alone would show the dialog behind the form, since it was created first. As
            // last sibling it also covers the login button and takes its presses.
            dialog->gameObject().transform().SetAsLastSibling();
        }
    }
};

void BuildSignIn(Scene& scene) {
    auto& canvas = AddCanvas(scene.CreateObject("Canvas"));
    auto& login = scene.CreateObject("Login").AddComponent<SignIn>();
    // Created before the fields and the button, so it starts at the bottom of the draw order; the
    // group with alpha 0 keeps it hidden until the handler raises it.
    GameObject& dialog = AddImage(canvas, "ErrorDialog", {.rect = {.position = {}, .size = {600, 300}}}).gameObject();
    login.dialog = Ref<CanvasGroup>(AddCanvasGroup(dialog, 0));
    login.dialogText = Ref<Text>(AddText(dialog, "Body", ""));
    login.usernameField = Ref<InputField>(AddInputField(canvas, "UsernameField", {.rect = {.position = {0, 80}, .size = {400, 60}}}));
    login.passwordField = Ref<InputField>(
        AddInputField(canvas, "PasswordField", {.rect = {.position = {0, 0}, .size = {400, 60}}, .contentType = ContentType::Password}));
    Bind(AddButton(canvas, "LoginButton", {.rect = {.position = {0, -80}}, .label = "Log in"}).onClick, login, &SignIn::OnLoginClicked);
}

TEST(InputDriverScene, ASignInScreenCanBeFilledAndPressedByName) {
    HeadlessPlayer player;
    // Registered under its full asset path but loaded below by the bare scene name.
    player.runtime().RegisterScene("Assets/Scenes/SignInScene.unity", BuildSignIn);
    InputDriver input(player);
    ASSERT_NE(player.LoadScene("SignInScene"), nullptr);
    player.RunFrame();

    // The hidden dialog lies first in draw order, so it does not cover the form.
    ASSERT_TRUE(input.Type("UsernameField", "ann"));
    ASSERT_TRUE(input.Click("LoginButton"));
    auto* login = FindObjectOfType<SignIn>();
    EXPECT_EQ(login->seenName, "ann");
    EXPECT_TRUE(input.IsShown("ErrorDialog"));
    EXPECT_EQ(input.Text("ErrorDialog/Body"), "Password cannot be empty");
    EXPECT_FALSE(input.Click("LoginButton")) << "the dialog is now in front";

    // The event system lives in the persistent scene and serves the next scene as well.
    ASSERT_NE(player.LoadScene("SignInScene"), nullptr);
    player.RunFrame();
    // The password goes in first this time: typing finds its field by name and does not depend on
    // the order of the fields.
    ASSERT_TRUE(input.Type("PasswordField", "pw"));
    ASSERT_TRUE(input.Type("UsernameField", "bob"));
    ASSERT_TRUE(input.Click("LoginButton"));
    // Looked up again because the earlier pointer belongs to the screen that the second load
    // replaced.
    login = FindObjectOfType<SignIn>();
    EXPECT_EQ(login->seenName, "bob");
    EXPECT_EQ(login->seenPassword, "pw");
    EXPECT_FALSE(input.IsShown("ErrorDialog"));
    EXPECT_EQ(FindObjectsOfType<EventSystem>().size(), 1u);
}

}  // namespace

namespace {

// Two screens with a button at the same place: a film's "Skip" and a picker's "Replay".
int g_skips = 0, g_replays = 0;
// The counters are globals, so the listeners need no captures and the counts outlive the scene
// that raised them.
void BuildFilm(Scene& scene) {
    auto& canvas = AddCanvas(scene.CreateObject("Canvas"));
    AddButton(canvas, "Skip", {.rect = {.position = {0, 0}, .size = {300, 200}}, .label = "Skip"}).onClick.AddListener([] { ++g_skips; });
}
// The same rect as the film's button, so a press at the screen centre would hit whichever of the
// two is there.
void BuildPicker(Scene& scene) {
    auto& canvas = AddCanvas(scene.CreateObject("Canvas"));
    AddButton(canvas, "Replay", {.rect = {.position = {0, 0}, .size = {300, 200}}, .label = "Replay"}).onClick.AddListener([] { ++g_replays; });
}

TEST(InputDriverScene, APressMadeOnOneScreenNeverActsOnTheNext) {
    struct Case {
        const char* what;
        // Runs the press around the change of screen, which the film asks for (it ends).
        std::function<void(HeadlessPlayer&, InputDriver&)> press;
        // Expected counts after the press; 0, 0 means that the press was dropped and acted on
        // neither screen.
        int skips, replays;
    };
    const Vector2 at{960, 540};
    const Case cases[] = {
        {"a press made as the film ends lands after the picker came",
         [at](HeadlessPlayer& p, InputDriver& in) {
             // The film's button must not get the press, as its screen is on the way out, nor the
             // picker's, which was not yet there to aim at.
             SceneManager::LoadScene("Picker");
             in.ClickAt(at);  // the load and the press come in the same frame, the load first
             p.RunFrame();
         },
         0, 0},
        {"a finger down on the film, lifted on the picker",
         [at](HeadlessPlayer& p, InputDriver& in) {
             in.Down(at);
             p.RunFrame();
             SceneManager::LoadScene("Picker");
             p.RunFrame();
             // The finger moves 30 pixels and comes back, and Replay lies under it when it lifts.
             // No click may follow, because the press began on another screen.
             in.Move(at + Vector2{30, 0});
             in.Up(at);
             p.RunFrame();
         },
         0, 0},
        {"a press on the picker once it is shown",
         [at](HeadlessPlayer& p, InputDriver& in) {
             SceneManager::LoadScene("Picker");
             p.RunFrame();
             // No frame is run afterwards: the click has been delivered by the time ClickAt
             // returns.
             in.ClickAt(at);
         },
         0, 1},
        {"a press on the film before it ends",
         [at](HeadlessPlayer& p, InputDriver& in) {
             // The click completes before the load is asked for, so Skip counts it.
             in.ClickAt(at);
             SceneManager::LoadScene("Picker");
             p.RunFrame();
         },
         1, 0},
    };
    for (const auto& c : cases) {
        HeadlessPlayer player;
        player.runtime().RegisterScene("Assets/Scenes/Film.unity", BuildFilm);
        player.runtime().RegisterScene("Assets/Scenes/Picker.unity", BuildPicker);
        InputDriver input(player);
        ASSERT_NE(player.LoadScene("Film"), nullptr);
        player.RunFrame();
        // Reset for each case, since the globals carry over from the one before.
        g_skips = g_replays = 0;
        c.press(player, input);
        EXPECT_EQ(g_skips, c.skips) << c.what;
        EXPECT_EQ(g_replays, c.replays) << c.what;
        // The next press is whole again.
        EXPECT_FALSE(input.events().isPointerDown()) << c.what;
        if (GameObject::Find("Replay")) {
            // One more click must add exactly one: from 1 to 2 in the case that already pressed
            // Replay, from 0 to 1 in the others. A press left over from the change of screen would
            // upset this.
            EXPECT_TRUE(input.Click("Replay")) << c.what;
            EXPECT_EQ(g_replays, c.replays + 1) << c.what;
        }
    }
}

}  // namespace
