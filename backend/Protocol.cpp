/*
 * Checks and converts what clients send: paths, form text, sticker names, the JSON details of a
 * game, times and whole numbers. Bad input is reported by an empty optional or an empty text, and
 * ReadGameDetails also gives a message. The stage and level tables at the top are the base for
 * both the sticker and the details checks, so a change to them alters what both accept. The
 * functions share no changing state; the tables are constant.
 */
#include "backend/Protocol.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>

namespace Quendle::Backend {

// "score" becomes "/api/learner/score", while a text that starts with a slash is returned
// unchanged.
std::string EndpointPath(std::string_view nameOrPath) {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') return std::string(nameOrPath);
    return "/api/learner/" + std::string(nameOrPath);
}

// Zero means there is no such stage; ReadGameDetails uses that as its test of the stage number.
int LevelCount(int stage) {
    switch (stage) {
        case 1: return 11;
        case 2: return 14;
        case 3: return 20;
        case 4: return 23;
        default: return 0;
    }
}

// Level n is entry n - 1, and the 14 entries must stay in step with LevelCount(2). The reference
// points to static data, so it stays valid after the call; a level out of range gives an empty
// list.
const std::vector<std::string>& Stage2Sounds(int level) {
    static const std::vector<std::vector<std::string>> lists = {
        {"sh", "ch", "th", "ng"}, {"oo", "ai"},        {"ou", "ow"},        {"ai", "ay", "a-e"},
        {"ar", "or"},             {"ee", "ea"},        {"ll", "le", "y"},   {"nk"},
        {"i-e", "y", "igh"},      {"o-e", "oa", "ow"}, {"u-e", "ue", "ew"}, {"oioy", "ck"},
        {"irer", "ur"},           {"allaw"},
    };
    static const std::vector<std::string> none;
    if (level < 1 || level > static_cast<int>(lists.size())) return none;
    return lists[static_cast<size_t>(level - 1)];
}

// Maps a single spelling to the joined one used in the stage 2 lists, so "oy" is found under
// "oioy". Other sounds pass through unchanged.
std::string HubSound(std::string_view sound) {
    if (sound == "oy") return "oioy";
    if (sound == "ir") return "irer";
    return std::string(sound);
}

// The activity matters for "game_mm" alone, where a number other than 1 or 2 has no slot. "null"
// is matched as a four-letter text, not as a missing value.
std::optional<int> GameSlot(std::string_view game, int activity) {
    if (game == "game_wb") return SlotWordBuilder;
    if (game == "game_ss") return SlotSoundsAndSymbols;
    if (game == "game_sm") return SlotSoundManipulation;
    if (game == "game_mm") {
        if (activity == 1) return SlotMegaMatchWords;
        if (activity == 2) return SlotMegaMatchSentences;
        return std::nullopt;
    }
    if (game == "null") return SlotHandwriting;
    return std::nullopt;
}

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding of a form or query part; "+" is a space. A malformed escape stays as written.
std::string Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A. The result is not decoded again, so
            // "%2541" ends as "%41".
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

// Splits first and decodes afterwards, so an escaped "&" or "=" stays inside its name or value.
// Fields keep their order and repeats are kept: "a=1&&b" gives a with "1" and b with an empty
// value.
FormFields ParseForm(std::string_view text) {
    FormFields fields;
    size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        auto part = text.substr(start, end - start);
        if (!part.empty()) {
            // Only the first "=" separates; "a=b=c" has the value "b=c".
            auto equals = part.find('=');
            if (equals == std::string_view::npos)
                fields.emplace_back(Decode(part), std::string());
            else
                fields.emplace_back(Decode(part.substr(0, equals)), Decode(part.substr(equals + 1)));
        }
        // After the last part this is one past the size, which ends the loop.
        start = end + 1;
    }
    return fields;
}

std::optional<StickerName> ParseStickerName(std::string_view name) {
    // Read by hand, left to right, in one pass: the name comes from the client and may be of
    // any length, so no backtracking pattern matcher sees it.
    if (name.size() > MaxStickerNameBytes) return std::nullopt;
    auto take = [&](std::string_view prefix) {
        if (name.substr(0, prefix.size()) != prefix) return false;
        name.remove_prefix(prefix.size());
        return true;
    };
    // The lower bound is a parameter because a level's first digit and the sticker number may not
    // be 0, while a level's second digit may.
    auto digit = [](char c, char from) { return c >= from && c <= '9'; };
    StickerName sticker;
    if (!take("stage") || name.empty() || name[0] < '1' || name[0] > '4') return std::nullopt;
    sticker.stage = name[0] - '0';
    name.remove_prefix(1);
    if (!take("_level") || name.empty() || !digit(name[0], '1')) return std::nullopt;
    sticker.level = name[0] - '0';
    name.remove_prefix(1);
    if (!name.empty() && digit(name[0], '0')) {
        sticker.level = sticker.level * 10 + (name[0] - '0');
        name.remove_prefix(1);
    }
    // What is left is "[_sound]_n".
    if (name.size() < 2 || name[name.size() - 2] != '_' || !digit(name.back(), '1')) return std::nullopt;
    // The number is taken from the end, which leaves only the optional sound. For
    // "stage2_level12_oy_3" the number is 3 and "_oy" remains.
    sticker.number = name.back() - '0';
    name.remove_suffix(2);
    if (!name.empty()) {
        // A lone underscore is refused, so "stage2_level1__3" does not pass as a name with an
        // empty sound.
        if (name.size() < 2 || name[0] != '_') return std::nullopt;
        name.remove_prefix(1);
        for (char c : name)
            if (!((c >= 'a' && c <= 'z') || c == '-')) return std::nullopt;
        sticker.sound = std::string(name);
    }
    // Two digits can reach 99, so the level is held to its stage only once it is fully read.
    if (sticker.level > LevelCount(sticker.stage)) return std::nullopt;
    if (sticker.stage == 2) {
        const auto& sounds = Stage2Sounds(sticker.level);
        // An empty sound is in none of the lists, so stage 2 names must carry one. The spelling is
        // mapped for this lookup only; the sticker keeps the sound as the client wrote it.
        if (std::find(sounds.begin(), sounds.end(), HubSound(sticker.sound)) == sounds.end()) return std::nullopt;
    } else if (!sticker.sound.empty()) {
        return std::nullopt;
    }
    return sticker;
}

// Counts in a plain loop without recursion, so deep input costs no stack. It does not check that
// the text is valid JSON; {"a":[1]} gives 2, and brackets inside strings do not count.
size_t NestingDepth(std::string_view json) {
    size_t depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The depth guard on the closing side keeps the unsigned counter from wrapping on a
            // stray bracket.
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

namespace {
// A missing key, a text or a fraction such as 2.0 gives none. Reading 64 bits first lets
// 3000000000 be refused instead of being cut down to an int.
std::optional<int> WholeField(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_number_integer()) return std::nullopt;
    auto value = it->get<std::int64_t>();
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::string TextField(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

// The checks run from cheap to costly: length, nesting, parsing, then fields. The first failure
// sets problem and returns none; on success problem is left untouched.
std::optional<GameDetails> ReadGameDetails(std::string_view json, std::string& problem) {
    if (json.size() > MaxDetailsBytes) {
        problem = "The details record is too long.";
        return std::nullopt;
    }
    // A record nested deeper than any game writes is refused before it is parsed, so neither
    // reading nor freeing it goes deep.
    if (NestingDepth(json) > MaxDetailsDepth) {
        problem = "The details record is nested too deeply.";
        return std::nullopt;
    }
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value, tested
    // next.
    auto record = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (record.is_discarded() || !record.is_object()) {
        problem = "The details field is not a JSON record.";
        return std::nullopt;
    }
    GameDetails details;
    auto stage = WholeField(record, "stage");
    auto level = WholeField(record, "level");
    if (!stage || LevelCount(*stage) == 0) {
        problem = "The details record needs a stage from 1 to 4.";
        return std::nullopt;
    }
    // The stage is already known to be valid here, which the upper bound relies on.
    if (!level || *level < 1 || *level > LevelCount(*stage)) {
        problem = "The details record needs a level of its stage.";
        return std::nullopt;
    }
    details.stage = *stage;
    details.level = *level;
    details.sound = TextField(record, "sound_name");
    details.activity = WholeField(record, "activity").value_or(0);
    details.attemptDatetime = TextField(record, "attempt_datetime");
    // The text must be present and is limited in length below, but its format is not checked.
    if (details.attemptDatetime.empty()) {
        problem = "The details record needs its attempt_datetime.";
        return std::nullopt;
    }
    if (details.attemptDatetime.size() > MaxDetailsTextBytes || details.sound.size() > MaxDetailsTextBytes) {
        problem = "The details record's attempt_datetime and sound_name are too long.";
        return std::nullopt;
    }
    for (const char* listKey : {"words", "questions"}) {
        auto list = record.find(listKey);
        if (list == record.end() || !list->is_array()) continue;
        // Each entry counts, even one that is not an object and is passed over for the time. The
        // first key that holds an array wins, so "questions" is read only when "words" does not.
        details.progressItems = static_cast<int>(list->size());
        for (const auto& item : *list) {
            if (!item.is_object()) continue;
            auto time = SortableDateTime(TextField(item, "question_datetime"));
            // Comparing as text finds the latest time because the form is fixed in width and
            // starts with the year. An unreadable time is empty and sorts before the others.
            details.progressTime = std::max(details.progressTime, time);
        }
        break;
    }
    return details;
}

// Both accepted forms become "yyyy-MM-dd HH:mm:ss", so results compare in time order as plain
// text. Digits and separators are checked, not calendar ranges, and no time zone is converted.
// Other input gives an empty text.
std::string SortableDateTime(std::string_view text) {
    auto digits = [&](size_t from, size_t count) {
        if (from + count > text.size()) return false;
        for (size_t i = from; i < from + count; ++i)
            if (text[i] < '0' || text[i] > '9') return false;
        return true;
    };
    auto at = [&](size_t i, char c) { return i < text.size() && text[i] == c; };
    // "MM/dd/yyyy HH:mm:ss"
    if (text.size() == 19 && digits(0, 2) && at(2, '/') && digits(3, 2) && at(5, '/') && digits(6, 4) &&
        at(10, ' ') && digits(11, 2) && at(13, ':') && digits(14, 2) && at(16, ':') && digits(17, 2)) {
        std::string out;
        // Moves the year at offset 6 to the front, then the month at 0 and the day at 3.
        out.append(text.substr(6, 4)).append("-").append(text.substr(0, 2)).append("-").append(text.substr(3, 2));
        out.append(" ").append(text.substr(11, 8));
        return out;
    }
    // "yyyy-MM-ddTHH:mm:ss", with anything after the seconds ignored
    if (text.size() >= 19 && digits(0, 4) && at(4, '-') && digits(5, 2) && at(7, '-') && digits(8, 2) &&
        (at(10, 'T') || at(10, ' ')) && digits(11, 2) && at(13, ':') && digits(14, 2) && at(16, ':') &&
        digits(17, 2)) {
        std::string out(text.substr(0, 19));
        out[10] = ' ';
        return out;
    }
    return {};
}

// Accepts an optional minus and digits, nothing else: "007" is 7, while "+5", " 5" and "-" are
// refused. A value beyond 64 bits is refused through the error code of from_chars.
std::optional<std::int64_t> ParseWhole(std::string_view text) {
    if (text.empty()) return std::nullopt;
    size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size()) return std::nullopt;
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string NowStamp() { return Stamp(std::chrono::system_clock::now()); }

std::string Stamp(std::chrono::system_clock::time_point time) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    // Fills the local tm, so threads do not share a result buffer as they would with gmtime.
    gmtime_r(&seconds, &utc);
    char text[32];
    // The fraction is fixed zeros, as the time is cut to whole seconds. A four-digit year makes 27
    // characters, which fit the buffer with their end mark.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000000Z", &utc);
    return text;
}

}  // namespace Quendle::Backend
