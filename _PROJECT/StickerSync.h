// Stickers: the names the back-end keeps them by, and the sync that rebuilds the four sticker
// books from the back-end's list of earned stickers. A sync always starts from the empty
// books, so the back-end's list is the whole truth; the books then live, equal, in the four
// rewards files "{data}/{CurrentUsername}/RewardsStage{n}.json", in the sticker record of the
// user's stage and in the user's `Rewards` / `Stage2Rewards`.
#pragma once
#include "_PROJECT/ApiRequest.h"
#include "_PROJECT/JsonObjects.h"
#include "_PROJECT/Models.h"

#include <optional>
#include <string>
#include <string_view>

namespace Quendle::Container {

class User;

// One sticker, as its name "stage{0}_level{1}_{2}" (stage, level, sticker number) or, on
// stage 2, "stage{0}_level{1}_{2}_{3}" (the sound before the number) tells it.
struct StickerName {
    int stage = 0;
    int level = 0;
    std::string sound;  // stage 2 only, in the hub's spelling ("oioy", not "oy")
    int number = 0;
    bool operator==(const StickerName&) const = default;
};

// Reads a sticker name: "stage" and one digit, "level" and one or two digits, on stage 2 a
// sound, then the sticker number as one digit, the parts joined by "_". "oy" is read as the
// hub's "oioy" and "ir" as "irer". None for a name that breaks the format. Ranges are not
// checked here: a stage-5 name reads as stage 5, "level0" as level 0.
std::optional<StickerName> ParseStickerName(const std::string& name);
// The name of a sticker; a stage-2 sound is written in the sticker spelling ("oy", "ir").
std::string FormatStickerName(int stage, int level, const std::string& sound, int number);
// "oioy" -> "oy", "irer" -> "ir", any other sound unchanged; and back.
std::string StickerSound(const std::string& hubSound);
std::string HubSound(const std::string& stickerSound);

// The four books rebuilt from the back-end's list: the empty books of the built-in resources
// "RewardsStage{n}Empty", with every listed sticker marked earned. A name that cannot be
// placed (it breaks the format, names another stage, a level or sticker beyond the book, or
// a stage-2 sound the level does not have) is skipped with a warning. A book whose empty
// resource is missing stays unset.
Models::StickerData BuildBooks(const JsonObjects::StickerMap& stickers);

// "RewardsStage{0}.json": the name of a stage's rewards file in the user's folder.
std::string RewardsFileName(int stage);

// The book of a stage read from its rewards file in the signed-in user's folder; none (and
// why) when the file is missing, cannot be read or holds no book.
std::shared_ptr<JsonObjects::JsonReward> ReadRewardsFile(int stage, std::string& why);
std::shared_ptr<JsonObjects::JsonStage2Reward> ReadStage2RewardsFile(std::string& why);

// Writes the four books, stages 1 to 4 in this order, each replacing its rewards file in the
// signed-in user's folder. True when all four were written.
bool WriteRewardsFiles(const Models::StickerData& books);

// Gives the user the book of the stage he plays: `Rewards` on stages 1, 3 and 4,
// `Stage2Rewards` on stage 2. An unset book leaves the user's as it was.
void ApplyBooksToUser(User& user, const Models::StickerData& books);

// The whole sync, on the outcome of a sticker download. Success: the books are rebuilt from
// the answer's list (none when it carries no list), written to the four rewards files and to
// the sticker record of (user, stage), and given to the user. Failure: the user's book comes
// from the stored sticker record, when there is one; no file changes. Returns whether the
// user's book was set (false only when a failure found no stored record).
bool SyncStickers(bool success, const ResponseData& data);

}  // namespace Quendle::Container
