/*
 * Constructors of the saved records; each takes its argument by value and moves it into the field,
 * so a temporary is not copied.
 */
#include "_PROJECT/Models.h"

#include <utility>

namespace Quendle::Container::Models {

UserData::UserData(std::string username_, std::string userRoll_, int stage_, int unlockedLevel_)
    : username(std::move(username_)), userRoll(std::move(userRoll_)), stage(stage_), unlockedLevel(unlockedLevel_) {}

LevelScoreData::LevelScoreData(std::vector<int> levelScore_) : levelScore(std::move(levelScore_)) {}

// The pointer's type picks the overload and so the field that is set; the other stays null.
GameScoreData::GameScoreData(std::shared_ptr<JsonObjects::GameScoreData> table) : gameScoreData(std::move(table)) {}

GameScoreData::GameScoreData(std::shared_ptr<JsonObjects::Stage2GameScore> table)
    : stage2GameScoreData(std::move(table)) {}

QueueData::QueueData(std::vector<ApiRequest> queue) : Queue(std::move(queue)) {}

}  // namespace Quendle::Container::Models
