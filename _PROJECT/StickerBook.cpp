/*
 * Draws the sticker grid and keeps it sized to the screen. Start picks the coloured and greyed
 * atlas for the user's stage, then Populate walks a book and makes one image cell for each sticker
 * whose sprite the atlas holds. GridManager works apart from that: it keeps the layout's starting
 * sizes and rescales them on every update.
 */
#include "_PROJECT/StickerBook.h"

#include "_PROJECT/HubResources.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/StickerSync.h"
#include "_PROJECT/User.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/ui/Image.h"

namespace Quendle::Container {

namespace {

// Picture names have their own spelling: "le" becomes "ie" here, while StickerSound in the sync
// code leaves "le" alone. The two mappings are therefore not interchangeable.
std::string BookSound(const std::string& sound) {
    if (sound == "le") return "ie";
    if (sound == "oioy") return "oy";
    if (sound == "irer") return "ir";
    return sound;
}

}  // namespace

std::string PopulateGrid::SpriteName(int stage, int level, const std::string& sound, int number) {
    if (stage == 2) return Engine::Format("stage{0}_level{1}_{2}_{3}", stage, level, BookSound(sound), number);
    return Engine::Format("stage{0}_level{1}_{2}", stage, level, number);
}

void PopulateGrid::RegisterCellTemplate() {
    auto& runtime = Engine::Runtime::Current();
    if (runtime.HasTemplate(kCellTemplate)) return;
    runtime.RegisterTemplate(kCellTemplate, "StickerCell", [](Engine::GameObject& root) {
        auto& image = root.AddComponent<Engine::Ui::Image>();
        // GridManager scales cell width and height separately, so without this a sticker would be
        // stretched whenever the screen is not 4:3.
        image.preserveAspect = true;
    });
}

void PopulateGrid::Start() {
    stage = User::Instance().Stage;
    // Stage 0 wraps to a huge index in this cast; the stage and size tests below keep it away from
    // the arrays.
    const auto at = static_cast<std::size_t>(stage - 1);
    if (stage >= 1 && at < stickersColoredArray.size()) stickersColored = stickersColoredArray[at];
    if (stage >= 1 && at < stickersGreyedArray.size()) stickersGreyed = stickersGreyedArray[at];
    Populate();
}

// Adds cells without removing earlier ones, so a second call would add a second set.
void PopulateGrid::Populate() {
    const User& user = User::Instance();
    int missing = 0;
    std::string firstMissing;
    auto cell = [&](const std::string& name, bool earned) {
        const auto& atlas = earned ? stickersColored : stickersGreyed;
        auto sprite = atlas ? atlas->GetSprite(name) : nullptr;
        // An unset atlas counts like a missing sprite: no cell is made, and only the first name is
        // kept for the single warning at the end.
        if (!sprite) {
            if (missing++ == 0) firstMissing = name;
            return;
        }
        if (auto* object = Engine::Instantiate(cellTemplate, &gameObject()))
            if (auto* image = object->GetComponent<Engine::Ui::Image>()) image->SetSprite(sprite);
    };

    // The user's book; without one (nothing read at sign-in or from the back-end), the stage's
    // rewards file, and without that the empty book.
    std::string why;
    if (stage == 2) {
        auto book = user.Stage2Rewards ? user.Stage2Rewards : ReadStage2RewardsFile(why);
        if (!book) {
            Engine::Log::Warning("The sticker book is drawn empty: " + why);
            book = LoadEmptyStage2Rewards();
        }
        if (!book) return;
        // Indexes start at 0 but sprite names at 1: levels[2], sound "oioy", rewards[0] asks for
        // "stage2_level3_oy_1".
        for (std::size_t l = 0; l < book->levels.size(); ++l)
            for (const auto& sound : book->levels[l].sounds)
                for (std::size_t j = 0; j < sound.rewards.size(); ++j)
                    cell(SpriteName(stage, static_cast<int>(l) + 1, sound.sound, static_cast<int>(j) + 1), sound.rewards[j]);
    } else {
        auto book = user.Rewards ? user.Rewards : ReadRewardsFile(stage, why);
        if (!book) {
            Engine::Log::Warning("The sticker book is drawn empty: " + why);
            // For a stage outside 1 to 4 there is no empty book either, and the grid stays without
            // cells.
            book = stage >= 1 && stage <= 4 ? LoadEmptyRewards(stage) : nullptr;
        }
        if (!book) return;
        for (std::size_t l = 0; l < book->levels.size(); ++l)
            for (std::size_t j = 0; j < book->levels[l].rewards.size(); ++j)
                cell(SpriteName(stage, static_cast<int>(l) + 1, "", static_cast<int>(j) + 1), book->levels[l].rewards[j]);
    }
    if (missing > 0)
        Engine::Log::Warning(Engine::Format("{0} stickers of the book have no picture and are left out (the first: {1})", missing,
                                            firstMissing));
}

void StickerBook::OnHomeClicked() { Engine::SceneManager::LoadScene(Scenes::LevelSelect(User::Instance().Stage)); }

void ScrollSensitivity::Start() {
    if (auto* s = scroll.Get()) s->scrollSensitivity = 1;
}

}  // namespace Quendle::Container

void GridManager::Start() {
    if (!layoutGroup) layoutGroup = GetComponent<Engine::Ui::GridLayoutGroup>();
    if (auto* grid = layoutGroup.Get()) {
        // Taken once, before any scaling. Update overwrites the grid's own values, so scaling from
        // those would compound on every update.
        baseCellSize = grid->cellSize;
        baseCellSpacing = grid->spacing;
    }
}

void GridManager::Update() {
    auto* grid = layoutGroup.Get();
    if (!grid) return;
    const auto& device = Engine::Runtime::Current().device();
    // On a 1600 x 900 screen with the 800 x 600 reference, w is 2 and h is 1.5, so a 100 x 100
    // cell becomes 200 x 150. Neither part of baseSize may be zero.
    const float w = static_cast<float>(device.screenWidth) / baseSize.x, h = static_cast<float>(device.screenHeight) / baseSize.y;
    grid->cellSize = {w * baseCellSize.x, h * baseCellSize.y};
    grid->spacing = {w * baseCellSpacing.x, h * baseCellSpacing.y};
}
