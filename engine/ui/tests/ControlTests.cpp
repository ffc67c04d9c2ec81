/*
 * Tests buttons, input fields, canvas groups, sliders and sprite names, mostly by simulated clicks
 * and typing aimed at objects by name. Tests on the UiTest fixture share its canvas, input and
 * player within one test; the table-driven ones that need a canvas build a new UiWorld for each
 * row, so a group or overlay added by one row cannot affect the next. Listeners write into local
 * variables captured by reference, and the checks compare those with what the controls report.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/Bind.h"
#include "engine/ui/tests/UiFixture.h"

using namespace Engine;
using namespace Engine::Ui;
using ::testing::ElementsAre;
using UiTests::UiTest;
using UiTests::UiWorld;

namespace {

TEST(ButtonClicks, FireOnlyWhenActiveEnabledInteractableAndNotUnderANonInteractableGroup) {
    struct Case {
        const char* what;
        std::function<void(GameObject& panel, Button& button)> change;
        // How often onClick must fire for one simulated click: 1 or 0.
        int clicks;
    };
    // AddCanvasGroup takes the alpha second and the interactable flag third. Alpha 0 alone stops
    // the click, because a faded-out group takes its graphics out of hit testing.
    const Case cases[] = {
        {"a plain button", [](GameObject&, Button&) {}, 1},
        {"not interactable", [](GameObject&, Button& b) { b.interactable = false; }, 0},
        {"button component disabled", [](GameObject&, Button& b) { b.SetEnabled(false); }, 0},
        {"group above not interactable", [](GameObject& p, Button&) { AddCanvasGroup(p, 1, false); }, 0},
        {"group above faded out, though interactable", [](GameObject& p, Button&) { AddCanvasGroup(p, 0); }, 0},
        {"group that ignores a non-interactable parent",
         [](GameObject& p, Button& b) {
             // The panel's group forbids interaction, but the button's own group ignores its
             // parents, so the panel's flag is not counted and the click goes through.
             AddCanvasGroup(p, 1, false);
             AddCanvasGroup(b.gameObject()).ignoreParentGroups = true;
         },
         1},
    };
    for (const auto& c : cases) {
        UiWorld w;
        GameObject& panel = AddRect(w.canvas, "Panel", {.position = {}, .size = {500, 500}});
        Button& button = AddButton(panel, "OkButton", {.label = "OK"});
        int clicks = 0;
        button.onClick.AddListener([&] { ++clicks; });
        // The change comes after the button is built and before the click, so it acts on a
        // finished control.
        c.change(panel, button);
        w.input.Click("OkButton");
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST_F(UiTest, AButtonThatTakesNoClicksStillCoversWhatIsBehindIt) {
    Button& behind = AddButton(canvas, "Behind");
    // Both buttons have the same parent and the default rect, so they overlap, and the later
    // sibling lies on top.
    Button& front = AddButton(canvas, "Front");
    int behindClicks = 0;
    behind.onClick.AddListener([&] { ++behindClicks; });
    // The interactable flag plays no part in hit testing, so the front button still takes the hit
    // and shields the one behind it.
    front.interactable = false;
    EXPECT_FALSE(input.Click("Behind")) << "the front button is hit";
    EXPECT_EQ(behindClicks, 0);
}

TEST_F(UiTest, BoundClicksFollowTheTargetsLifetime) {
    struct Counter : Behaviour {
        int count = 0;
        void Hit() { ++count; }
    };
    Button& button = AddButton(canvas, "Go");
    // The counter sits on an object of its own, so it can be destroyed while the button lives on.
    auto& counter = GameObject::Create("Counter").AddComponent<Counter>();
    Bind(button.onClick, counter, &Counter::Hit);
    input.Click("Go");
    EXPECT_EQ(counter.count, 1);
    // Destroyed at once, without waiting for a frame. The counter reference must not be read after
    // this, which is why the next check looks at the result of Click instead of the count.
    DestroyImmediate(&counter.gameObject());
    EXPECT_TRUE(input.Click("Go")) << "a click after the target is gone does nothing, safely";
}

TEST_F(UiTest, APasswordFieldKeepsTheTextAndShowsOnlyTheMask) {
    InputField& field = AddInputField(canvas, "PasswordField", {.contentType = ContentType::Password, .placeholder = "Password"});
    std::vector<std::string> changes, ends;
    field.onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    field.onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });
    Text& placeholder = *field.placeholder;

    // The hex escape ends before the t because t is not a hex digit; a letter from a to f in its
    // place would be read as part of the escape.
    ASSERT_TRUE(input.Type("PasswordField", "s3cr\xE2\x82\xACt"));  // six characters, eight bytes
    EXPECT_EQ(field.text(), "s3cr\xE2\x82\xACt");
    EXPECT_EQ(field.displayText(), "******") << "one asterisk per character, not per byte";
    EXPECT_EQ(field.textComponent->text(), "******");
    EXPECT_EQ(input.Text("PasswordField"), "******");
    EXPECT_FALSE(placeholder.enabled());
    // The whole string arrives as one change, and Type also ends the edit, so each list holds a
    // single entry.
    EXPECT_THAT(changes, ElementsAre("s3cr\xE2\x82\xACt"));
    EXPECT_THAT(ends, ElementsAre("s3cr\xE2\x82\xACt"));
    EXPECT_EQ(input.Dump().find("s3cr"), std::string::npos) << "the screen dump never shows the password";

    // Typing again replaces the text (focusing selects it all); a backspace removes one character.
    ASSERT_TRUE(input.Type("PasswordField", "ab\xE2\x82\xAC\b"));
    // The backspace removes all three bytes of the last character. Removing one byte would leave a
    // broken UTF-8 sequence behind "ab".
    EXPECT_EQ(field.text(), "ab");
    EXPECT_EQ(field.displayText(), "**");

    ASSERT_TRUE(input.Type("PasswordField", ""));
    EXPECT_EQ(field.text(), "");
    EXPECT_TRUE(placeholder.enabled());

    // The type is switched on a live field, and text set afterwards is shown unmasked.
    field.contentType = ContentType::Standard;
    field.SetText("ann");
    EXPECT_EQ(field.displayText(), "ann");
}

TEST(InputFields, TypingNeedsAnInteractableUncoveredField) {
    struct Case {
        const char* what;
        std::function<void(UiWorld&, InputField&)> change;
        // Used twice below: as the expected result of Type and to choose the text the field must
        // hold afterwards.
        bool typed;
    };
    const Case cases[] = {
        {"a plain field", [](UiWorld&, InputField&) {}, true},
        {"not interactable", [](UiWorld&, InputField& f) { f.interactable = false; }, false},
        {"under a non-interactable group", [](UiWorld&, InputField& f) { AddCanvasGroup(f.gameObject(), 1, false); }, false},
        {"covered by an overlay",
         [](UiWorld& w, InputField&) { AddImage(w.canvas, "Overlay", {.rect = {.position = {}, .size = {1920, 1080}}}); }, false},
        {"under an overlay faded out",
         [](UiWorld& w, InputField&) { AddCanvasGroup(AddImage(w.canvas, "Overlay", {.rect = {.position = {}, .size = {1920, 1080}}}).gameObject(), 0); },
         true},
        {"an overlay moved behind",
         [](UiWorld& w, InputField&) {
             GameObject& overlay = AddImage(w.canvas, "Overlay", {.rect = {.position = {}, .size = {1920, 1080}}}).gameObject();
             // As first sibling the overlay comes before the field in the depth-first walk, so the
             // field ranks above it and takes the hit.
             overlay.transform().SetAsFirstSibling();
         },
         true},
        {"faded out itself", [](UiWorld&, InputField& f) { AddCanvasGroup(f.gameObject(), 0); }, false},
    };
    for (const auto& c : cases) {
        UiWorld w;
        InputField& field = AddInputField(w.canvas, "UsernameField", {.text = "old"});
        c.change(w, field);
        EXPECT_EQ(w.input.Type("UsernameField", "ann"), c.typed) << c.what;
        // A refused attempt must leave "old" as it was, neither cleared nor added to.
        EXPECT_EQ(field.text(), c.typed ? "ann" : "old") << c.what;
    }
}

TEST_F(UiTest, PressingElsewhereEndsEditingAndSetTextNotifiesOnlyOnChange) {
    // Placed at y 200 and -200 so that neither control covers the other when clicked.
    InputField& field = AddInputField(canvas, "Field", {.rect = {.position = {0, 200}}});
    AddButton(canvas, "Elsewhere", {.rect = {.position = {0, -200}}});
    std::vector<std::string> ends;
    int changes = 0;
    field.onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });
    field.onValueChanged.AddListener([&](const std::string&) { ++changes; });

    input.Click("Field");
    EXPECT_TRUE(field.isFocused());
    // Queued text is handled when the next frame runs. Unlike Type, this leaves the field focused,
    // so no end-edit has been reported yet.
    input.events().QueueText("hi");
    player.RunFrame();
    EXPECT_TRUE(ends.empty());
    input.Click("Elsewhere");
    EXPECT_FALSE(field.isFocused());
    EXPECT_THAT(ends, ElementsAre("hi"));

    // Typing "hi" was counted as a change, so the count restarts before the calls that must stay
    // silent.
    changes = 0;
    field.SetText("hi");
    EXPECT_EQ(changes, 0);
    // The text does differ here, so only the choice of method keeps the listener quiet; the label
    // must still follow.
    field.SetTextWithoutNotify("quiet");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(field.textComponent->text(), "quiet");
}

TEST(CanvasGroups, CombineDownTheTree) {
    struct Case {
        const char* what;
        float outerAlpha, innerAlpha;
        bool outerInteractable, innerInteractable;
        bool outerBlocks, innerBlocks;
        bool innerIgnoresParents;
        bool outerEnabled;
        float alpha;
        bool interactable, blocks;
    };
    // Values follow the field order above: settings of the two groups first, then the three
    // expected results. In the first row 0.5 x 0.5 gives 0.25; in the row that ignores parents the
    // result is the inner 0.8, not 0.4.
    const Case cases[] = {
        {"alphas multiply", 0.5f, 0.5f, true, true, true, true, false, true, 0.25f, true, true},
        {"interactable is ANDed", 1, 1, false, true, true, true, false, true, 1, false, true},
        {"blocks is ANDed", 1, 1, true, true, false, true, false, true, 1, true, false},
        {"ignoring parents stops the walk", 0.5f, 0.8f, false, true, false, true, true, true, 0.8f, true, true},
        {"a disabled group counts for nothing", 0, 1, false, true, false, true, false, false, 1, true, true},
    };
    for (const auto& c : cases) {
        UiWorld w;
        GameObject& outer = AddRect(w.canvas, "Outer");
        GameObject& inner = AddRect(outer, "Inner");
        // The leaf has no group of its own, so whatever it reports comes from the groups above it.
        GameObject& leaf = AddRect(inner, "Leaf");
        auto& og = AddCanvasGroup(outer, c.outerAlpha, c.outerInteractable, c.outerBlocks);
        // The row with the disabled group gives it alpha 0 and both flags off. Had it still
        // counted, the leaf would report 0 and false instead of 1 and true.
        og.SetEnabled(c.outerEnabled);
        AddCanvasGroup(inner, c.innerAlpha, c.innerInteractable, c.innerBlocks).ignoreParentGroups = c.innerIgnoresParents;
        EXPECT_FLOAT_EQ(EffectiveAlpha(leaf), c.alpha) << c.what;
        EXPECT_EQ(GroupsAllowInteraction(leaf), c.interactable) << c.what;
        EXPECT_EQ(GroupsBlockRaycasts(leaf), c.blocks) << c.what;
    }
}

TEST_F(UiTest, SliderValuesAreClampedAndChangesReported) {
    Slider& slider = AddSlider(canvas, "Progress");
    std::vector<float> seen;
    slider.onValueChanged.AddListener([&](const float& v) { seen.push_back(v); });
    slider.SetValue(0.25f);
    slider.SetValue(0.25f);
    slider.SetValue(7);
    slider.SetValue(-1);
    // Four calls give three events: the repeated 0.25 is no change, 7 is clamped to 1 and -1 to 0.
    EXPECT_THAT(seen, ElementsAre(0.25f, 1.0f, 0.0f));
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    // Within 0..10 the value 3.6 rounds to 4, and 4 / 10 gives the normalized 0.4.
    slider.SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider.value(), 4);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.4f);
}

TEST(Images, SpriteNamesAreFileNamesWithoutExtension) {
    EXPECT_EQ(SpriteName("Assets/_PROJECT/Sprites/textbox.png"), "textbox");
    // Only the last extension is cut, so a dot inside the name survives.
    EXPECT_EQ(SpriteName("pick_text.stage1.png"), "pick_text.stage1");
    EXPECT_EQ(SpriteName("large"), "large");
    EXPECT_EQ(SpriteName(""), "");
}

}  // namespace
