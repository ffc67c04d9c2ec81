// The object templates of the word scene, registered under their asset keys: the clapping
// activity, the clap bar, the celebrations, the counting and coding activities with their rows
// and markers; the spelling phase's templates are in KeyboardTemplates.cpp.
#include "Submodules/QDL_WB/ClapBarScript.h"
#include "Submodules/QDL_WB/ClapOptionsScript.h"
#include "Submodules/QDL_WB/SoundBoxSlotScript.h"
#include "Submodules/QDL_WB/SoundCodingScript.h"
#include "Submodules/QDL_WB/SoundOptionsScript.h"
#include "Submodules/QDL_WB/WordAssets.h"
#include "Submodules/QDL_WB/scenes/SceneLook.h"
#include "Submodules/QDL_WB/scenes/WordBuilderScenes.h"
#include "Submodules/QDL_MM/shared/Celebrations.h"
#include "engine/core/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/ui/Bind.h"

namespace Quendle::WordBuilder {

using namespace Engine;

namespace {

// Registering builds nothing yet: the factory is stored under the key and fills the root it is
// given when the template is made.
void Register(const std::string& key, std::string rootName, Runtime::TemplateFactory factory) {
    Runtime::Current().RegisterTemplate(key, std::move(rootName), std::move(factory));
}

// Clap buttons 1..count in a row below the bars' place; the rest are left out.
void BuildClapOptions(GameObject& root, int count) {
    root.transform().sizeDelta = {1200, 200};
    auto& script = root.AddComponent<ClapOptionsScript>();
    Ui::AddText(root, "Prompt", "How many claps?", {.rect = {.position = {0, 120}, .size = {800, 70}}, .fontSize = 44,
                                                      .alignment = Ui::TextAlignment::MiddleCenter, .color = Look::Ink, .raycastTarget = false});
    // Pointers to the script's button fields let the loop fill them by number. There are five, so
    // count must not exceed 5; with a count of 2, btn3 to btn5 keep their empty references.
    Ref<Ui::Button>* fields[] = {&script.btn1, &script.btn2, &script.btn3, &script.btn4, &script.btn5};
    for (int n = 1; n <= count; ++n) {
        // Centres the row on x 0 at steps of 190, which leaves 30 between buttons 160 wide. For a
        // count of 2 the centres are -95 and 95; for 5 they run from -380 to 380.
        float x = (static_cast<float>(n) - static_cast<float>(count + 1) / 2.0f) * 190.0f;
        *fields[n - 1] = Look::LabelledButton(root, Format("ClapButton_{0}", n), {x, 0}, {160, 160}, std::to_string(n), Look::Sun, 72, false);
    }
}

void BuildClapBar(GameObject& root) {
    root.SetTag("ClapBar");
    // The width of 300 is only a starting value, as the driver sizes the bars through
    // SetClapBarWidth.
    root.transform().sizeDelta = {300, 60};
    auto& image = root.AddComponent<Ui::Image>();
    image.color = Look::Sea;
    auto& button = root.AddComponent<Ui::Button>();
    Ui::Bind(button.onClick, root.AddComponent<ClapBarScript>(), &ClapBarScript::ClapBtnOnClick);
}

// The sound-block buttons 1..count: "How many sounds?".
void BuildSoundOptions(GameObject& root, int count) {
    root.transform().sizeDelta = {1200, 200};
    auto& script = root.AddComponent<SoundOptionsScript>();
    Ui::AddText(root, "Prompt", "How many sounds?", {.rect = {.position = {0, 190}, .size = {800, 70}}, .fontSize = 44,
                                                      .alignment = Ui::TextAlignment::MiddleCenter, .color = Look::Ink, .raycastTarget = false});
    // As with the clap buttons, the five fields set the upper limit for count, and fields above it
    // stay empty.
    Ref<Ui::Button>* fields[] = {&script.btn1, &script.btn2, &script.btn3, &script.btn4, &script.btn5};
    for (int n = 1; n <= count; ++n) {
        // The same centring with steps of 170 for buttons 140 wide: a count of 3 gives -170, 0 and
        // 170.
        float x = (static_cast<float>(n) - static_cast<float>(count + 1) / 2.0f) * 170.0f;
        *fields[n - 1] = Look::LabelledButton(root, Format("SoundButton_{0}", n), {x, 70}, {140, 140}, std::to_string(n), Look::Leaf, 64, false);
    }
}

// A row of n sound boxes, each a button with a label.
void BuildSoundBoxes(GameObject& root, int n) {
    // The width allows 100 for each box and 10 for each gap, the two ends included: three boxes
    // need 340, which is 3 * 100 + 4 * 10.
    root.transform().sizeDelta = {10.0f + 110.0f * static_cast<float>(n), 100};
    for (int k = 1; k <= n; ++k) {
        // The boxes are all created at the root's centre; their places along the row are not set
        // here.
        auto& box = Ui::AddButton(root, Format("SoundBox_{0}", k), {.rect = {.position = {}, .size = {100, 100}}});
        box.image()->color = Look::Paper;
        auto& slot = box.gameObject().AddComponent<SoundBoxSlotScript>();
        slot.soundBox = box;
        Ui::AddText(box, "Text", "", {.rect = {.position = {}, .size = {100, 100}}, .fontSize = 56,
                                       .alignment = Ui::TextAlignment::MiddleCenter, .color = Look::Ink, .raycastTarget = false});
    }
}

// What each code shows: a dot, a line, a smile, a bar.
const char* const kCodeSymbols[] = {"\u25CF", "\u2014", "\u25E1", "\u258D"};

// The coding buttons: Short only, or Short, Long, Smile and StandAlone.
void BuildSoundCodes(GameObject& root, int count) {
    root.transform().sizeDelta = {1200, 200};
    auto& script = root.AddComponent<SoundCodingScript>();
    Ui::AddText(root, "Prompt", "What kind of sound?", {.rect = {.position = {0, 190}, .size = {800, 70}}, .fontSize = 44,
                                                         .alignment = Ui::TextAlignment::MiddleCenter, .color = Look::Ink, .raycastTarget = false});
    // Each code fills two fields, its object and its button, so the two arrays must stay in the
    // same order. They hold four entries, as does kCodeSymbols, which makes 4 the highest count.
    Ref<GameObject>* objects[] = {&script.soundCode_1, &script.soundCode_2, &script.soundCode_3, &script.soundCode_4};
    Ref<Ui::Button>* buttons[] = {&script.btn1, &script.btn2, &script.btn3, &script.btn4};
    for (int n = 1; n <= count; ++n) {
        // A single button lands at 0; four land at -285, -95, 95 and 285.
        float x = (static_cast<float>(n) - static_cast<float>(count + 1) / 2.0f) * 190.0f;
        // The marker of a code takes its sign from the same table, so the button pressed and the
        // marker match. Code n reads entry n - 1: code 2 shows the line.
        auto& button = Look::LabelledButton(root, Format("SoundCode_{0}", n), {x, 70}, {160, 140}, kCodeSymbols[n - 1], Look::Sea, 64, false);
        *objects[n - 1] = &button.gameObject();
        *buttons[n - 1] = button;
    }
}

// A code's marker, shown under its box.
void BuildMarker(GameObject& root, int code) {
    // The code must be 1 to 4, since it indexes the symbol table. The symbol is raised by 45, so
    // its text box spans y 10 to 80 and reaches above the root, whose own top edge is at 30.
    root.transform().sizeDelta = {80, 60};
    Ui::AddText(root, "Symbol", kCodeSymbols[code - 1], {.rect = {.position = {0, 45}, .size = {90, 70}}, .fontSize = 64,
                                                          .alignment = Ui::TextAlignment::MiddleCenter, .color = Look::Sea, .raycastTarget = false});
}

}  // namespace

// Has to run before anything asks for one of these templates by its key. The keys are what the
// callers rely on, so a renamed key must be changed on both sides.
void RegisterTemplates() {
    Register(PrefabKey("ClapOptions_2"), "ClapOptions_2", [](GameObject& root) { BuildClapOptions(root, 2); });
    // The 4 in this key is not the number of buttons: this template offers five, while
    // ClapOptions_2 offers two.
    Register(PrefabKey("ClapOptions_4"), "ClapOptions_4", [](GameObject& root) { BuildClapOptions(root, 5); });
    Register(PrefabKey("ClapBar"), "ClapBar", BuildClapBar);

    // The celebrations are the ones every game shares.
    Shared::RegisterCelebrations();

    Register(PrefabKey("SoundOptions"), "SoundOptions", [](GameObject& root) { BuildSoundOptions(root, 3); });
    Register(PrefabKey("SoundOptions2"), "SoundOptions2", [](GameObject& root) { BuildSoundOptions(root, 5); });
    // Rows exist for 1 to 6 boxes, one template each. The lambda captures n by value because the
    // factory can run after the loop has ended.
    for (int n = 1; n <= 6; ++n)
        Register(PrefabKey(Format("SoundBoxes_{0}", n)), Format("SoundBoxes_{0}", n), [n](GameObject& root) { BuildSoundBoxes(root, n); });
    Register(PrefabKey("SoundCodes_1"), "SoundCodes_1", [](GameObject& root) { BuildSoundCodes(root, 1); });
    Register(PrefabKey("SoundCodes_4"), "SoundCodes_4", [](GameObject& root) { BuildSoundCodes(root, 4); });
    for (int code = 1; code <= 4; ++code) {
        // The key's ending comes from SoundCodingScript::MarkerName, so the name of a marker is
        // decided in one place and a change there carries over to the registration.
        std::string name = "SoundCode_" + SoundCodingScript::MarkerName(code);
        Register(PrefabKey(name), name, [code](GameObject& root) { BuildMarker(root, code); });
    }
    // Registers the spelling phase's templates too, so one call to RegisterTemplates covers every
    // phase.
    RegisterKeyboardTemplates();
}

}  // namespace Quendle::WordBuilder
