// The facts of the learner protocol that the handlers share: levels per stage, the
// stage-2 sound lists, score slots of the games, sticker names and the game-score
// details record that an upload carries.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quendle::Backend {

// The full path of an endpoint: "score" is "/api/learner/score"; a path starting with "/" is kept.
std::string EndpointPath(std::string_view nameOrPath);

// 11, 14, 20, 23 for stages 1..4; 0 for any other stage.
int LevelCount(int stage);

// The hub's sound codes of a stage-2 level in row order; empty outside levels 1..14.
const std::vector<std::string>& Stage2Sounds(int level);

// A sound as written in the hub's lists: sticker names write "oioy" as "oy" and "irer" as "ir".
std::string HubSound(std::string_view sound);

// Position of a score slot in the six-entry "scores" rows.
enum ScoreSlot : int {
    SlotWordBuilder = 1,
    SlotSoundsAndSymbols = 2,
    SlotSoundManipulation = 3,
    SlotMegaMatchWords = 4,
    SlotMegaMatchSentences = 5,
    SlotHandwriting = 6,
};
inline constexpr int ScoreSlotCount = 6;

// The slot of an upload's "game" field; Mega Match picks its slot by the record's activity.
// None for an unknown game or a Mega Match activity other than 1 or 2.
std::optional<int> GameSlot(std::string_view game, int activity);

// The longest values the back-end takes. Every field of a request is bounded: these here, the
// whole numbers by their range, and everything together by the body limit of the server.
inline constexpr size_t MaxLoginBytes = 256;
inline constexpr size_t MaxPasswordBytes = 1024;
inline constexpr size_t MaxGameBytes = 16;
inline constexpr size_t MaxStickerNameBytes = 64;
inline constexpr size_t MaxDetailsBytes = 8 * 1024 * 1024;
inline constexpr size_t MaxDetailsTextBytes = 64;  // attempt_datetime, sound_name
inline constexpr size_t MaxDetailsDepth = 32;      // arrays and records within each other

struct StickerName {
    int stage = 0;
    int level = 0;
    std::string sound;  // stage 2 only, in the sticker spelling ("oy", "ir")
    int number = 0;
};

// "stage{s}_level{l}_{n}" for stages 1, 3, 4 and "stage2_level{l}_{sound}_{n}" for stage 2,
// with the level within its stage and the stage-2 sound one of that level's sounds.
std::optional<StickerName> ParseStickerName(std::string_view name);

// What the back-end reads from an upload's "details": the game's own score record.
struct GameDetails {
    int stage = 0;
    int level = 0;
    std::string sound;            // "sound_name", empty when absent
    int activity = 0;             // Mega Match only
    std::string attemptDatetime;  // identifies the attempt
    // How far the attempt had come when this record was written: the latest
    // "question_datetime" of its words or questions (sortable form), then how many there are.
    std::string progressTime;
    int progressItems = 0;
};

// The fields of a form body or a query ("a=1&b=2") in the order sent, percent escapes and "+"
// decoded; a malformed escape stays as written.
using FormFields = std::vector<std::pair<std::string, std::string>>;
FormFields ParseForm(std::string_view text);

// How deeply arrays and records lie within each other in a JSON text (strings skipped);
// read in one pass without recursion, whatever the text.
size_t NestingDepth(std::string_view json);

// Reads a details record; on failure returns none and says why in `problem`.
std::optional<GameDetails> ReadGameDetails(std::string_view json, std::string& problem);

// A date-time text in a form that sorts by time: the default text "MM/dd/yyyy HH:mm:ss"
// and ISO "yyyy-MM-ddTHH:mm:ss" both become "yyyy-MM-dd HH:mm:ss"; anything else the empty text.
std::string SortableDateTime(std::string_view text);

// A whole number: an optional "-" and decimal digits, nothing else.
std::optional<std::int64_t> ParseWhole(std::string_view text);

// A UTC time as "yyyy-MM-ddTHH:mm:ss.000000Z", the form of the answers' time stamps; such
// texts sort by time.
std::string Stamp(std::chrono::system_clock::time_point time);
// The current UTC time in that form.
std::string NowStamp();

}  // namespace Quendle::Backend
