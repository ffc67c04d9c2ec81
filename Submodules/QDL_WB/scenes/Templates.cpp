// The object templates of the word scene, registered under their asset keys: the clapping
// activity, the clap bar, the celebrations, and stand-ins for the activities that follow.
#include "Submodules/QDL_WB/ClapBarScript.h"
#include "Submodules/QDL_WB/ClapOptionsScript.h"
#include "Submodules/QDL_WB/StandInActivities.h"
#include "Submodules/QDL_WB/WordAssets.h"
#include "Submodules/QDL_WB/scenes/SceneLook.h"
#include "Submodules/QDL_WB/scenes/WordBuilderScenes.h"
#include "engine/core/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/ui/Bind.h"

namespace Quendle::WordBuilder {

using namespace Engine;

namespace {

void Register(const std::string& key, std::string rootName, Runtime::TemplateFactory factory) {
    Runtime::Current().RegisterTemplate(key, std::move(rootName), std::move(factory));
}

// Clap buttons 1..count in a row below the bars' place; the rest are left out.
void BuildClapOptions(GameObject& root, int count) {
    root.transform().sizeDelta = {1200, 200};
    auto& script = root.AddComponent<ClapOptionsScript>();
    Ui::AddText(root, "Prompt", "How many claps?", {.rect = {.position = {0, 120}, .size = {800, 70}}, .fontSize = 44,
                                                      .alignment = Ui::TextAlignment::MiddleCenter, .color = Look::Ink, .raycastTarget = false});
    Ref<Ui::Button>* fields[] = {&script.btn1, &script.btn2, &script.btn3, &script.btn4, &script.btn5};
    for (int n = 1; n <= count; ++n) {
        float x = (static_cast<float>(n) - static_cast<float>(count + 1) / 2.0f) * 190.0f;
        *fields[n - 1] = Look::LabelledButton(root, Format("ClapButton_{0}", n), {x, 0}, {160, 160}, std::to_string(n), Look::Sun, 72);
    }
}

void BuildClapBar(GameObject& root) {
    root.SetTag("ClapBar");
    root.transform().sizeDelta = {300, 60};
    auto& image = root.AddComponent<Ui::Image>();
    image.color = Look::Sea;
    auto& button = root.AddComponent<Ui::Button>();
    Ui::Bind(button.onClick, root.AddComponent<ClapBarScript>(), &ClapBarScript::ClapBtnOnClick);
}

// A celebration: a banner over the whole screen while its animation plays.
void BuildCelebration(GameObject& root, const std::string& kind) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = kind;
    controller->states = {{kind, 5, false}};
    root.AddComponent<Animator>().SetRuntimeAnimatorController(controller);
    auto& overlay = root.CreateChild("CelebrationCanvas");
    Ui::AddCanvas(overlay, {.sortingOrder = 20});
    Ui::AddCanvasGroup(overlay, 1, false, false);
    Ui::AddText(overlay, "Banner", "Well done!", {.rect = {.position = {0, 80}, .size = {1000, 160}}, .fontSize = 110,
                                                  .alignment = Ui::TextAlignment::MiddleCenter, .color = Look::Berry, .raycastTarget = false});
    for (int i = 0; i < 5; ++i)
        Ui::AddImage(overlay, Format("Star_{0}", i + 1),
                     {.rect = {.position = {-360.0f + 180.0f * static_cast<float>(i), -90}, .size = {90, 90}}, .color = Look::Sun,
                      .raycastTarget = false});
}

template <typename T>
void BuildStandIn(GameObject& root, const std::string& buttonName, const std::string& label, void (T::*action)(),
                  Vector2 position) {
    auto& script = root.AddComponent<T>();
    auto& button = Look::LabelledButton(root, buttonName, position, {420, 110}, label, Look::Sun, 40);
    Ui::Bind(button.onClick, script, action);
}

}  // namespace

void RegisterTemplates() {
    Register(PrefabKey("ClapOptions_2"), "ClapOptions_2", [](GameObject& root) { BuildClapOptions(root, 2); });
    Register(PrefabKey("ClapOptions_4"), "ClapOptions_4", [](GameObject& root) { BuildClapOptions(root, 5); });
    Register(PrefabKey("ClapBar"), "ClapBar", BuildClapBar);

    for (int stage = 1; stage <= 4; ++stage)
        for (const char* kind : {"Bounce", "Explosion", "LtR", "TtB"}) {
            std::string k = kind;
            int variants = k == "Bounce" || k == "LtR" ? 2 : 3;
            for (int v = 1; v <= variants; ++v) {
                std::string key = Format("Stage{0}_{1}_{2}", stage, k, v);
                Register(key, key, [k](GameObject& root) { BuildCelebration(root, k); });
            }
        }

    for (const char* name : {"SoundOptions", "SoundOptions2"})
        Register(PrefabKey(name), name, [](GameObject& root) {
            BuildStandIn<CountingStandIn>(root, "CountSoundsButton", "Sounds counted", &CountingStandIn::Done, {0, 100});
        });
    for (const char* name : {"SoundCodes_1", "SoundCodes_4"})
        Register(PrefabKey(name), name, [](GameObject& root) {
            BuildStandIn<CodingStandIn>(root, "CodeSoundsButton", "Sounds coded", &CodingStandIn::Done, {0, 100});
        });
    for (const char* name : {"ConsonantKeyboard_1", "ConsonantKeyboard_2", "ConsonantKeyboard_4"})
        Register(PrefabKey(name), name, [](GameObject& root) {
            BuildStandIn<SpellingStandIn>(root, "SpellButton", "Next letter", &SpellingStandIn::PlaceNext, {0, 0});
        });
    for (const char* name : {"VowelKeyboard_1", "VowelKeyboard"}) Register(PrefabKey(name), name, [](GameObject&) {});
}

}  // namespace Quendle::WordBuilder
