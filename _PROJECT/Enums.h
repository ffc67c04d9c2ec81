// The hub's three enumerations, exchanged with the local store and the back-end as 32-bit
// whole numbers, and what each game kind means for scores and uploads.
#pragma once
#include <cstdint>
#include <string_view>

namespace Quendle::Container {

namespace Models {

enum class GameTypes : std::int32_t {
    WORD_BUILDER = 0,
    SOUNDS_AND_SYMBOLS = 1,
    SOUND_MANIPULATION = 2,
    HAND_WRITING = 3,
    MEGA_MATCH_1 = 4,  // Mega Match words activity
    MEGA_MATCH_2 = 5,  // Mega Match sentences activity
};

// The 1-based position of the game in the six scores of a game-score row: 1 Word Builder,
// 2 Sounds and Symbols, 3 Sound Manipulation, 4 Mega Match words, 5 Mega Match sentences,
// 6 Handwriting; 0 for a value that names no game.
int ScoreSlot(GameTypes type);

// The "game" field of a game-score upload: "game_wb", "game_ss", "game_sm", "game_mm" for both
// Mega Match activities, and "null" for Handwriting and any other value.
std::string_view FormValue(GameTypes type);

}  // namespace Models

enum class RequestTypes : std::int32_t {
    LOGIN = 0,
    LOG_OUT = 1,
    GET_LEVEL_SCORES = 2,
    SET_LEVEL_SCORES = 3,
    GET_GAME_SCORES = 4,
    SET_GAME_SCORES = 5,
    GET_STICKERS = 6,
    SET_STICKERS = 7,
};

// The three kinds of request that upload something and are kept in the offline queue when
// they fail.
bool IsUpload(RequestTypes type);

}  // namespace Quendle::Container
