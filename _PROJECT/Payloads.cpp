/*
 * Builds the payload objects, with one constructor for each use, such as a download query, an
 * upload or a local update. The chosen overload decides which fields are filled, and the rest keep
 * their defaults. Local updates hold shared pointers to score tables, while uploads carry plain
 * values or finished JSON text.
 */
#include "_PROJECT/Payloads.h"

#include <utility>

namespace Quendle::Container {

LoginDto::LoginDto(std::string username, std::string_view password)
    : username_(std::move(username)), password_(password) {}

LevelScoreDto::LevelScoreDto(int stage_, int unlockedLevel_) : stage(stage_), unlockedLevel(unlockedLevel_) {}

LevelScoreDto::LevelScoreDto(std::shared_ptr<std::vector<int>> levelScores_, int levelScore_, int stage_)
    : stage(stage_), levelScore(levelScore_), levelScores(std::move(levelScores_)) {}

// Here the score comes before the stage, unlike in the download query. All four are plain ints, so
// the compiler will not catch a swapped pair.
LevelScoreDto::LevelScoreDto(int levelScore_, int stage_, int currentLevel_, int stageScore_)
    : stage(stage_), levelScore(levelScore_), currentLevel(currentLevel_), stageScore(stageScore_) {}

GameScoreDto::GameScoreDto(int stage_) : stage(stage_) {}

// LevelScore() has a value after this constructor even when the text is empty.
GameScoreDto::GameScoreDto(Models::GameTypes gameType_, int gameScore_, int stage_, GameRecordJson levelScore,
                           std::string attemptDatetime_)
    : gameType(gameType_),
      stage(stage_),
      gameScore(gameScore_),
      attemptDatetime(std::move(attemptDatetime_)),
      levelScore_(std::move(levelScore.text)) {}

GameScoreDto::GameScoreDto(Models::GameTypes gameType_, int gameScore_, int stage_, int currentLevel_,
                           GameScoreTable previousGameScores, std::string attemptDatetime_)
    : gameType(gameType_),
      stage(stage_),
      currentLevel(currentLevel_),
      gameScore(gameScore_),
      attemptDatetime(std::move(attemptDatetime_)) {
    // The stage picks the field and get_if checks the table's kind. Stage 2 with a GameScoreData
    // table matches neither branch's needs, so both pointers stay null.
    if (stage == 2) {
        if (auto* table = std::get_if<std::shared_ptr<JsonObjects::Stage2GameScore>>(&previousGameScores))
            stage2PreviousGameScoreData = *table;
    } else if (auto* table = std::get_if<std::shared_ptr<JsonObjects::GameScoreData>>(&previousGameScores)) {
        previousGameScoreData = *table;
    }
}

StickerDto::StickerDto(std::string stickerName_) : stickerName(std::move(stickerName_)) {}

}  // namespace Quendle::Container
