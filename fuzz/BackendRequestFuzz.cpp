// The back-end's reading of what a client sends: form bodies and queries, and in them the
// sticker names, the game records ("details") with their dates, and whole numbers. Whatever
// the bytes, each reader answers in one pass, without deep recursion, and what it accepts
// keeps the promises the handlers rely on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "backend/Protocol.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace Quendle::Backend;

void CheckStickerName(std::string_view text) {
    auto sticker = ParseStickerName(text);
    if (!sticker) return;
    QuendleFuzz::Require(text.size() <= MaxStickerNameBytes, "a sticker name is short");
    QuendleFuzz::Require(sticker->stage >= 1 && sticker->stage <= 4, "a sticker's stage exists");
    QuendleFuzz::Require(sticker->level >= 1 && sticker->level <= LevelCount(sticker->stage), "a sticker's level lies within its stage");
    QuendleFuzz::Require(sticker->number >= 1 && sticker->number <= 9, "a sticker's number is 1 to 9");
    QuendleFuzz::Require(sticker->stage == 2 ? !sticker->sound.empty() : sticker->sound.empty(),
                         "only stage-2 stickers name a sound");
    std::string rebuilt = "stage" + std::to_string(sticker->stage) + "_level" + std::to_string(sticker->level) +
                          (sticker->sound.empty() ? "" : "_" + sticker->sound) + "_" + std::to_string(sticker->number);
    QuendleFuzz::Require(rebuilt == text, "a sticker name is read exactly as written");
}

void CheckDetails(std::string_view text) {
    std::string problem;
    auto details = ReadGameDetails(text, problem);
    if (!details) {
        QuendleFuzz::Require(!problem.empty(), "a refused record says why");
        return;
    }
    QuendleFuzz::Require(LevelCount(details->stage) > 0, "a record's stage exists");
    QuendleFuzz::Require(details->level >= 1 && details->level <= LevelCount(details->stage), "a record's level lies within its stage");
    QuendleFuzz::Require(!details->attemptDatetime.empty() && details->attemptDatetime.size() <= MaxDetailsTextBytes,
                         "a record's attempt time is there and short");
    QuendleFuzz::Require(details->sound.size() <= MaxDetailsTextBytes, "a record's sound is short");
    QuendleFuzz::Require(NestingDepth(text) <= MaxDetailsDepth, "an accepted record is shallow");
    QuendleFuzz::Require(details->progressItems >= 0, "a record's progress counts up from 0");
    QuendleFuzz::Require(details->progressTime.empty() || details->progressTime.size() == 19, "a progress time is sortable");
}

void CheckDate(std::string_view text) {
    auto sortable = SortableDateTime(text);
    QuendleFuzz::Require(sortable.empty() || (sortable.size() == 19 && sortable[4] == '-' && sortable[10] == ' '),
                         "a date-time is read into one sortable form or not at all");
}

void CheckWhole(std::string_view text) {
    if (!ParseWhole(text)) return;
    auto digits = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
    QuendleFuzz::Require(!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos,
                         "a whole number is an optional minus and digits only");
}

void CheckValue(std::string_view text) {
    CheckStickerName(text);
    CheckDetails(text);
    CheckDate(text);
    CheckWhole(text);
}

}  // namespace

// The input is read as a form body, and each of its values (and the input itself) by every
// reader of a field.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto fields = ParseForm(input);
    std::size_t decoded = 0;
    for (const auto& [name, value] : fields) {
        decoded += name.size() + value.size();
        CheckValue(value);
    }
    QuendleFuzz::Require(decoded <= input.size(), "decoding a form never makes it longer");
    CheckValue(input);
    return 0;
}
