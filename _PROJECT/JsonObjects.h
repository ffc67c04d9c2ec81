// The back-end's JSON answers and the sticker books: plain records whose field names are the
// JSON keys. Game-score tables and sticker books are addressed by position (row i is level
// i + 1; a stage-2 sound row by the sound's position in the hub's list of the level), never by
// the `level` or `sound` values they carry.
//
// The types the back-end protocol names without a namespace (`Data`, `Learner`, `Sticker`,
// `Pivot` and the rows of the sticker books) live in the global namespace.
#pragma once
#include "engine/json/Json.h"

#include <memory>
#include <string>
#include <vector>

// ---- sign-in answer

struct Learner {
    int id = 0;
    int class_id = 0;
    std::string username;
    std::string email;  // a teacher's user name; absent for learners
    std::string name;
    std::string surname;
    std::string gender;
    int age = 0;
    std::string home_language;
    Engine::Json::Raw created_at;  // carried as the back-end wrote them; never read
    Engine::Json::Raw updated_at;
    Engine::Json::Raw deleted_at;
    std::string password;
    int stage = 0;  // the learner's own stage 1..4
    int level = 0;  // levels unlocked in that stage
    bool operator==(const Learner&) const = default;
};
QUENDLE_JSON_RECORD(Learner, id, class_id, username, email, name, surname, gender, age, home_language, created_at,
                    updated_at, deleted_at, password, stage, level)

struct Data {
    Learner learner;
    std::string token;  // bearer token; never written to the log
    bool operator==(const Data&) const = default;
};
QUENDLE_JSON_RECORD(Data, learner, token)

// ---- earned stickers answer

struct Pivot {
    int learner_id = 0;
    int id = 0;
    bool operator==(const Pivot&) const = default;
};
QUENDLE_JSON_RECORD(Pivot, learner_id, id)

struct Sticker {
    int id = 0;
    int level_num = 0;
    std::string name;  // "stage{0}_level{1}_{2}", on stage 2 "stage{0}_level{1}_{2}_{3}"
    Engine::Json::Raw created_at;
    Engine::Json::Raw updated_at;
    Engine::Json::Raw deleted_at;
    Pivot pivot;
    bool operator==(const Sticker&) const = default;
};
QUENDLE_JSON_RECORD(Sticker, id, level_num, name, created_at, updated_at, deleted_at, pivot)

// ---- sticker-book rows

struct JsonRewardLevel {
    int level = 0;
    std::vector<bool> rewards;  // one per sticker of the level; true = earned
    bool operator==(const JsonRewardLevel&) const = default;
};
QUENDLE_JSON_RECORD(JsonRewardLevel, level, rewards)

struct JsonStage2Sound {
    std::string sound;
    std::vector<bool> rewards;
    bool operator==(const JsonStage2Sound&) const = default;
};
QUENDLE_JSON_RECORD(JsonStage2Sound, sound, rewards)

struct JsonStage2Level {
    int level = 0;
    std::vector<JsonStage2Sound> sounds;  // one row per sound of the level, in the hub's order
    bool operator==(const JsonStage2Level&) const = default;
};
QUENDLE_JSON_RECORD(JsonStage2Level, level, sounds)

struct JsonRewardStage {
    int stage = 0;
    std::vector<JsonRewardLevel> levels;
    bool operator==(const JsonRewardStage&) const = default;
};
QUENDLE_JSON_RECORD(JsonRewardStage, stage, levels)

// A level of the stage-2 sound map: its sounds in button order.
struct JsonSoundSelectLevel {
    int level = 0;
    std::vector<std::string> sounds;
    bool operator==(const JsonSoundSelectLevel&) const = default;
};
QUENDLE_JSON_RECORD(JsonSoundSelectLevel, level, sounds)

namespace Quendle::Container {

// ---- game-score rows: the best score of each of the six games by score slot

struct ScoreData {
    int level = 0;
    std::vector<int> scores = std::vector<int>(6, 0);
    bool operator==(const ScoreData&) const = default;
};
QUENDLE_JSON_RECORD(ScoreData, level, scores)

struct Stage2GameScoreData {
    std::string sound;
    std::vector<int> scores = std::vector<int>(6, 0);
    bool operator==(const Stage2GameScoreData&) const = default;
};
QUENDLE_JSON_RECORD(Stage2GameScoreData, sound, scores)

struct Stage2Level {
    int level = 0;
    std::vector<Stage2GameScoreData> sounds;
    bool operator==(const Stage2Level&) const = default;
};
QUENDLE_JSON_RECORD(Stage2Level, level, sounds)

namespace JsonObjects {

// Sign-in answer.
struct UserData {
    ::Data data;
    bool operator==(const UserData&) const = default;
};
QUENDLE_JSON_RECORD(UserData, data)

// Level-score answer: score of level i + 1 at position i, -1 for a level not scored.
struct LevelScoreData {
    int stage = 0;
    std::vector<int> levels;
    bool operator==(const LevelScoreData&) const = default;
};
QUENDLE_JSON_RECORD(LevelScoreData, stage, levels)

struct LevelScore {
    LevelScoreData data;
    bool operator==(const LevelScore&) const = default;
};
QUENDLE_JSON_RECORD(LevelScore, data)

// Game-score table of stage 1, 3 or 4 (the answer and the user's own table).
struct GameScoreData {
    std::vector<ScoreData> levels;
    bool operator==(const GameScoreData&) const = default;
};
QUENDLE_JSON_RECORD(GameScoreData, levels)

// Game-score table of stage 2.
struct Stage2GameScore {
    std::vector<Stage2Level> levels;
    bool operator==(const Stage2GameScore&) const = default;
};
QUENDLE_JSON_RECORD(Stage2GameScore, levels)

struct StickerData {
    std::vector<::Sticker> stickers;
    bool operator==(const StickerData&) const = default;
};
QUENDLE_JSON_RECORD(StickerData, stickers)

// Earned-stickers answer.
struct StickerMap {
    StickerData data;
    bool operator==(const StickerMap&) const = default;
};
QUENDLE_JSON_RECORD(StickerMap, data)

// Sticker book of stage 1, 3 or 4.
struct JsonReward {
    std::vector<::JsonRewardLevel> levels;
    bool operator==(const JsonReward&) const = default;
};
QUENDLE_JSON_RECORD(JsonReward, levels)

// Sticker book of stage 2.
struct JsonStage2Reward {
    std::vector<::JsonStage2Level> levels;
    bool operator==(const JsonStage2Reward&) const = default;
};
QUENDLE_JSON_RECORD(JsonStage2Reward, levels)

// The stage-2 sound map of the sound picker.
struct JsonSoundSelectMap {
    std::vector<::JsonSoundSelectLevel> levels;
    bool operator==(const JsonSoundSelectMap&) const = default;
};
QUENDLE_JSON_RECORD(JsonSoundSelectMap, levels)

}  // namespace JsonObjects

// The four sticker books together, shared by reference: copying a `Stickers` copies the
// references, not the books.
struct Stickers {
    std::shared_ptr<JsonObjects::JsonReward> stage1Stickers;
    std::shared_ptr<JsonObjects::JsonStage2Reward> stage2Stickers;
    std::shared_ptr<JsonObjects::JsonReward> stage3Stickers;
    std::shared_ptr<JsonObjects::JsonReward> stage4Stickers;
};

}  // namespace Quendle::Container
