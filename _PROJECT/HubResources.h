// Small texts the hub ships with and loads at once by name (built-in resources): the files
// "Assets/_PROJECT/Resources/{name}.json" under the content root. Among them the empty sticker
// books "RewardsStage1Empty".."RewardsStage4Empty", every sticker unearned, which fix how many
// levels each book has and how many stickers each level (on stage 2 each sound) offers.
#pragma once
#include "_PROJECT/JsonObjects.h"
#include "engine/assets/AssetStore.h"

#include <memory>
#include <string>
#include <string_view>

namespace Quendle::Container {

std::string BuiltInResourceKey(std::string_view name);
// The text of a built-in resource, or none (an error line) when it is missing.
std::shared_ptr<Engine::Assets::TextAsset> LoadBuiltInText(std::string_view name);

// A fresh empty sticker book of stage 1, 3 or 4, read from "RewardsStage{n}Empty"; none when
// it is missing or unreadable.
std::shared_ptr<JsonObjects::JsonReward> LoadEmptyRewards(int stage);
// A fresh empty stage-2 sticker book, read from "RewardsStage2Empty".
std::shared_ptr<JsonObjects::JsonStage2Reward> LoadEmptyStage2Rewards();

}  // namespace Quendle::Container
