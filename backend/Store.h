// Everything the back-end keeps, in one SQLite file: accounts with Argon2id password
// hashes, token digests, level scores, every game-score upload with the newest record of
// each attempt, and earned stickers. Safe to use from several threads at once.
#pragma once
#include "backend/Credentials.h"
#include "backend/Database.h"
#include "backend/Protocol.h"
#include "backend/TestAccounts.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quendle::Backend {

struct Account {
    std::int64_t id = 0;
    std::string login;  // a learner's user name or a teacher's e-mail address
    bool teacher = false;
    int classId = 1;
    std::string name;
    std::string surname;
    std::string gender;
    int age = 0;
    std::string homeLanguage;
    int stage = 1;  // the account's own stage
    int level = 1;  // levels unlocked on that stage
    std::string createdAt;
    std::string updatedAt;
};

struct NewAccount {
    std::string login;
    std::string password;
    bool teacher = false;
    int stage = 1;
    int level = 1;
    std::string name;
    std::string surname;
    std::string gender;
    int age = 0;
    std::string homeLanguage = "English";
    int classId = 1;
};

// One game-score upload as received.
struct GameUpload {
    std::string game;        // "game_wb", "game_ss", "game_sm", "game_mm" or "null"
    int gameScore = 0;
    std::string details;     // the record's JSON text, kept as sent
    std::optional<GameDetails> read;  // what was read from it; none for Handwriting's empty details
    int slot = 0;
};

struct StoredUpload {
    std::int64_t id = 0;
    std::string game;
    int gameScore = 0;
    std::string details;
    std::string receivedAt;
};

// The record kept for one attempt: (user, slot, stage, level, sound, attempt_datetime).
struct GameAttempt {
    int slot = 0;
    int stage = 0;
    int level = 0;
    std::string sound;
    std::string attemptDatetime;
    int gameScore = 0;
    std::string details;
    std::string progressTime;
    int progressItems = 0;
    std::int64_t uploadId = 0;  // the upload whose record this is
};

struct BestScore {
    int level = 0;
    std::string sound;
    int slot = 0;
    int score = 0;
};

struct EarnedSticker {
    std::int64_t stickerId = 0;
    std::int64_t pivotId = 0;  // the row that says this user earned it
    std::string name;
    int levelNum = 0;
    std::string createdAt;
    std::string updatedAt;
};

class Store {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // How long a token is taken after its sign-in; then the client signs in again.
    static constexpr std::chrono::hours DefaultTokenLifetime{24};

    // A new database file is created readable by its owner only (0600).
    explicit Store(const std::string& path, PasswordCost cost = PasswordCost::Interactive);
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::string& Path() const { return path_; }

    // Accounts. AddAccount throws when the login is taken or the values are out of range.
    std::int64_t AddAccount(const NewAccount& account);
    int SeedTestAccounts();  // adds the accounts of TestAccounts that are missing; returns how many
    std::optional<Account> FindAccount(std::string_view login);
    std::optional<Account> CheckPassword(std::string_view login, std::string_view password);

    // The time that tokens are issued and expire by (the system clock unless a test sets one),
    // and how long they are taken.
    void SetClock(Clock clock);
    void SetTokenLifetime(std::chrono::seconds lifetime);

    // Tokens: only their digests are stored. A token is taken for the token lifetime after it
    // was issued; an expired one is refused like an unknown one, and removed.
    std::string IssueToken(std::int64_t userId);
    std::optional<Account> AccountOfToken(std::string_view token);
    bool RevokeToken(std::string_view token);
    int TokenCount(std::int64_t userId);

    // Level scores: position i of the answer is level i+1, -1 where unscored.
    std::vector<int> LevelScores(std::int64_t userId, int stage, int count);
    // Keeps the better of the stored and the new score, and unlocks the next level of the
    // account's own stage when a level there gets a score above 0. Returns the kept score.
    int RaiseLevelScore(std::int64_t userId, int stage, int level, int score, int stageScore);

    // Game scores. Every upload is kept; the attempt's record is replaced only by an
    // upload that has come at least as far (see GameDetails). Returns true when this
    // upload's record is now the attempt's record.
    bool AddGameUpload(std::int64_t userId, const GameUpload& upload);
    std::vector<StoredUpload> GameUploads(std::int64_t userId);
    std::vector<GameAttempt> GameAttempts(std::int64_t userId);
    std::vector<BestScore> BestScores(std::int64_t userId, int stage);

    // Stickers: adding one twice keeps one. Returns true when it is newly earned.
    bool AddSticker(std::int64_t userId, std::string_view name, int levelNum);
    std::vector<EarnedSticker> Stickers(std::int64_t userId);

private:
    void CreateSchema();

    std::string TokenCutoff();  // tokens issued at or before this stamp have expired

    std::string path_;
    PasswordCost cost_;
    Clock clock_;
    std::chrono::seconds tokenLifetime_ = DefaultTokenLifetime;
    std::string unknownLoginHash_;  // checked for unknown names, so timing does not tell names apart
    std::mutex mutex_;
    Database db_;
};

}  // namespace Quendle::Backend
