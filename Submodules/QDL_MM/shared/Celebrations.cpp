#include "Submodules/QDL_MM/shared/Celebrations.h"

#include <memory>
#include <utility>

#include "engine/core/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/ui/Build.h"

namespace Quendle::Shared {

using namespace Engine;

namespace {

constexpr std::pair<const char*, int> kKinds[] = {{"Bounce", 2}, {"Explosion", 3}, {"LtR", 2}, {"TtB", 3}};
constexpr Color kStar{0.98f, 0.75f, 0.1f, 1};
constexpr float kSeconds = 5;

// The stars come from where the kind says: a row that bounces, a burst around the middle, a
// line from the left or a fall from the top; the higher kinds have more of them.
void BuildCelebration(GameObject& root, const std::string& kind, int n) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = kind;
    controller->states = {{kind, kSeconds, false}};
    controller->defaultState = kind;
    root.AddComponent<Animator>().SetRuntimeAnimatorController(controller);

    auto& canvasObject = root.CreateChild("Canvas");
    Ui::AddCanvas(canvasObject, {.sortingOrder = 100});
    // A veil over the game, wider than the screen since a game may place the celebration off
    // centre; it takes no touches, so the game below decides what a tap does meanwhile.
    Ui::AddImage(canvasObject, "Veil", {.rect = {.position = {}, .size = {2400, 1400}}, .color = {1, 1, 1, 0.75f}, .raycastTarget = false});
    Ui::AddText(canvasObject, "Praise", "Well done!",
                {.rect = {.position = {0, 40}, .size = {1200, 200}}, .fontSize = 140,
                 .alignment = Ui::TextAlignment::MiddleCenter, .color = {0.2f, 0.35f, 0.85f, 1}, .raycastTarget = false});
    const int stars = 3 + 2 * n;
    const std::string name = kind;
    for (int i = 0; i < stars; ++i) {
        const float t = stars > 1 ? static_cast<float>(i) / static_cast<float>(stars - 1) : 0.5f;
        Vector2 at{};
        if (name == "Bounce") at = {-700 + 1400 * t, (i % 2 ? 300.0f : 220.0f)};
        else if (name == "Explosion") at = {-700 + 1400 * t, (i % 2 ? 320.0f : -260.0f)};
        else if (name == "LtR") at = {-800 + 1600 * t, -250};
        else at = {(i % 2 ? -650.0f : 650.0f), 400 - 750 * t};
        Ui::AddText(canvasObject, Format("Star{0}", i + 1), "\u2605",
                    {.rect = {.position = at, .size = {140, 140}}, .fontSize = 120,
                     .alignment = Ui::TextAlignment::MiddleCenter, .color = kStar, .raycastTarget = false});
    }
}

}  // namespace

std::vector<std::string> CelebrationTemplateKeys(int stage) {
    std::vector<std::string> keys;
    for (auto [kind, count] : kKinds)
        for (int n = 1; n <= count; ++n) keys.push_back(Format("Stage{0}_{1}_{2}", stage, kind, n));
    return keys;
}

void RegisterCelebrations() {
    auto& runtime = Runtime::Current();
    for (int stage = 1; stage <= 4; ++stage)
        for (auto [kind, count] : kKinds)
            for (int n = 1; n <= count; ++n) {
                const std::string key = Format("Stage{0}_{1}_{2}", stage, kind, n);
                runtime.RegisterTemplate(key, key, [name = std::string(kind), n](GameObject& root) { BuildCelebration(root, name, n); });
            }
}

}  // namespace Quendle::Shared
