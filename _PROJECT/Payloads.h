// The request payloads the hub sends to the back-end, or keeps in the offline queue, and the
// local updates of the save store. Fields a constructor does not set keep their defaults.
#pragma once
#include "_PROJECT/Enums.h"
#include "_PROJECT/JsonObjects.h"
#include "engine/json/Json.h"
#include "engine/store/Secret.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Quendle::Container {

// Reads and writes the payloads' hidden fields for the offline queue.
struct PayloadCodec;

// What the sign-in form sends. Never stored: the offline queue refuses it.
class LoginDto {
public:
    LoginDto(std::string username, std::string_view password);

    const std::string& Username() const { return username_; }
    // The typed password; never written to the log.
    const Engine::Store::Secret& Password() const { return password_; }

private:
    std::string username_;
    Engine::Store::Secret password_;
};

struct LevelScoreDto {
    int stage = 0;
    int level = 0;  // set by no constructor
    int unlockedLevel = 0;
    int levelScore = 0;
    // The user's own level-score list (shared, so raising a score through the payload is seen
    // by everyone holding the list); none in uploads.
    std::shared_ptr<std::vector<int>> levelScores;
    int currentLevel = 0;
    int stageScore = 0;

    LevelScoreDto() = default;
    // The level-score download query.
    LevelScoreDto(int stage, int unlockedLevel);
    // The local level-score update.
    LevelScoreDto(std::shared_ptr<std::vector<int>> levelScores, int levelScore, int stage);
    // The level-score upload.
    LevelScoreDto(int levelScore, int stage, int currentLevel, int stageScore);
};

// A game-score table, whichever of the two kinds.
using GameScoreTable =
    std::variant<std::shared_ptr<JsonObjects::GameScoreData>, std::shared_ptr<JsonObjects::Stage2GameScore>>;

// A game's own per-attempt score record as JSON text, for payloads made from text that was
// written already.
struct GameRecordJson {
    std::string text;
};

class GameScoreDto {
public:
    Models::GameTypes gameType = Models::GameTypes::WORD_BUILDER;
    int stage = 0;
    int currentLevel = 0;  // local updates only; 0 in uploads
    int gameScore = 0;     // -1 or 0 none, 1..3 stars, 4 three stars and a diamond
    std::string attemptDatetime;  // identifies one attempt
    // The user's own tables (shared, so a raised score is seen at once); local updates only.
    std::shared_ptr<JsonObjects::GameScoreData> previousGameScoreData;
    std::shared_ptr<JsonObjects::Stage2GameScore> stage2PreviousGameScoreData;

    GameScoreDto() = default;
    // The game-score download query.
    explicit GameScoreDto(int stage);
    // The game-score upload. The game's record is written to JSON here, once: the upload's
    // "details", and the offline queue, keep exactly this text.
    template <typename Record>
        requires Engine::Json::Detail::BoundRecord<Record>
    GameScoreDto(Models::GameTypes gameType, int gameScore, int stage, const Record& levelScore,
                 std::string attemptDatetime)
        : GameScoreDto(gameType, gameScore, stage, GameRecordJson{Engine::Json::ToJson(levelScore)},
                       std::move(attemptDatetime)) {}
    GameScoreDto(Models::GameTypes gameType, int gameScore, int stage, GameRecordJson levelScore,
                 std::string attemptDatetime);
    // The local game-score update: the table goes to `stage2PreviousGameScoreData` when stage
    // is 2 and to `previousGameScoreData` otherwise (a table of the other kind is not taken).
    GameScoreDto(Models::GameTypes gameType, int gameScore, int stage, int currentLevel,
                 GameScoreTable previousGameScores, std::string attemptDatetime);

    // The game's score record as JSON text, or none (downloads and local updates).
    const std::optional<std::string>& LevelScore() const { return levelScore_; }

private:
    friend struct PayloadCodec;
    std::optional<std::string> levelScore_;
};

class StickerDto {
public:
    std::string stickerName;  // "stage{0}_level{1}_{2}", on stage 2 with the sound before the number

    StickerDto() = default;
    explicit StickerDto(std::string stickerName);

    int Stage() const { return stage_; }  // set by no constructor; 0

private:
    friend struct PayloadCodec;
    int stage_ = 0;
};

// What an `ApiRequest` carries.
using RequestPayload = std::variant<std::monostate, LoginDto, LevelScoreDto, GameScoreDto, StickerDto>;

}  // namespace Quendle::Container
