/*
 * Describes how the two kinds of bubble are put together and registers them, so that the game can
 * create them by key. Both take their animation states from ColourNames, which asks
 * MainSceneScript::GetBubbleColour for each name; the states and the colours picked in play
 * therefore cannot drift apart for the kinds listed there. The field bubble floats up, while the
 * tube bubble hangs still at first.
 */
#include "Submodules/QDL_SnS/BubbleScript.h"
#include "Submodules/QDL_SnS/GlobalData.h"
#include "Submodules/QDL_SnS/MainSceneScript.h"
#include "Submodules/QDL_SnS/scenes/SnSScenes.h"
#include "Submodules/QDL_MM/shared/Celebrations.h"
#include "engine/core/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Build.h"

namespace Quendle::SoundsAndSymbols {

using namespace Engine;

namespace {
// Bubbles rise slowly through the field and settle under its top.
constexpr float kBubbleRadius = 38;
constexpr float kTubeBubbleRadius = 22;

// Makes one idle state and one state per colour, named by colour and suffix: "consonants" with
// "_pop" gives "consonants_pop". The length applies to the colour states only.
std::shared_ptr<const AnimatorController> Controller(const std::string& name, const std::string& suffix, double length) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = name;
    controller->states.push_back({"Idle", 1, true});
    for (const auto& colour : ColourNames()) controller->states.push_back({colour + suffix, length, false});
    return controller;
}

void BuildBubble(GameObject& root) {
    root.transform().sizeDelta = {2 * kBubbleRadius, 2 * kBubbleRadius};
    root.AddComponent<BubbleScript>();
    root.AddComponent<Ui::Image>();
    // Static, so the first bubble builds the controller and all later ones share it.
    static auto pops = Controller("Bubble", "_pop", 0.5);
    root.AddComponent<Animator>().SetRuntimeAnimatorController(pops);
    auto& body = root.AddComponent<Rigidbody2D>();
    // A negative scale turns gravity into a gentle lift, and the damping below keeps the rise from
    // gathering speed.
    body.gravityScale = -0.3f;
    body.linearDamping = 1.5f;
    root.AddComponent<CircleCollider2D>().radius = kBubbleRadius;
    // The first child: the letters, on a canvas of their own that the field sorts above the
    // foreground.
    auto& label = Ui::AddText(root, "Letters", "",
                              {.rect = {.position = {}, .size = {2 * kBubbleRadius, 2 * kBubbleRadius}}, .fontSize = 40,
                               .raycastTarget = false});
    label.gameObject().AddComponent<Ui::Canvas>();
}

void BuildTubeBubble(GameObject& root) {
    root.transform().sizeDelta = {2 * kTubeBubbleRadius, 2 * kTubeBubbleRadius};
    root.AddComponent<Ui::Image>().raycastTarget = false;
    static auto tube = Controller("ProgressBubble", "_tube", 0.8);
    root.AddComponent<Animator>().SetRuntimeAnimatorController(tube);
    auto& body = root.AddComponent<Rigidbody2D>();
    body.gravityScale = 0;  // held at the tube's mouth until its animation has played
    body.linearDamping = 0.5f;
    root.AddComponent<CircleCollider2D>().radius = kTubeBubbleRadius;
}

}  // namespace

std::vector<std::string> ColourNames() {
    std::vector<std::string> names{"consonants"};
    for (const char* type : {"short", "long", "extra"})
        for (int group = 1; group <= 5; ++group) {
            // Each type and group is tried plain and then as "rare". The second name is added only
            // if it differs from the plain one just pushed, which avoids two states with the same
            // name for that key.
            JsonAnswer key;
            key.type = type;
            key.group = group;
            names.push_back(MainSceneScript::GetBubbleColour(key));
            key.value = "rare";
            auto rare = MainSceneScript::GetBubbleColour(key);
            if (rare != names.back()) names.push_back(rare);
        }
    return names;
}

std::vector<std::string> CelebrationKeys(int stage) {
    std::vector<std::string> keys;
    // Gives 2 + 3 + 2 + 3 = 10 keys, for stage 1 from "Stage1_Bounce_1" to "Stage1_TtB_3".
    for (auto [name, most] : {std::pair{"Bounce", 2}, {"Explosion", 3}, {"LtR", 2}, {"TtB", 3}})
        for (int n = 1; n <= most; ++n) keys.push_back(Format("Stage{0}_{1}_{2}", stage, name, n));
    return keys;
}

void RegisterTemplates() {
    auto& runtime = Runtime::Current();
    runtime.RegisterTemplate(GlobalData::AssetKey("Prefabs/Bubble"), "Bubble", BuildBubble);
    runtime.RegisterTemplate(GlobalData::AssetKey("Prefabs/ProgressBubble"), "ProgressBubble", BuildTubeBubble);
    // The celebrations are the ones every game shares.
    Shared::RegisterCelebrations();
}

}  // namespace Quendle::SoundsAndSymbols
