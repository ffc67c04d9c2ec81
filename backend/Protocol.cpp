/*
 * Turns the text that learner requests carry into checked values, and holds the fixed tables those
 * checks rest on. Sticker names and details records are both tested against LevelCount, and
 * stage-2 stickers against Stage2Sounds as well. Bad input is reported through an empty optional
 * or an empty text rather than an exception, so callers must test a result before using it. The
 * only shared state is constant: the sound lists and a compiled pattern, built on first use.
 */
#include "backend/Protocol.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <regex>

namespace Quendle::Backend {

std::string EndpointPath(std::string_view nameOrPath) {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') return std::string(nameOrPath);
    return "/api/learner/" + std::string(nameOrPath);
}

int LevelCount(int stage) {
    switch (stage) {
        case 1: return 11;
        case 2: return 14;
        case 3: return 20;
        case 4: return 23;
        default: return 0;
    }
}

const std::vector<std::string>& Stage2Sounds(int level) {
    // Row 0 holds level 1. The lists are built once and handed out by reference, so a caller may
    // keep the reference for the life of the program.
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

std::string HubSound(std::string_view sound) {
    if (sound == "oy") return "oioy";
    if (sound == "ir") return "irer";
    return std::string(sound);
}

// Only game_mm looks at the activity, so another game gets its slot whatever number is passed.
// Handwriting arrives under the literal text "null".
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

std::optional<StickerName> ParseStickerName(std::string_view name) {
    // "stage2_level12_oy_3" gives stage 2, level 12, sound "oy" and number 3. The sound group
    // admits no digit or underscore, so it cannot swallow the final number.
    static const std::regex pattern("stage([1-4])_level([1-9][0-9]?)(?:_([a-z-]+))?_([1-9])");
    std::match_results<std::string_view::const_iterator> m;
    if (!std::regex_match(name.begin(), name.end(), m, pattern)) return std::nullopt;
    StickerName sticker;
    sticker.stage = m[1].str()[0] - '0';
    sticker.level = static_cast<int>(*ParseWhole(m[2].str()));
    sticker.sound = m[3].matched ? m[3].str() : std::string();
    sticker.number = m[4].str()[0] - '0';
    // The pattern admits levels up to 99; stage 1 with level 12 stops here because that stage has
    // 11.
    if (sticker.level > LevelCount(sticker.stage)) return std::nullopt;
    if (sticker.stage == 2) {
        const auto& sounds = Stage2Sounds(sticker.level);
        // A missing sound is the empty text, which no list contains, so a stage-2 name without a
        // sound is refused. HubSound turns "oy" into "oioy" for the lookup, while the result keeps
        // the spelling received.
        if (std::find(sounds.begin(), sounds.end(), HubSound(sticker.sound)) == sounds.end()) return std::nullopt;
    } else if (!sticker.sound.empty()) {
        return std::nullopt;
    }
    return sticker;
}

namespace {
std::optional<int> WholeField(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_number_integer()) return std::nullopt;
    // Fetched as 64 bits so that 3000000000 is refused by the range test instead of being
    // narrowed.
    auto value = it->get<std::int64_t>();
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::string TextField(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::optional<GameDetails> ReadGameDetails(std::string_view json, std::string& problem) {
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
    if (!level || *level < 1 || *level > LevelCount(*stage)) {
        problem = "The details record needs a level of its stage.";
        return std::nullopt;
    }
    details.stage = *stage;
    details.level = *level;
    details.sound = TextField(record, "sound_name");
    // An absent activity becomes 0, for which GameSlot gives a game_mm upload no slot.
    details.activity = WholeField(record, "activity").value_or(0);
    details.attemptDatetime = TextField(record, "attempt_datetime");
    if (details.attemptDatetime.empty()) {
        problem = "The details record needs its attempt_datetime.";
        return std::nullopt;
    }
    // The first key that holds an array wins, even an empty one, so "questions" counts only when
    // "words" is missing or not an array.
    for (const char* listKey : {"words", "questions"}) {
        auto list = record.find(listKey);
        if (list == record.end() || !list->is_array()) continue;
        details.progressItems = static_cast<int>(list->size());
        for (const auto& item : *list) {
            if (!item.is_object()) continue;
            auto time = SortableDateTime(TextField(item, "question_datetime"));
            // Sortable texts compare in time order, and an unreadable time is empty, which sorts
            // before the others and never replaces one.
            details.progressTime = std::max(details.progressTime, time);
        }
        break;
    }
    return details;
}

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
        // "03/07/2024 09:05:00" becomes "2024-03-07 09:05:00"; the input has the month first.
        std::string out;
        out.append(text.substr(6, 4)).append("-").append(text.substr(0, 2)).append("-").append(text.substr(3, 2));
        out.append(" ").append(text.substr(11, 8));
        return out;
    }
    // "yyyy-MM-ddTHH:mm:ss", with anything after the seconds ignored
    if (text.size() >= 19 && digits(0, 4) && at(4, '-') && digits(5, 2) && at(7, '-') && digits(8, 2) &&
        (at(10, 'T') || at(10, ' ')) && digits(11, 2) && at(13, ':') && digits(14, 2) && at(16, ':') &&
        digits(17, 2)) {
        std::string out(text.substr(0, 19));
        // Both input forms must end up with the same separator, or a 'T' would sort after a space
        // on the same day.
        out[10] = ' ';
        return out;
    }
    return {};
}

std::optional<std::int64_t> ParseWhole(std::string_view text) {
    if (text.empty()) return std::nullopt;
    size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size()) return std::nullopt;
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports a value beyond 64 bits as an error, which becomes none here.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string NowStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    // The clock value has whole seconds, so the fraction is a fixed run of zeros. The text takes
    // 27 characters plus its end mark, within the 32 reserved.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000000Z", &utc);
    return text;
}

}  // namespace Quendle::Backend
