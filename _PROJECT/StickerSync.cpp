/*
 * Rebuilds a user's sticker books from the names the back-end sends and brings the device's copies
 * into line with them. SyncStickers drives it: BuildBooks starts from empty books and marks the
 * listed stickers, then the queued uploads and the stickers held on the device are merged in, and
 * only then are the rewards files and the sticker record overwritten. The book of the user's
 * current stage finally goes to the User object. Sticker names are the common currency, parsed on
 * the way in and formatted on the way out, with two stage-2 sounds spelled differently on each
 * side.
 */
#include "_PROJECT/StickerSync.h"

#include "_PROJECT/FileManager.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/HubResources.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/ProgressMerge.h"
#include "_PROJECT/User.h"
#include "_PROJECT/UserFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/json/Json.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Preferences.h"

#include <algorithm>
#include <cctype>

namespace Quendle::Container {

namespace {

// The cast matters because isdigit is undefined for negative values, which a plain char can hold
// for non-ASCII text.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// "{prefix}" followed by minDigits..maxDigits digits, as a number; none otherwise.
std::optional<int> NumberAfter(std::string_view part, std::string_view prefix, std::size_t minDigits,
                               std::size_t maxDigits) {
    if (!Engine::StartsWith(part, prefix)) return std::nullopt;
    std::string_view digits = part.substr(prefix.size());
    // The upper bound also keeps the sum below from overflowing an int. The lower bound has to
    // reject empty text, since all_of is true for an empty range.
    if (digits.size() < minDigits || digits.size() > maxDigits) return std::nullopt;
    if (!std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
    int value = 0;
    // For "12" the value goes 0, 1, 12. Leading zeros are accepted, so "04" gives 4.
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

// Returns nothing, so that Place can log and leave in one statement; a bad name costs that one
// sticker and not the whole list.
void Skip(const std::string& name, std::string_view why) {
    Engine::Log::Warning("Skipped the sticker " + name + ": " + std::string(why));
}

// Marks sticker `number` (1-based) of a row earned; false when the row has no such sticker.
bool Mark(std::vector<bool>& rewards, int number) {
    // Testing for less than 1 first keeps a zero or negative number from becoming a huge index. In
    // a row of three, number 3 marks index 2 and number 4 is refused.
    if (number < 1 || static_cast<std::size_t>(number) > rewards.size()) return false;
    rewards[static_cast<std::size_t>(number - 1)] = true;
    return true;
}

// Marks the named sticker in the book of its stage. It only ever sets flags, so the same name may
// come from several sources, in any order, without changing the result.
void Place(Models::StickerData& books, const std::string& name) {
    auto sticker = ParseStickerName(name);
    if (!sticker) return Skip(name, "the name does not follow the sticker format");
    const int stage = sticker->stage;
    if (stage < 1 || stage > 4) return Skip(name, Engine::Format("there is no stage {0}", stage));
    // For level 0 this wraps to a huge value, so it may be used as an index only after the level
    // checks below.
    const std::size_t level = static_cast<std::size_t>(sticker->level - 1);

    if (stage == 2) {
        auto& book = books.stage2Stickers;
        if (!book) return Skip(name, "there is no stage-2 sticker book");
        if (sticker->level < 1 || level >= book->levels.size())
            return Skip(name, Engine::Format("the stage-2 book has no level {0}", sticker->level));
        // A stage-2 row is found by position: the sound's place in the hub's list for the level is
        // also its row in the book. The two must therefore keep the same order.
        const auto& sounds = GlobalData::Instance().allSounds;
        auto list = sounds.find(Engine::Format("level{0}", sticker->level));
        std::size_t k = 0;
        // An unlisted sound makes find return the end, so k equals the list's size and the next
        // test catches it.
        if (list != sounds.end())
            k = static_cast<std::size_t>(std::find(list->second.begin(), list->second.end(), sticker->sound) -
                                         list->second.begin());
        if (list == sounds.end() || k >= list->second.size())
            return Skip(name, Engine::Format("level {0} has no sound {1}", sticker->level, sticker->sound));
        auto& row = book->levels[level].sounds;
        // The book's own row count is checked too, since it may hold fewer rows than the list has
        // sounds.
        if (k >= row.size() || !Mark(row[k].rewards, sticker->number))
            return Skip(name, Engine::Format("the book has no sticker {0} of this sound", sticker->number));
        return;
    }

    // Stage 2 has returned by now and the range check left 1 to 4, so the last branch can only
    // mean stage 4.
    auto& book = stage == 1 ? books.stage1Stickers : stage == 3 ? books.stage3Stickers : books.stage4Stickers;
    if (!book) return Skip(name, Engine::Format("there is no stage-{0} sticker book", stage));
    if (sticker->level < 1 || level >= book->levels.size())
        return Skip(name, Engine::Format("the stage-{0} book has no level {1}", stage, sticker->level));
    if (!Mark(book->levels[level].rewards, sticker->number))
        return Skip(name, Engine::Format("the book has no sticker {0} of this level", sticker->number));
}

// Stickers this user picked whose upload still waits in the offline queue: the back-end's list
// does not hold them yet, and without them a sync would take them out of the books again.
void AddPendingStickers(Models::StickerData& books, const std::string& username) {
    for (const auto& entry : FileManager::Instance().QueuedEntries())
        if (entry.type == RequestTypes::SET_STICKERS && entry.Username() == username)
            if (const auto* sticker = entry.Payload<StickerDto>()) Place(books, sticker->stickerName);
}

// A book of the user's rewards file of a stage, or none.
template <typename Book>
std::shared_ptr<Book> HeldBook(const std::string& username, int stage) {
    // A missing file and an unreadable one both count as no book here, without a warning, so the
    // merge simply goes on without that stage.
    auto read = ReadUserFile(username, RewardsFileName(stage));
    if (read.status != UserFileRead::Status::Ok) return nullptr;
    auto book = Engine::Json::FromJson<Book>(read.text);
    return book ? std::make_shared<Book>(std::move(book).Value()) : nullptr;
}

// Stickers the device holds for this user (in his sticker record and his rewards files) stay
// in the books even when the back-end's list lacks them; those of his own stage that the
// back-end lacks and no upload of which waits in the queue are sent to it.
void KeepDeviceStickers(Models::StickerData& books, const User& user) {
    auto send = [&](int stage, int level, const std::string& sound, int number) {
        if (stage != user.ActiveStage) return;  // as the reward scene, which sends only on his own stage
        ApiRequest upload(user.Username, StickerDto(FormatStickerName(stage, level, sound, number)),
                          RequestTypes::SET_STICKERS, nullptr);
        auto& network = Network::Instance();
        if (network.Covers(upload)) return;
        // The log line reads the payload before the request is moved into Send; the order of these
        // two lines must stay.
        Engine::Log::Info("The back-end lacks the sticker " + upload.Payload<StickerDto>()->stickerName + "; it is sent");
        network.Send(std::move(upload));
    };
    // The files are gathered into the same structure as the sticker record, so both sources go
    // through the same merge with the same send rule.
    Models::StickerData files;
    files.stage1Stickers = HeldBook<JsonObjects::JsonReward>(user.Username, 1);
    files.stage2Stickers = HeldBook<JsonObjects::JsonStage2Reward>(user.Username, 2);
    files.stage3Stickers = HeldBook<JsonObjects::JsonReward>(user.Username, 3);
    files.stage4Stickers = HeldBook<JsonObjects::JsonReward>(user.Username, 4);
    KeepHeldStickers(books, files, send);
    auto path = FileManager::CreatePath(FileManager::PathTypes::STICKER_DATA, user.Username, user.Stage);
    if (path && Engine::Store::DataFolder::Current().Exists(*path))
        if (auto record = FileManager::Instance().LoadStickers(user.Username, user.Stage))
            KeepHeldStickers(books, *record, send);
}

}  // namespace

// Counterpart of HubSound; a new pair has to be added to both, or names formatted here would no
// longer find their sound when parsed.
std::string StickerSound(const std::string& hubSound) {
    if (hubSound == "oioy") return "oy";
    if (hubSound == "irer") return "ir";
    return hubSound;
}

std::string HubSound(const std::string& stickerSound) {
    if (stickerSound == "oy") return "oioy";
    if (stickerSound == "ir") return "irer";
    return stickerSound;
}

// Checks the form only: "stage2_level4_oy_1" gives stage 2, level 4, sound "oioy", number 1.
// Ranges are left to Place, so "stage7_level1_1" parses and is refused there.
std::optional<StickerName> ParseStickerName(const std::string& name) {
    const std::vector<std::string> parts = Engine::Split(name, '_');
    // Guards the reads of the first two parts, which come before the exact count is known.
    if (parts.size() < 3) return std::nullopt;
    auto stage = NumberAfter(parts[0], "stage", 1, 1);
    auto level = NumberAfter(parts[1], "level", 1, 2);
    if (!stage || !level) return std::nullopt;
    // Stage 2 carries the sound as an extra part. A sound containing an underscore would make five
    // parts and be rejected.
    const std::size_t expected = *stage == 2 ? 4 : 3;
    if (parts.size() != expected) return std::nullopt;
    auto number = NumberAfter(parts.back(), "", 1, 1);
    if (!number) return std::nullopt;
    StickerName sticker{*stage, *level, {}, *number};
    if (*stage == 2) {
        if (parts[2].empty()) return std::nullopt;
        sticker.sound = HubSound(parts[2]);
    }
    return sticker;
}

// The sound is used on stage 2 only: level 4, "oioy", number 1 gives "stage2_level4_oy_1", while
// stage 1, level 4, number 1 gives "stage1_level4_1".
std::string FormatStickerName(int stage, int level, const std::string& sound, int number) {
    if (stage == 2) return Engine::Format("stage{0}_level{1}_{2}_{3}", stage, level, StickerSound(sound), number);
    return Engine::Format("stage{0}_level{1}_{2}", stage, level, number);
}

Models::StickerData BuildBooks(const JsonObjects::StickerMap& stickers) {
    Models::StickerData books;
    books.stage1Stickers = LoadEmptyRewards(1);
    books.stage2Stickers = LoadEmptyStage2Rewards();
    books.stage3Stickers = LoadEmptyRewards(3);
    books.stage4Stickers = LoadEmptyRewards(4);
    // Stage-2 stickers are placed by the hub's sound lists, which the settings fill when they
    // start; a sync that comes first fills them here.
    if (auto& settings = GlobalData::Instance(); settings.allSounds.empty()) settings.SetAllSounds();
    for (const auto& sticker : stickers.data.stickers) Place(books, sticker.name);
    return books;
}

// Writes for the user named in the preference, which must be set beforehand. A failure on one
// stage does not stop the others; true means all four were written.
bool WriteRewardsFiles(const Models::StickerData& books) {
    const std::string username = Engine::Store::Preferences::Instance().GetString("CurrentUsername");
    bool all = true;
    for (int stage = 1; stage <= 4; ++stage) {
        std::string text;
        if (stage == 2) {
            if (books.stage2Stickers) text = Engine::Json::ToJson(*books.stage2Stickers);
        } else {
            const auto& book = stage == 1 ? books.stage1Stickers : stage == 3 ? books.stage3Stickers : books.stage4Stickers;
            if (book) text = Engine::Json::ToJson(*book);
        }
        // Text stays empty when the stage has no book; the file already on the device is then left
        // as it is.
        if (text.empty()) {
            Engine::Log::Error(Engine::Format("No stage-{0} sticker book to write", stage));
            all = false;
            continue;
        }
        if (!WriteUserFile(username, RewardsFileName(stage), text)) all = false;
    }
    return all;
}

std::string RewardsFileName(int stage) { return Engine::Format("RewardsStage{0}.json", stage); }

namespace {
// Unlike HeldBook, tells the caller which step failed. The reason is set only when the result is
// none.
template <typename Book>
std::shared_ptr<Book> ReadBookFile(int stage, std::string& why) {
    auto read = ReadUserFile(Engine::Store::Preferences::Instance().GetString("CurrentUsername"), RewardsFileName(stage));
    if (read.status == UserFileRead::Status::Missing) {
        why = "there is no rewards file " + read.path;
        return nullptr;
    }
    if (read.status != UserFileRead::Status::Ok) {
        why = "the rewards file " + (read.path.empty() ? RewardsFileName(stage) : read.path) + " cannot be read";
        return nullptr;
    }
    auto book = Engine::Json::FromJson<Book>(read.text);
    if (!book) {
        why = "the rewards file " + read.path + " is damaged (" + book.Error() + ")";
        return nullptr;
    }
    return std::make_shared<Book>(std::move(book).Value());
}
}  // namespace

std::shared_ptr<JsonObjects::JsonReward> ReadRewardsFile(int stage, std::string& why) {
    return ReadBookFile<JsonObjects::JsonReward>(stage, why);
}
std::shared_ptr<JsonObjects::JsonStage2Reward> ReadStage2RewardsFile(std::string& why) {
    return ReadBookFile<JsonObjects::JsonStage2Reward>(2, why);
}

// Stages 1, 3 and 4 share one field of the user and stage 2 has its own, so only the current
// stage's book is handed over. A missing book leaves the user's present one in place.
void ApplyBooksToUser(User& user, const Models::StickerData& books) {
    switch (user.Stage) {
        case 1:
            if (books.stage1Stickers) user.Rewards = books.stage1Stickers;
            break;
        case 2:
            if (books.stage2Stickers) user.Stage2Rewards = books.stage2Stickers;
            break;
        case 3:
            if (books.stage3Stickers) user.Rewards = books.stage3Stickers;
            break;
        case 4:
            if (books.stage4Stickers) user.Rewards = books.stage4Stickers;
            break;
        default: break;
    }
}

bool SyncStickers(bool success, const ResponseData& data) {
    User& user = User::Instance();
    // Without an answer the stored record of the current stage stands in, and no file is written.
    // False means there was no record either, and the user is left unchanged.
    if (!success) {
        auto stored = FileManager::Instance().LoadStickers(user.Username, user.Stage);
        if (!stored) return false;
        ApplyBooksToUser(user, *stored);
        return true;
    }
    static const JsonObjects::StickerMap kNoStickers;
    // An answer of another type gives null and is treated as an empty list; queued and device-held
    // stickers are still merged in.
    const auto* answer = std::get_if<JsonObjects::StickerMap>(&data);
    Models::StickerData books = BuildBooks(answer ? *answer : kNoStickers);
    AddPendingStickers(books, user.Username);
    // Must run before the files are written: it reads the same rewards files and sticker record
    // that the next steps replace.
    KeepDeviceStickers(books, user);
    WriteRewardsFiles(books);
    Engine::Log::Info("Saving Stickers now");
    if (FileManager::Instance().SaveStickers(user.Username, books, user.Stage))
        Engine::Log::Info(
            Engine::Format("StickerData saved at -> .../{0}/stage{1}/StickerData.dat", user.Username, user.Stage));
    ApplyBooksToUser(user, books);
    return true;
}

}  // namespace Quendle::Container
