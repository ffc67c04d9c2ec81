// The local save store: the user's data on the device, so that a learner can sign in and play
// without a connection and failed uploads are not lost. One record per file in the data
// folder: per user the bearer token (encrypted) and the user record, per user and stage the
// level scores, the game-score table and the sticker books, and at the top the offline
// request queue of every user of the device.
//
// Every save replaces its file atomically (a temporary file renamed over the old one), so a
// file is always either its old or its new record, even if the program dies mid-save. A file
// that cannot be read is moved aside beside itself, with a warning, and reads as none; but
// from a damaged queue every entry that still reads whole is taken back into the queue.
#pragma once
#include "_PROJECT/ApiRequest.h"
#include "_PROJECT/HubService.h"
#include "_PROJECT/Models.h"
#include "_PROJECT/Payloads.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle::Container {

class GlobalData;

class FileManager final : public HubService<FileManager> {
public:
    static constexpr const char* kObjectName = "FileManager";

    // The store's files; each base name gets ".dat".
    enum class PathTypes : std::int32_t {
        USER_DATA = 0,         // "UserData", per user
        TOKEN = 1,             // "Token", per user
        STICKER_DATA = 2,      // "StickerData", per user and stage
        GAME_SCORE_DATA = 3,   // "GameScoreData", per user and stage
        LEVEL_SCORE_DATA = 4,  // "LevelScoreData", per user and stage
        QUEUE = 5,             // "Queue", at the top of the data folder
    };

    Engine::Ref<GlobalData> globalData;  // taken when the store wakes, for the stage-2 sound lists

    void Awake() override;
    void OnDestroy() override;

    // The full path of a file of the store, its folder created: the data folder itself when
    // `username` is empty, "{data}/{user}/" when `stage` is -1, else "{data}/{user}/stage{n}/",
    // followed by the type's base name and ".dat" (the folder alone, ending in "/", for a type
    // outside 0..5). The user's folder is UserFolder(username); none when the name is refused
    // or the folder cannot be made. Needs no instance: the level maps build their paths with it too.
    static std::optional<std::string> CreatePath(PathTypes type, const std::string& username, int stage);

    // Record operations. Saves replace the file and report whether it was written; loads give
    // none when there is no file (a warning naming the path) or it cannot be read; deletes
    // remove the file, and only log when there is none. Every one of them needs a user name.
    bool SaveToken(const std::string& username, std::string_view token);
    std::optional<std::string> LoadToken(const std::string& username);
    void DeleteToken(const std::string& username);

    bool SaveUserData(const std::string& username, const Models::UserData& userData);
    std::optional<Models::UserData> LoadUserData(const std::string& username);

    bool SaveLevelScoreData(const std::string& username, const std::vector<int>& levelScore, int stage);
    std::shared_ptr<std::vector<int>> LoadLevelScoreData(const std::string& username, int stage);
    void DeleteLevelScoreData(const std::string& username, int stage);

    // Stores the table as the stage-2 table of the record when it is one, and as the table of
    // stage 1, 3 or 4 otherwise, in the file of `stage`.
    bool SaveGameScoreData(const std::string& username, const GameScoreTable& gameScoreData, int stage);
    std::optional<Models::GameScoreData> LoadGameScoreData(const std::string& username, int stage);
    void DeleteGameScoreData(const std::string& username, int stage);

    bool SaveStickers(const std::string& username, const Models::StickerData& stickerData, int stage);
    std::optional<Models::StickerData> LoadStickers(const std::string& username, int stage);
    void DeleteStickers(const std::string& username, int stage);

    // Raises the best score of one game in the payload's table (the user's own) and rewrites
    // GameScoreData.dat of the payload's stage, raised or not. Only while the user plays his
    // own stage; Handwriting keeps its stars itself and is not recorded here.
    void UpdateGameScoreData(const std::string& username, const GameScoreDto& gameData);
    // Raises the current level's score in the payload's list (the user's own) and rewrites
    // LevelScoreData.dat of the payload's stage, raised or not.
    void UpdateLevelScoreData(const std::string& username, const LevelScoreDto& levelScoreData);

    // The offline queue (Queue.dat), one entry per line behind its own checksum. Entries come
    // back without listeners; none when there is no file (an empty queue leaves none).
    std::optional<std::vector<ApiRequest>> LoadQueue();
    // Sign-in requests are never stored: such entries are left out, with an error line.
    bool SaveQueue(const std::vector<ApiRequest>& queue);
    void DeleteQueue();
    // The queue's entries without a word when there is no queue file (for looking things up).
    std::vector<ApiRequest> QueuedEntries();
    // Adds an upload, giving it an id unique among the stored entries and within the run; a
    // newer game-score upload of the same user's attempt (game, attempt time, level) replaces
    // the stored one. False when it could not be stored.
    bool InsertRequest(ApiRequest& requestData);
    // Removes the stored entry with the request's id. The removals of one frame are written
    // together, as one rewrite at the end of the frame (at once when no frame loop runs); until
    // then every read of the queue already leaves them out.
    void PopRequest(const ApiRequest& requestData);
    // Writes the removals not written yet (the end of the frame, or the store going, does it).
    static void FlushQueue();

    // Forgets the ids given out in this run (tests).
    static void ResetIds() { lastId_ = 0; }

private:
    enum class QueueState { Ok, Missing, SetAside, Unreadable };
    struct QueueRead {
        QueueState state = QueueState::Missing;
        std::vector<ApiRequest> entries;
        std::string path;
    };

    // The path of a user's file; its folder is made only for a save, so that looking for the
    // files of a name that has none leaves nothing behind.
    enum class Use { Save, Look };
    std::optional<std::string> UserPath(PathTypes type, const std::string& username, int stage, const char* what,
                                        Use use);
    static std::optional<std::string> PathOf(PathTypes type, const std::string& username, int stage, bool makeFolder);
    static QueueRead ReadQueue();
    static QueueRead SalvageQueue(const std::string& path, const std::filesystem::path& aside);
    static bool WriteQueue(const std::string& path, const std::vector<ApiRequest>& queue);
    // The queue file of these entry texts; an empty queue removes the file.
    static bool WriteQueueFile(const std::string& path, const std::vector<std::string>& texts);
    // Writes entries whose stored texts are known (one text an entry, in order).
    static bool WriteQueueTexts(const std::string& path, std::vector<ApiRequest> entries, std::vector<std::string> texts);
    std::int64_t NextId(const std::vector<ApiRequest>& stored);
    GlobalData& Settings();

    static inline std::int64_t lastId_ = 0;
};

}  // namespace Quendle::Container
