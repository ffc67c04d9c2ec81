// The records the local save store keeps, one per ".dat" file. Tables and sticker books are
// held by reference: a record built from the user's table shares it, and a copy of a record
// copies the references.
#pragma once
#include "_PROJECT/ApiRequest.h"
#include "_PROJECT/Enums.h"
#include "_PROJECT/JsonObjects.h"
#include "engine/json/Json.h"

#include <memory>
#include <string>
#include <vector>

namespace Quendle::Container::Models {

// UserData.dat: who signed in last online under this name, for the offline sign-in.
struct UserData {
    std::string username;
    std::string userRoll;  // "Learner" or "Teacher"
    int stage = 0;
    int unlockedLevel = 0;

    UserData() = default;
    UserData(std::string username, std::string userRoll, int stage, int unlockedLevel);
    bool operator==(const UserData&) const = default;
};
QUENDLE_JSON_RECORD(UserData, username, userRoll, stage, unlockedLevel)

// Token.dat: the bearer token as received (the file is encrypted).
class TokenData {
public:
    TokenData() = default;
    explicit TokenData(std::string token) : token_(std::move(token)) {}
    const std::string& Token() const { return token_; }

private:
    std::string token_;
};

// LevelScoreData.dat: one level score per level, position i = level i + 1.
struct LevelScoreData {
    std::vector<int> levelScore;

    LevelScoreData() = default;
    explicit LevelScoreData(std::vector<int> levelScore);
    bool operator==(const LevelScoreData&) const = default;
};
QUENDLE_JSON_RECORD(LevelScoreData, levelScore)

// GameScoreData.dat: exactly one of the two tables is set.
struct GameScoreData {
    std::shared_ptr<JsonObjects::GameScoreData> gameScoreData;         // stage 1, 3 or 4
    std::shared_ptr<JsonObjects::Stage2GameScore> stage2GameScoreData;  // stage 2

    GameScoreData() = default;
    explicit GameScoreData(std::shared_ptr<JsonObjects::GameScoreData> gameScoreData);
    explicit GameScoreData(std::shared_ptr<JsonObjects::Stage2GameScore> stage2GameScoreData);
};

// StickerData.dat: the four sticker books.
struct StickerData {
    std::shared_ptr<JsonObjects::JsonReward> stage1Stickers;
    std::shared_ptr<JsonObjects::JsonStage2Reward> stage2Stickers;
    std::shared_ptr<JsonObjects::JsonReward> stage3Stickers;
    std::shared_ptr<JsonObjects::JsonReward> stage4Stickers;

    StickerData() = default;  // all four unset
};

// Queue.dat: the offline request queue of every user of the device, in the order added.
struct QueueData {
    std::vector<ApiRequest> Queue;

    QueueData() = default;
    explicit QueueData(std::vector<ApiRequest> queue);
};

}  // namespace Quendle::Container::Models
