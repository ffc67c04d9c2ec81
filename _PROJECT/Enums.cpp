/*
 * Translates game kinds into score positions and upload values, and tells uploads from other
 * requests. Positions must be looked up, not computed from the enumeration: HAND_WRITING is 3 but
 * has position 6, while MEGA_MATCH_1 is 4 and has position 4.
 */
#include "_PROJECT/Enums.h"

namespace Quendle::Container {

namespace Models {

int ScoreSlot(GameTypes type) {
    switch (type) {
        case GameTypes::WORD_BUILDER: return 1;
        case GameTypes::SOUNDS_AND_SYMBOLS: return 2;
        case GameTypes::SOUND_MANIPULATION: return 3;
        case GameTypes::MEGA_MATCH_1: return 4;
        case GameTypes::MEGA_MATCH_2: return 5;
        case GameTypes::HAND_WRITING: return 6;
    }
    // Reached when a stored number cast to GameTypes matches no case.
    return 0;
}

std::string_view FormValue(GameTypes type) {
    switch (type) {
        case GameTypes::WORD_BUILDER: return "game_wb";
        case GameTypes::SOUNDS_AND_SYMBOLS: return "game_ss";
        case GameTypes::SOUND_MANIPULATION: return "game_sm";
        case GameTypes::MEGA_MATCH_1:
        case GameTypes::MEGA_MATCH_2: return "game_mm";
        case GameTypes::HAND_WRITING: break;
    }
    return "null";
}

}  // namespace Models

bool IsUpload(RequestTypes type) {
    return type == RequestTypes::SET_LEVEL_SCORES || type == RequestTypes::SET_GAME_SCORES ||
           type == RequestTypes::SET_STICKERS;
}

}  // namespace Quendle::Container
