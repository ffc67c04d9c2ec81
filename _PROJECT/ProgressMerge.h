// What a learner earned on this device and what the back-end knows of her, put together at
// her online sign-in: the better of each. Play without a connection raises the device's
// records first and reaches the back-end only when the queue is replayed, so the back-end's
// answers may lag behind; taking them as they come would lock levels again and lose stars.
#pragma once
#include "_PROJECT/JsonObjects.h"
#include "_PROJECT/Models.h"

#include <functional>
#include <string>
#include <vector>

namespace Quendle::Container {

// The back-end's level scores (-1 = not scored, read as 0) raised level by level to the
// device's, as long as the longer of the two lists.
std::vector<int> BetterLevelScores(const std::vector<int>& backend, const std::vector<int>& device);

// Raises every score of `into` (the back-end's table) to the device's in the same place; rows
// are addressed by position, as everywhere else. Rows only the device has are taken as they are.
void KeepBetterGameScores(JsonObjects::GameScoreData& into, const JsonObjects::GameScoreData& device);
void KeepBetterGameScores(JsonObjects::Stage2GameScore& into, const JsonObjects::Stage2GameScore& device);

// Marks in `into` every sticker `held` marks (by position, on books of the same shape) and
// calls `added(stage, level, sound, number)` for each one that was not marked yet; the
// stage-2 sound is the one the hub's list names at that position.
using StickerAdded = std::function<void(int stage, int level, const std::string& sound, int number)>;
void KeepHeldStickers(Models::StickerData& into, const Models::StickerData& held, const StickerAdded& added);

}  // namespace Quendle::Container
