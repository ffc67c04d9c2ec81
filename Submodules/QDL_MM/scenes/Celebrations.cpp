#include "Submodules/QDL_MM/scenes/Celebrations.h"

#include <string>

#include "Submodules/QDL_MM/SceneKeys.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Build.h"

namespace Quendle::MegaMatch {

using namespace Engine;

namespace {

constexpr Color kStar{0.98f, 0.75f, 0.1f, 1};

// The stars fly in from where the kind says: a row that bounces, a burst around the middle, a
// line from the left or a fall from the top.
void BuildCelebration(GameObject& root, const std::string& name, int n) {
    auto& canvasObject = root.CreateChild("Canvas");
    Ui::AddCanvas(canvasObject, {.sortingOrder = 100});
    // A veil over the game, wider than the screen since the celebration is placed off centre.
    Ui::AddImage(canvasObject, "Veil", {.rect = {.position = {}, .size = {2400, 1400}}, .color = {1, 1, 1, 0.75f}, .raycastTarget = false});
    Ui::AddText(canvasObject, "Praise", "Well done!",
                {.rect = {.position = {0, 40}, .size = {1200, 200}}, .fontSize = 140, .color = {0.2f, 0.35f, 0.85f, 1},
                 .raycastTarget = false});
    const int stars = 3 + 2 * n;
    for (int i = 0; i < stars; ++i) {
        const float t = stars > 1 ? static_cast<float>(i) / static_cast<float>(stars - 1) : 0.5f;
        Vector2 at{};
        if (name == "Bounce") at = {-700 + 1400 * t, (i % 2 ? 300.0f : 220.0f)};
        else if (name == "Explosion") at = {-700 + 1400 * t, (i % 2 ? 320.0f : -260.0f)};
        else if (name == "LtR") at = {-800 + 1600 * t, -250};
        else at = {(i % 2 ? -650.0f : 650.0f), 400 - 750 * t};
        Ui::AddText(canvasObject, "Star" + std::to_string(i + 1), "\u2605",
                    {.rect = {.position = at, .size = {140, 140}}, .fontSize = 120, .color = kStar, .raycastTarget = false});
    }
}

}  // namespace

void RegisterCelebrations() {
    auto& runtime = Runtime::Current();
    for (int stage = 1; stage <= 4; ++stage)
        for (int position = 0; position < 4; ++position) {
            const std::string name(CelebrationName(position));
            const int kinds = position == 0 || position == 2 ? 2 : 3;
            for (int n = 1; n <= kinds; ++n) {
                const std::string key = CelebrationKey(stage, name, n);
                if (runtime.HasTemplate(key)) continue;
                runtime.RegisterTemplate(key, key, [name, n](GameObject& root) { BuildCelebration(root, name, n); });
            }
        }
}

}  // namespace Quendle::MegaMatch
