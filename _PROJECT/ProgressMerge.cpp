/*
 * Merges progress held on the device into progress from the back-end so that neither side loses
 * anything: scores take the higher value, sticker flags are only ever switched on. Rows are
 * matched by position, not by the level or sound they name, so both sides must list them in the
 * same order. Scores are merged without notice, while each sticker flag newly set is reported
 * through the callback, with stage, 1-based level, sound ("" outside stage 2) and 1-based number.
 */
#include "_PROJECT/ProgressMerge.h"

#include "_PROJECT/GlobalData.h"
#include "engine/core/Text.h"

#include <algorithm>

namespace Quendle::Container {

namespace {

// Grows the target with zeros first, so {2} merged with {1, -1, 3} gives {2, 0, 3}; a longer
// target keeps its tail.
void KeepBetterScores(std::vector<int>& into, const std::vector<int>& device) {
    if (into.size() < device.size()) into.resize(device.size(), 0);
    for (std::size_t i = 0; i < device.size(); ++i) into[i] = std::max(into[i], device[i]);
}

// Marks the flags `held` marks; calls added(n) (1-based) for each newly marked one.
template <typename Added>
void KeepFlags(std::vector<bool>& into, const std::vector<bool>& held, Added added) {
    // Flags past the end of the target are dropped; it is never grown here.
    for (std::size_t i = 0; i < held.size() && i < into.size(); ++i)
        if (held[i] && !into[i]) {
            into[i] = true;
            added(static_cast<int>(i) + 1);
        }
}

void KeepBook(std::shared_ptr<JsonObjects::JsonReward>& into, const std::shared_ptr<JsonObjects::JsonReward>& held,
              int stage, const StickerAdded& added) {
    if (!held) return;
    if (!into) {
        // Copies the book rather than the pointer, so later changes to one side do not show in the
        // other. Every flag set in the copy counts as newly added.
        into = std::make_shared<JsonObjects::JsonReward>(*held);
        for (std::size_t l = 0; l < held->levels.size(); ++l)
            for (std::size_t n = 0; n < held->levels[l].rewards.size(); ++n)
                if (held->levels[l].rewards[n] && added) added(stage, static_cast<int>(l) + 1, "", static_cast<int>(n) + 1);
        return;
    }
    // Unlike stage 2, levels the target book lacks are skipped.
    for (std::size_t l = 0; l < held->levels.size() && l < into->levels.size(); ++l)
        KeepFlags(into->levels[l].rewards, held->levels[l].rewards, [&](int n) {
            if (added) added(stage, static_cast<int>(l) + 1, "", n);
        });
}

void KeepStage2Book(std::shared_ptr<JsonObjects::JsonStage2Reward>& into,
                    const std::shared_ptr<JsonObjects::JsonStage2Reward>& held, const StickerAdded& added) {
    if (!held) return;
    if (!into) into = std::make_shared<JsonObjects::JsonStage2Reward>(JsonObjects::JsonStage2Reward{});
    const auto& sounds = GlobalData::Instance().allSounds;
    for (std::size_t l = 0; l < held->levels.size(); ++l) {
        if (l >= into->levels.size()) into->levels.push_back({held->levels[l].level, {}});
        // Taken after the push_back above, which may move the levels and leave an earlier
        // reference dangling.
        auto& row = into->levels[l].sounds;
        auto list = sounds.find(Engine::Format("level{0}", static_cast<int>(l) + 1));
        for (std::size_t k = 0; k < held->levels[l].sounds.size(); ++k) {
            // A missing row starts with all flags false and the held row's size, so KeepFlags sets
            // and reports each held sticker.
            if (k >= row.size()) row.push_back({held->levels[l].sounds[k].sound,
                                                std::vector<bool>(held->levels[l].sounds[k].rewards.size(), false)});
            // The reported sound comes from the global list by position; the row's own name serves
            // where that list is missing or too short.
            const std::string sound = list != sounds.end() && k < list->second.size() ? list->second[k] : row[k].sound;
            KeepFlags(row[k].rewards, held->levels[l].sounds[k].rewards, [&](int n) {
                if (added) added(2, static_cast<int>(l) + 1, sound, n);
            });
        }
    }
}

}  // namespace

std::vector<int> BetterLevelScores(const std::vector<int>& backend, const std::vector<int>& device) {
    std::vector<int> better;
    better.reserve(std::max(backend.size(), device.size()));
    // -1 becomes 0 before comparing, so {-1, 2} with {1, 1, 3} gives {1, 2, 3}.
    for (int score : backend) better.push_back(score == -1 ? 0 : score);
    KeepBetterScores(better, device);
    return better;
}

void KeepBetterGameScores(JsonObjects::GameScoreData& into, const JsonObjects::GameScoreData& device) {
    for (std::size_t l = 0; l < device.levels.size(); ++l) {
        if (l >= into.levels.size()) {
            // A level the target lacks is copied whole, so a -1 in it survives, unlike in a score
            // list that is grown.
            into.levels.push_back(device.levels[l]);
            continue;
        }
        KeepBetterScores(into.levels[l].scores, device.levels[l].scores);
    }
}

void KeepBetterGameScores(JsonObjects::Stage2GameScore& into, const JsonObjects::Stage2GameScore& device) {
    for (std::size_t l = 0; l < device.levels.size(); ++l) {
        if (l >= into.levels.size()) {
            into.levels.push_back(device.levels[l]);
            continue;
        }
        auto& sounds = into.levels[l].sounds;
        for (std::size_t k = 0; k < device.levels[l].sounds.size(); ++k) {
            if (k >= sounds.size()) sounds.push_back(device.levels[l].sounds[k]);
            else KeepBetterScores(sounds[k].scores, device.levels[l].sounds[k].scores);
        }
    }
}

void KeepHeldStickers(Models::StickerData& into, const Models::StickerData& held, const StickerAdded& added) {
    KeepBook(into.stage1Stickers, held.stage1Stickers, 1, added);
    KeepStage2Book(into.stage2Stickers, held.stage2Stickers, added);
    KeepBook(into.stage3Stickers, held.stage3Stickers, 3, added);
    KeepBook(into.stage4Stickers, held.stage4Stickers, 4, added);
}

}  // namespace Quendle::Container
