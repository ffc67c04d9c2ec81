/*
 * Saves, loads and deletes each user's records as .dat files in the data folder, and keeps one
 * offline request queue there for the whole device. Record methods turn a user name and stage into
 * a path through UserPath and PathOf, and report failures as false or none. The token is encrypted
 * on its way to disk. The queue methods share a process-wide cache of entries and their stored
 * texts: ReadQueue fills it, WriteQueueTexts replaces it, and PopRequest edits it in memory and
 * leaves the write to FlushQueue. Check the cache with CacheMatches before relying on it, since
 * the file may have been replaced.
 */
#include "_PROJECT/FileManager.h"

#include "_PROJECT/GlobalData.h"
#include "_PROJECT/RecordForms.h"
#include "_PROJECT/User.h"
#include "_PROJECT/UserFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Encryption.h"
#include "engine/store/Files.h"
#include "engine/store/KeyStore.h"
#include "engine/store/RecordFile.h"
#include "engine/store/SecretStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace Quendle::Container {

namespace {

// The queue as last read or written by this process, with the identity of the file it came
// from. Every change still rewrites the whole file atomically; the cache only spares parsing
// it again while nobody else has replaced it, which keeps replaying a long queue linear.
// Removals wait in it for the end of the frame (`pendingPops`): the entries then differ from
// the file by exactly those, and every read sees them gone.
struct QueueCache {
    // While this is false the entries and texts below are leftovers: CacheMatches refuses them and
    // the next read parses the file.
    bool valid = false;
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    std::vector<ApiRequest> entries;
    // Parallel to `entries`: whoever erases from one must erase the same index from the other, or
    // the next flush writes a different set of entries than the reads show.
    std::vector<std::string> texts;  // each entry as stored, so a rewrite encodes nothing again
    // Ids rather than positions, because the file may be parsed again before the flush and the
    // entries may then sit elsewhere.
    std::vector<std::int64_t> pendingPops;
    // Doubles as the mark that a flush is booked; PopRequest compares it with the current runtime
    // so as not to book a second one.
    Engine::Runtime* flushRuntime = nullptr;  // where the end-of-frame write is booked
    int flushSystem = 0;
    // Written through the background writer: the file on disk is the one this program wrote
    // once that write is done (the store's ticket), and only then can it be told by its stat.
    std::uint64_t writeTicket = 0;
    // While true, the device, inode, size and time above do not describe the latest write;
    // CacheMatches fills them in once the ticket is done.
    bool identityPending = false;
};
// One instance for the process, made on first use. The queue methods are mostly static and all
// work on this object, so a change made through one is seen by the others.
QueueCache& TheQueueCache() {
    static QueueCache cache;
    return cache;
}
// Fills just the four identity fields, and leaves `into` untouched when stat fails, for instance
// because there is no file. The time is folded into one number: 2 s and 5 ns become 2,000,000,005.
// A save renames a new file over the old one, so a replaced queue normally shows another inode;
// size and time help to tell a rewrite in place.
bool Identify(const std::string& path, QueueCache& into) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    into.device = st.st_dev;
    into.inode = st.st_ino;
    into.size = st.st_size;
    into.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec;
    return true;
}
// Tells whether the kept entries still stand for the file at `path`, pending removals aside. The
// call can change the cache: the first one after a background write has finished records the new
// file's identity, or drops the cache if the file cannot be found.
bool CacheMatches(const std::string& path) {
    QueueCache& cache = TheQueueCache();
    if (!cache.valid || cache.path != path) return false;
    if (cache.identityPending) {
        // Until the writer is done, stat would describe the older file or none, and a comparison
        // would reject entries that are newer than the disk. They count as current meanwhile.
        if (!Engine::Store::Files::IsWritten(cache.writeTicket)) return true;
        cache.identityPending = false;
        cache.valid = Identify(path, cache);
        return cache.valid;
    }
    // A scratch object used for its identity fields alone, so that a mismatch does not overwrite
    // the identity being compared against.
    QueueCache now;
    return Identify(path, now) && now.device == cache.device && now.inode == cache.inode && now.size == cache.size &&
           now.mtimeNs == cache.mtimeNs;
}
// Keeps the queue that the file at `path` now holds, with each entry's stored text (encoded
// here when not given).
void Remember(const std::string& path, std::vector<ApiRequest> entries, std::vector<std::string> texts = {}, bool written = false) {
    QueueCache& cache = TheQueueCache();
    // An empty queue with no texts passes as equal and needs no encoding. ReadQueue hands over
    // entries without texts, so three parsed entries are encoded three times here, once each, and
    // later rewrites reuse the result.
    if (texts.size() != entries.size()) {
        texts.clear();
        for (const auto& e : entries) {
            auto text = RecordForms::EncodeQueueEntry(e);
            if (!text) {
                cache.valid = false;  // not kept: every read goes to the file
                return;
            }
            texts.push_back(std::move(*text));
        }
    }
    // `written` is set by WriteQueueTexts, right after its save. A queue that was merely read is
    // on disk already and can be identified at once.
    cache.identityPending = written && Engine::Store::Files::BackgroundWriterRunning();
    if (cache.identityPending) {
        cache.writeTicket = Engine::Store::Files::LastQueued();
        cache.valid = true;
    } else {
        // After an emptied queue there is no file, so this fails and leaves the cache invalid; the
        // next read then goes to the disk and finds the file missing.
        cache.valid = Identify(path, cache);
    }
    cache.path = path;
    cache.entries = std::move(entries);
    cache.texts = std::move(texts);
    for (auto& e : cache.entries) e.listener = nullptr;  // a stored entry has no listener
}
// Removes the entries of the removals still to be written, and forgets those already gone.
void ApplyPendingPops(std::vector<ApiRequest>& entries) {
    auto& pending = TheQueueCache().pendingPops;
    std::vector<std::int64_t> still;
    // An id that is found stays pending, because the file keeps that entry until the next write;
    // an id that is not found has nothing left to remove. With 7 and 9 pending and a file holding
    // 7 and 8, the entries become just 8 and the pending list just 7.
    for (std::int64_t id : pending) {
        auto found = std::find_if(entries.begin(), entries.end(), [id](const ApiRequest& e) { return e.id == id; });
        if (found == entries.end()) continue;
        entries.erase(found);
        still.push_back(id);
    }
    pending = std::move(still);
}
// Drops the end-of-frame booking, if there is one. The remembered runtime is called only when it
// equals the current one, since it may have been destroyed meanwhile; a booking in another runtime
// is merely forgotten.
void CancelFlush() {
    QueueCache& cache = TheQueueCache();
    if (cache.flushRuntime && cache.flushRuntime == Engine::Runtime::CurrentOrNull())
        cache.flushRuntime->RemoveSystem(cache.flushSystem);
    cache.flushRuntime = nullptr;
    cache.flushSystem = 0;
}

namespace fs = std::filesystem;
using Engine::Store::DataFolder;
using Engine::Store::ReadStatus;

// Null is a usable answer, not an error: PathOf turns it into the folder path. The names are part
// of the files on disk, so changing one leaves existing saves unfound.
const char* BaseName(FileManager::PathTypes type) {
    switch (type) {
        case FileManager::PathTypes::USER_DATA: return "UserData";
        case FileManager::PathTypes::TOKEN: return "Token";
        case FileManager::PathTypes::STICKER_DATA: return "StickerData";
        case FileManager::PathTypes::GAME_SCORE_DATA: return "GameScoreData";
        case FileManager::PathTypes::LEVEL_SCORE_DATA: return "LevelScoreData";
        case FileManager::PathTypes::QUEUE: return "Queue";
    }
    return nullptr;
}

// Binds a sealed token file to its name, its format and its user, so that a file copied into
// another user's folder does not open.
std::string TokenAssociatedData(const std::string& folder) {
    // The length is spelled out because the text contains zero bytes, at which a plain C string
    // would end: 9 characters of name, a zero, 2 of format and a zero make 13. The zeros also keep
    // the three parts from running into each other.
    return std::string("Token.dat\0v1\0", 13) + folder;
}

void WarnMissing(const std::string& path) { Engine::Log::Warning("No saved file at " + path); }

// Turns a write's outcome into the plain bool that the save methods return, logging the error text
// on the way.
bool Saved(const std::string& path, const Engine::Result<void>& written) {
    if (written) return true;
    Engine::Log::Error("Could not save " + path + ": " + written.Error());
    return false;
}

// The body of a record file, or none with the reason logged: missing (a warning naming the
// path), damaged (moved aside by the record layer, with its warning) or unreadable.
std::optional<std::string> ReadBody(const std::string& path) {
    auto read = Engine::Store::ReadRecordBody(DataFolder::Current(), path);
    switch (read.status) {
        case ReadStatus::Ok: return std::move(read.record);
        case ReadStatus::Missing: WarnMissing(path); break;
        case ReadStatus::Corrupt: break;
        case ReadStatus::Failed: Engine::Log::Warning("Could not read " + path + ": " + read.error); break;
    }
    return std::nullopt;
}

// A record decoded from its body; a body that does not decode is moved aside like a damaged file.
template <typename Record, typename Decode>
std::optional<Record> LoadRecord(const std::string& path, Decode decode) {
    auto body = ReadBody(path);
    if (!body) return std::nullopt;
    auto record = decode(*body);
    // A body can pass the file's own check and still not decode into this record. Once it is moved
    // aside, the next load finds no file instead of failing on the same bytes again. The new
    // location in `aside` is not needed here.
    if (!record) {
        fs::path aside;
        Engine::Store::SetAsideDamaged(DataFolder::Current(), path, record.Error(), aside);
        return std::nullopt;
    }
    return std::move(record).Value();
}

// For the records bound directly to JSON, the user record and the level scores. The game scores,
// sticker books and token use the RecordForms decoders, so a load must stay paired with the form
// its save writes.
template <typename Record>
std::optional<Record> LoadBound(const std::string& path) {
    return LoadRecord<Record>(path, [](std::string_view body) { return Engine::Json::FromJson<Record>(body); });
}

// Delete has three outcomes: an error, false when there was no file, and true. The absent file is
// just an Info line, so a second delete is not treated as a failure.
void DeleteFile(const std::string& path) {
    auto removed = DataFolder::Current().Delete(path);
    if (!removed)
        Engine::Log::Warning("Could not delete " + path + ": " + removed.Error());
    else if (!*removed)
        Engine::Log::Info("Nothing to delete at " + path);
}

// The position of a score slot in a row's scores, the row made six long if it was shorter.
int* ScoreCell(std::vector<int>& scores, int slot) {
    // Slots count from 1, so slot 4 is index 3, and slot 0, which names no game, gives null. The
    // row is lengthened before the pointer is taken, because resize may move its elements; the
    // pointer holds only until the row next changes size.
    if (slot < 1 || slot > 6) return nullptr;
    if (scores.size() < 6) scores.resize(6, 0);
    return &scores[static_cast<std::size_t>(slot - 1)];
}

}  // namespace

void FileManager::Awake() {
    globalData = Engine::Ref<GlobalData>(&GlobalData::Instance());
    RegisterOnWake();
}

// Removals still waiting for the end of the frame are written now; otherwise the popped requests
// would still be in the file at the next start.
void FileManager::OnDestroy() { FlushQueue(); }

// Falls back to the singleton when the reference is empty, be it that Awake has not run yet or
// that the object it took is gone.
GlobalData& FileManager::Settings() {
    if (GlobalData* live = globalData.Get()) return *live;
    return GlobalData::Instance();
}

// Makes the folder even when the caller just wants to look something up; the loads and deletes of
// user files go through UserPath with Use::Look to avoid that.
std::optional<std::string> FileManager::CreatePath(PathTypes type, const std::string& username, int stage) {
    return PathOf(type, username, stage, true);
}

// Builds a relative path and lets the data folder resolve it. For a user folder "u1", stage 2 and
// GAME_SCORE_DATA this is "u1/stage2/GameScoreData.dat"; stage -1 leaves out the stage part.
// Without a user name the stage is ignored, which is how the queue ends up at the top.
std::optional<std::string> FileManager::PathOf(PathTypes type, const std::string& username, int stage, bool makeFolder) {
    const DataFolder& data = DataFolder::Current();
    fs::path folder;
    if (!username.empty()) {
        auto userFolder = UserFolder(username);
        if (!userFolder) return std::nullopt;
        folder = *userFolder;
        if (stage != -1) folder /= Engine::Format("stage{0}", stage);
    }
    if (auto made = makeFolder ? data.CreateFolder(folder) : Engine::Ok(); !made) {
        Engine::Log::Error("Could not create the folder for a save file: " + made.Error());
        return std::nullopt;
    }
    const char* base = BaseName(type);
    auto full = data.Resolve(base ? folder / (std::string(base) + ".dat") : folder);
    if (!full) return std::nullopt;
    std::string path = full->string();
    if (!base) path += "/";
    return path;
}

// PathOf takes an empty name to mean the top of the data folder, so it is refused here; a token
// saved without a name would otherwise land beside the queue. `what` serves only to word the log
// line.
std::optional<std::string> FileManager::UserPath(PathTypes type, const std::string& username, int stage,
                                                 const char* what, Use use) {
    if (username.empty()) {
        Engine::Log::Error(std::string(what) + " needs a user name");
        return std::nullopt;
    }
    return PathOf(type, username, stage, use == Use::Save);
}

// ---- token

bool FileManager::SaveToken(const std::string& username, std::string_view token) {
    auto path = UserPath(PathTypes::TOKEN, username, -1, "Saving the token", Use::Save);
    if (!path) return false;
    Engine::Store::KeyStore keys(Engine::Store::SecretStore::Instance());
    auto plain = RecordForms::EncodeTokenData(Models::TokenData(std::string(token)));
    // Dereferencing UserFolder is allowed because a path was returned, which happens only when
    // UserFolder accepted this name. LoadToken must pass the same associated data, so a token file
    // stops opening if its user's folder name changes.
    auto written = Engine::Store::EncryptFile(DataFolder::Current(), *path, plain.View(),
                                              TokenAssociatedData(*UserFolder(username)), keys);
    return Saved(*path, written);
}

std::optional<std::string> FileManager::LoadToken(const std::string& username) {
    auto path = UserPath(PathTypes::TOKEN, username, -1, "Loading the token", Use::Look);
    if (!path) return std::nullopt;
    Engine::Store::KeyStore keys(Engine::Store::SecretStore::Instance());
    auto read = Engine::Store::DecryptFile(DataFolder::Current(), *path, TokenAssociatedData(*UserFolder(username)), keys);
    if (read.status == ReadStatus::Missing) WarnMissing(*path);
    if (!read.Ok()) return std::nullopt;
    // Decryption vouches for the bytes, not for their being a token record, so decoding is checked
    // separately. A file that fails here stays where it is, unlike the ones that LoadRecord moves
    // aside.
    auto record = RecordForms::DecodeTokenData(read.plain->View());
    if (!record) {
        Engine::Log::Warning("The token file " + *path + " holds no token record");
        return std::nullopt;
    }
    return record->Token();
}

void FileManager::DeleteToken(const std::string& username) {
    if (auto path = UserPath(PathTypes::TOKEN, username, -1, "Deleting the token", Use::Look)) DeleteFile(*path);
}

// ---- user record

bool FileManager::SaveUserData(const std::string& username, const Models::UserData& userData) {
    auto path = UserPath(PathTypes::USER_DATA, username, -1, "Saving the user record", Use::Save);
    return path && Saved(*path, Engine::Store::WriteRecord(DataFolder::Current(), *path, userData));
}

std::optional<Models::UserData> FileManager::LoadUserData(const std::string& username) {
    auto path = UserPath(PathTypes::USER_DATA, username, -1, "Loading the user record", Use::Look);
    if (!path) return std::nullopt;
    return LoadBound<Models::UserData>(*path);
}

// ---- level scores

bool FileManager::SaveLevelScoreData(const std::string& username, const std::vector<int>& levelScore, int stage) {
    auto path = UserPath(PathTypes::LEVEL_SCORE_DATA, username, stage, "Saving the level scores", Use::Save);
    return path &&
           Saved(*path, Engine::Store::WriteRecord(DataFolder::Current(), *path, Models::LevelScoreData(levelScore)));
}

// Null means that nothing could be loaded; a list that was saved empty comes back as an empty
// vector.
std::shared_ptr<std::vector<int>> FileManager::LoadLevelScoreData(const std::string& username, int stage) {
    auto path = UserPath(PathTypes::LEVEL_SCORE_DATA, username, stage, "Loading the level scores", Use::Look);
    if (!path) return nullptr;
    auto record = LoadBound<Models::LevelScoreData>(*path);
    if (!record) return nullptr;
    return std::make_shared<std::vector<int>>(std::move(record->levelScore));
}

void FileManager::DeleteLevelScoreData(const std::string& username, int stage) {
    if (auto path = UserPath(PathTypes::LEVEL_SCORE_DATA, username, stage, "Deleting the level scores", Use::Look))
        DeleteFile(*path);
}

// ---- game scores

bool FileManager::SaveGameScoreData(const std::string& username, const GameScoreTable& gameScoreData, int stage) {
    auto path = UserPath(PathTypes::GAME_SCORE_DATA, username, stage, "Saving the game scores", Use::Save);
    if (!path) return false;
    // The alternative held by the variant picks the constructor and so which table of the record
    // is filled, while `stage` picks just the folder. Callers must keep the two in step, as
    // UpdateGameScoreData does by taking both from the payload's stage.
    Models::GameScoreData record = std::visit([](const auto& table) { return Models::GameScoreData(table); }, gameScoreData);
    return Saved(*path, Engine::Store::WriteRecordBody(DataFolder::Current(), *path,
                                                       RecordForms::EncodeGameScoreData(record)));
}

std::optional<Models::GameScoreData> FileManager::LoadGameScoreData(const std::string& username, int stage) {
    auto path = UserPath(PathTypes::GAME_SCORE_DATA, username, stage, "Loading the game scores", Use::Look);
    if (!path) return std::nullopt;
    return LoadRecord<Models::GameScoreData>(*path, RecordForms::DecodeGameScoreData);
}

void FileManager::DeleteGameScoreData(const std::string& username, int stage) {
    if (auto path = UserPath(PathTypes::GAME_SCORE_DATA, username, stage, "Deleting the game scores", Use::Look))
        DeleteFile(*path);
}

// ---- sticker books

bool FileManager::SaveStickers(const std::string& username, const Models::StickerData& stickerData, int stage) {
    auto path = UserPath(PathTypes::STICKER_DATA, username, stage, "Saving the sticker books", Use::Save);
    if (!path) return false;
    Models::StickerData copy = stickerData;
    return Saved(*path, Engine::Store::WriteRecordBody(DataFolder::Current(), *path,
                                                       RecordForms::EncodeStickerData(copy)));
}

std::optional<Models::StickerData> FileManager::LoadStickers(const std::string& username, int stage) {
    auto path = UserPath(PathTypes::STICKER_DATA, username, stage, "Loading the sticker books", Use::Look);
    if (!path) return std::nullopt;
    return LoadRecord<Models::StickerData>(*path, RecordForms::DecodeStickerData);
}

void FileManager::DeleteStickers(const std::string& username, int stage) {
    if (auto path = UserPath(PathTypes::STICKER_DATA, username, stage, "Deleting the sticker books", Use::Look))
        DeleteFile(*path);
}

// ---- updates

void FileManager::UpdateGameScoreData(const std::string& username, const GameScoreDto& gameData) {
    const User& user = User::Instance();
    if (user.ActiveStage != user.Stage) return;
    if (gameData.gameType == Models::GameTypes::HAND_WRITING) return;
    const int slot = Models::ScoreSlot(gameData.gameType);
    // Level 1 is index 0. Level 0 wraps round to a huge index, so each use below comes after the
    // check that the level is at least 1.
    const std::size_t level = static_cast<std::size_t>(gameData.currentLevel - 1);

    // Stays null until a row is found. It will point into the payload's own table, which `table`
    // refers to as well, so the save further down includes the raised score.
    std::vector<int>* scores = nullptr;
    GameScoreTable table;
    if (gameData.stage == 2) {
        auto& stage2 = gameData.stage2PreviousGameScoreData;
        table = stage2;
        const auto& sounds = Settings().allSounds;
        // The sound lists are keyed by level, "level3" for level 3, and a sound's position in its
        // list is also the index of its row in the score table. If the third sound is chosen,
        // `sounds[2]` is raised, so the order of the lists must match that of the saved rows.
        auto list = sounds.find(Engine::Format("level{0}", gameData.currentLevel));
        std::size_t sound = 0;
        bool listed = false;
        if (list != sounds.end()) {
            auto found = std::find(list->second.begin(), list->second.end(), user.ChosenSound);
            // For a sound that is not in the list this equals the list's length, which could still
            // be a valid index if the table has more rows; `listed` rules that case out.
            sound = static_cast<std::size_t>(found - list->second.begin());
            listed = found != list->second.end();
        }
        if (stage2 && listed && gameData.currentLevel >= 1 && level < stage2->levels.size() &&
            sound < stage2->levels[level].sounds.size())
            scores = &stage2->levels[level].sounds[sound].scores;
    } else {
        auto& other = gameData.previousGameScoreData;
        table = other;
        if (other && gameData.currentLevel >= 1 && level < other->levels.size()) scores = &other->levels[level].scores;
    }
    int* cell = scores ? ScoreCell(*scores, slot) : nullptr;
    if (!cell) {
        Engine::Log::Warning(Engine::Format("No game-score row for stage {0}, level {1}{2}; the score is not recorded",
                                            gameData.stage, gameData.currentLevel,
                                            gameData.stage == 2 ? ", sound " + user.ChosenSound : std::string()));
        return;
    }
    // Only a better result counts: 70 against a stored 85 leaves 85, and 90 replaces it.
    if (*cell < gameData.gameScore) *cell = gameData.gameScore;
    SaveGameScoreData(username, table, gameData.stage);
}

void FileManager::UpdateLevelScoreData(const std::string& username, const LevelScoreDto& levelScoreData) {
    // The level is the user's current one, not a field of the payload, whereas the list and the
    // stage come from the payload. Level 0 gives -1, which the next test catches before the cast
    // to an unsigned index.
    const int k = User::Instance().CurrentLevel - 1;
    auto& list = levelScoreData.levelScores;
    if (!list || k < 0 || static_cast<std::size_t>(k) >= list->size()) {
        Engine::Log::Warning(Engine::Format("No level-score entry for level {0} of stage {1}; the score is not recorded",
                                            k + 1, levelScoreData.stage));
        return;
    }
    int& score = (*list)[static_cast<std::size_t>(k)];
    if (score < levelScoreData.levelScore) score = levelScoreData.levelScore;
    SaveLevelScoreData(username, *list, levelScoreData.stage);
}

// ---- queue

FileManager::QueueRead FileManager::ReadQueue() {
    // Hands out a copy of the queue without the pending removals, from the cache if it still
    // matches, else from the file, and then usually refills the cache. It is not a pure read: a
    // file that is damaged in part may be moved aside or rewritten. Unreadable tells the caller
    // that entries may still be there and must not be written over.
    QueueRead result;
    auto path = CreatePath(PathTypes::QUEUE, "", -1);
    if (!path) {
        result.state = QueueState::Unreadable;
        return result;
    }
    result.path = *path;
    if (CacheMatches(*path)) {
        result.state = QueueState::Ok;
        result.entries = TheQueueCache().entries;
        return result;
    }
    // From here on the file decides. Early returns leave the cache off until Remember turns it on
    // again.
    TheQueueCache().valid = false;
    auto read = Engine::Store::ReadRecordBody(DataFolder::Current(), *path);
    if (read.status != ReadStatus::Ok) TheQueueCache().pendingPops.clear();  // nothing left to remove them from
    switch (read.status) {
        case ReadStatus::Missing: result.state = QueueState::Missing; return result;
        case ReadStatus::Corrupt: return SalvageQueue(*path, read.movedAside);
        case ReadStatus::Failed:
            Engine::Log::Warning("Could not read " + *path + ": " + read.error);
            result.state = QueueState::Unreadable;
            return result;
        case ReadStatus::Ok: break;
    }
    auto decoded = RecordForms::DecodeQueueData(read.record);
    if (!decoded) {
        fs::path aside;
        Engine::Store::SetAsideDamaged(DataFolder::Current(), *path, decoded.Error(), aside);
        result.state = QueueState::SetAside;
        return result;
    }
    result.state = QueueState::Ok;
    result.entries = std::move(decoded->record.Queue);
    // This has to come before Remember and WriteQueue, or a request already popped would return to
    // the cache or the file.
    ApplyPendingPops(result.entries);
    if (decoded->unreadable.empty()) {
        Remember(*path, result.entries);
        return result;
    }
    // Some entries cannot be read (damaged, or written by another version): keep the file's
    // bytes in a copy beside it, then keep every entry that could be read, of every user.
    const auto& why = decoded->unreadable;
    auto copy = Engine::Store::EncodeRecordFile(read.record);
    auto aside = DataFolder::Current().CopyAside(*path, copy);
    if (!aside) {
        Engine::Log::Warning(Engine::Format("The offline queue {0} holds {1} entries that cannot be read ({2}) and no copy "
                                            "of it could be kept ({3}); it is left as it is",
                                            *path, static_cast<int>(why.size()), why.front(), aside.Error()));
        return result;
    }
    Engine::Log::Warning(Engine::Format("The offline queue {0} holds {1} entries that cannot be read ({2}); the file is "
                                        "kept as {3} and its other {4} entries stay in the queue",
                                        *path, static_cast<int>(why.size()), why.front(), aside->string(),
                                        static_cast<int>(result.entries.size())));
    // Reached only once the copy exists, because this rewrite drops the unreadable entries from
    // the queue file.
    WriteQueue(*path, result.entries);
    return result;
}

// Leaves the cache and the pending removals alone; WriteQueueTexts and FlushQueue each bring them
// up to date after a successful write.
bool FileManager::WriteQueueFile(const std::string& path, const std::vector<std::string>& texts) {
    // Nothing waits: no queue file, as before the first upload.
    if (texts.empty()) {
        auto removed = DataFolder::Current().Delete(path);
        if (!removed) Engine::Log::Error("Could not remove the empty queue " + path + ": " + removed.Error());
        return static_cast<bool>(removed);
    }
    return Saved(path, Engine::Store::WriteRecordBody(DataFolder::Current(), path, RecordForms::QueueBody(texts)));
}

FileManager::QueueRead FileManager::SalvageQueue(const std::string& path, const fs::path& aside) {
    // The damaged file is kept aside as it is (with whatever could not be read); every entry
    // of it whose own check holds goes back into the queue, to be replayed like any other.
    QueueRead result;
    result.path = path;
    result.state = QueueState::SetAside;
    if (aside.empty()) return result;
    auto bytes = DataFolder::Current().Read(aside);
    if (!bytes) {
        Engine::Log::Warning("The damaged offline queue kept as " + aside.string() + " cannot be read: " + bytes.Error());
        return result;
    }
    auto salvaged = RecordForms::SalvageQueueFile(*bytes);
    if (!salvaged) {
        Engine::Log::Warning(Engine::Format("No entry of the damaged offline queue kept as {0} can be taken back: {1}",
                                            aside.string(), salvaged.Error()));
        return result;
    }
    std::vector<ApiRequest> entries = std::move(salvaged->record.Queue);
    const int lost = static_cast<int>(salvaged->unreadable.size());
    // Ok is reported only once the entries are back in the queue file. If that write fails, the
    // result stays SetAside with no entries, and the file set aside still holds them.
    if (!WriteQueue(path, entries)) return result;
    Engine::Log::Warning(Engine::Format("The offline queue {0} was damaged: {1} entries were taken back into the queue and "
                                        "{2} could not be read{3}; the damaged file is kept as {4}",
                                        path, static_cast<int>(entries.size()), lost,
                                        lost ? " (" + salvaged->unreadable.front() + ")" : std::string(), aside.string()));
    result.state = QueueState::Ok;
    result.entries = std::move(entries);
    return result;
}

// Apart from the sign-ins it leaves out, this saves all or nothing: if the second of three entries
// cannot be encoded, it returns before the file is touched and the old queue stays.
bool FileManager::WriteQueue(const std::string& path, const std::vector<ApiRequest>& queue) {
    std::vector<ApiRequest> storable;
    std::vector<std::string> texts;
    storable.reserve(queue.size());
    texts.reserve(queue.size());
    for (const auto& request : queue) {
        if (request.Payload<LoginDto>()) {
            Engine::Log::Error("A sign-in request is never stored in the offline queue; left out");
            continue;
        }
        auto text = RecordForms::EncodeQueueEntry(request);
        if (!text) {
            TheQueueCache().valid = false;
            Engine::Log::Error("Could not save " + path + ": " + text.Error());
            return false;
        }
        storable.push_back(request);
        texts.push_back(std::move(*text));
    }
    return WriteQueueTexts(path, std::move(storable), std::move(texts));
}

bool FileManager::WriteQueueTexts(const std::string& path, std::vector<ApiRequest> storable, std::vector<std::string> texts) {
    // Switched off before the write, so that after a failed save the next read goes to the file.
    // The pending removals are kept in that case and ReadQueue applies them again.
    TheQueueCache().valid = false;
    bool saved = WriteQueueFile(path, texts);
    if (saved) {
        // The file now holds the queue as it stands, removals included.
        Remember(path, std::move(storable), std::move(texts), true);
        TheQueueCache().pendingPops.clear();
        CancelFlush();
    }
    return saved;
}

std::optional<std::vector<ApiRequest>> FileManager::LoadQueue() {
    auto queue = ReadQueue();
    if (queue.state == QueueState::Missing) WarnMissing(queue.path);
    if (queue.state != QueueState::Ok) return std::nullopt;
    return std::move(queue.entries);
}

bool FileManager::SaveQueue(const std::vector<ApiRequest>& queue) {
    auto path = CreatePath(PathTypes::QUEUE, "", -1);
    return path && WriteQueue(*path, queue);
}

void FileManager::DeleteQueue() {
    TheQueueCache().valid = false;
    // With the queue gone there is nothing to remove entries from, so the pending ids and their
    // booked flush go too. The existence check below spares a log line when there was no queue.
    TheQueueCache().pendingPops.clear();
    CancelFlush();
    if (auto path = CreatePath(PathTypes::QUEUE, "", -1); path && DataFolder::Current().Exists(*path))
        DeleteFile(*path);
}

// Starts from the runtime's clock in milliseconds, or 0 without a runtime, and goes above every
// stored id and the last one given out. With the clock at 5000, a highest stored id of 7200 and a
// last id of 7300, the result is 7301. Stored ids count because they can come from an earlier run,
// and PopRequest finds entries by id alone.
std::int64_t FileManager::NextId(const std::vector<ApiRequest>& stored) {
    std::int64_t id = 0;
    if (auto* runtime = Engine::Runtime::CurrentOrNull()) id = runtime->unscaledNanoseconds() / 1'000'000;
    for (const auto& entry : stored) id = std::max(id, entry.id + 1);
    id = std::max(id, lastId_ + 1);
    lastId_ = id;
    return id;
}

std::vector<ApiRequest> FileManager::QueuedEntries() {
    auto queue = ReadQueue();
    return queue.state == QueueState::Ok ? std::move(queue.entries) : std::vector<ApiRequest>{};
}

bool FileManager::InsertRequest(ApiRequest& requestData) {
    if (requestData.Payload<LoginDto>()) {
        Engine::Log::Error("A sign-in request is never stored in the offline queue");
        return false;
    }
    auto queue = ReadQueue();
    if (queue.state == QueueState::Unreadable) {
        // Writing now would replace entries that may still be there.
        Engine::Log::Error("The offline queue cannot be read; the upload is not queued");
        return false;
    }
    std::vector<ApiRequest> entries = std::move(queue.entries);
    // The stored texts of the entries kept in memory: only the new entry is encoded.
    std::vector<std::string> texts;
    // CacheMatches is asked again because ReadQueue can return Ok without keeping the entries, and
    // the cached texts would then not belong to them. In the other cases WriteQueue encodes
    // everything afresh.
    const bool known = queue.state == QueueState::Ok && CacheMatches(queue.path);
    if (known) texts = TheQueueCache().texts;
    // Taken before older duplicates are dropped, so the new id is also above that of the entry it
    // replaces.
    const std::int64_t id = NextId(entries);

    if (requestData.type == RequestTypes::SET_GAME_SCORES) {
        if (const auto* newer = requestData.Payload<GameScoreDto>()) {
            // Runs from the back so that an erase does not shift the positions still to be
            // visited: with matches at 1 and 3, entry 3 goes first and 1 keeps its place. The loop
            // goes on after a match, so several stored duplicates are all removed, each with its
            // text.
            for (std::size_t i = entries.size(); i-- > 0;) {
                const auto* older = entries[i].Payload<GameScoreDto>();
                if (entries[i].type == RequestTypes::SET_GAME_SCORES && older && entries[i].Username() == requestData.Username() &&
                    older->gameType == newer->gameType && older->attemptDatetime == newer->attemptDatetime &&
                    older->currentLevel == newer->currentLevel) {
                    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                    if (known) texts.erase(texts.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
        }
    }
    // Set on the caller's own object, so that the same request can later be passed to PopRequest,
    // which matches on the id.
    requestData.id = id;
    entries.push_back(requestData);
    // Cleared on the stored copy only; the caller's request keeps its listener.
    entries.back().listener = nullptr;
    if (!known) return WriteQueue(queue.path, entries);
    // `entries` and `texts` are local copies, so a failure here leaves both the file and the cache
    // as they were.
    auto text = RecordForms::EncodeQueueEntry(entries.back());
    if (!text) {
        Engine::Log::Error("Could not save " + queue.path + ": " + text.Error());
        return false;
    }
    texts.push_back(std::move(*text));
    return WriteQueueTexts(queue.path, std::move(entries), std::move(texts));
}

void FileManager::PopRequest(const ApiRequest& requestData) {
    auto path = CreatePath(PathTypes::QUEUE, "", -1);
    if (!path) return;
    QueueCache& cache = TheQueueCache();
    if (!CacheMatches(*path)) {
        // Called also for its effect on the cache: `cache` refers to the same object and sees the
        // entries that ReadQueue keeps.
        auto queue = ReadQueue();
        if (queue.state == QueueState::Missing) WarnMissing(queue.path);
        if (queue.state != QueueState::Ok) return;
        if (!CacheMatches(*path)) {
            // Not kept in memory (an entry could not be read, say): written at once.
            auto found = std::find_if(queue.entries.begin(), queue.entries.end(),
                                      [&](const ApiRequest& entry) { return entry.id == requestData.id; });
            if (found != queue.entries.end()) queue.entries.erase(found);
            WriteQueue(queue.path, queue.entries);
            return;
        }
    }
    auto found = std::find_if(cache.entries.begin(), cache.entries.end(),
                              [&](const ApiRequest& entry) { return entry.id == requestData.id; });
    // An unknown id, or a request popped before, ends here without booking a write.
    if (found == cache.entries.end()) return;
    // The text goes first because its index is worked out from `found`, which the erase on the
    // next line invalidates.
    cache.texts.erase(cache.texts.begin() + (found - cache.entries.begin()));
    cache.entries.erase(found);
    cache.pendingPops.push_back(requestData.id);
    Engine::Runtime* runtime = Engine::Runtime::CurrentOrNull();
    if (!runtime) {
        FlushQueue();
        return;
    }
    if (cache.flushRuntime == runtime) return;  // already booked for this frame
    // Reached with no booking at all or with one made in another runtime, which is forgotten
    // before the new one is recorded.
    CancelFlush();
    cache.flushRuntime = runtime;
    cache.flushSystem = runtime->AddSystem(Engine::FramePhase::EndOfFrame, [] { FlushQueue(); });
}

void FileManager::FlushQueue() {
    QueueCache& cache = TheQueueCache();
    // Comes before the early return, so the booking is cleared even when there is nothing to write
    // and the next pop can book again.
    CancelFlush();
    if (cache.pendingPops.empty()) return;
    // Without this check the kept texts could be written over a queue that someone else has put
    // there, losing its entries.
    if (cache.valid && CacheMatches(cache.path)) {
        // The entries kept are the file's, less these removals: their stored texts make the file.
        if (WriteQueueFile(cache.path, cache.texts)) {
            cache.valid = Identify(cache.path, cache);
            cache.pendingPops.clear();
        } else {
            cache.valid = false;  // the removals are tried again from the file at the next pop or write
        }
        return;
    }
    // Someone else replaced the file meanwhile: take it as it is now, less these removals.
    auto queue = ReadQueue();
    // ReadQueue has already taken the pending removals out of what it returns, so writing its
    // entries back is what removes them from the new file.
    if (queue.state == QueueState::Ok) WriteQueue(queue.path, queue.entries);
    cache.pendingPops.clear();
}

}  // namespace Quendle::Container
