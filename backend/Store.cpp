/*
 * Keeps accounts, sign-in tokens, level scores, game results and stickers in one SQLite database.
 * The methods share one connection and hold mutex_ while they use it; password hashing is done
 * outside that lock because it is slow. A sign-in goes through CheckPassword, then IssueToken;
 * AccountOfToken later turns the token back into the account, whose id is the key to the other
 * records. Changes that span several tables run in a transaction, so that they are stored together
 * or not at all.
 */
#include "backend/Store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <tuple>

namespace Quendle::Backend {

namespace {
constexpr int SchemaVersion = 1;

// These run at every start, and IF NOT EXISTS leaves a table that is already there as it is.
// Editing a column here therefore changes new databases only; an existing one needs a migration
// step and a higher SchemaVersion.
constexpr std::string_view Schema[] = {
    "CREATE TABLE IF NOT EXISTS users("
    " id INTEGER PRIMARY KEY,"
    " login TEXT NOT NULL UNIQUE,"
    " is_teacher INTEGER NOT NULL,"
    " password_hash TEXT NOT NULL,"
    " class_id INTEGER NOT NULL,"
    " name TEXT NOT NULL, surname TEXT NOT NULL, gender TEXT NOT NULL,"
    " age INTEGER NOT NULL, home_language TEXT NOT NULL,"
    " stage INTEGER NOT NULL CHECK(stage BETWEEN 1 AND 4),"
    " unlocked INTEGER NOT NULL,"
    " created_at TEXT NOT NULL, updated_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS tokens("
    " digest TEXT PRIMARY KEY,"
    " user_id INTEGER NOT NULL REFERENCES users(id),"
    " created_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS level_scores("
    " user_id INTEGER NOT NULL REFERENCES users(id),"
    " stage INTEGER NOT NULL, level INTEGER NOT NULL,"
    " score INTEGER NOT NULL, stage_score INTEGER NOT NULL, updated_at TEXT NOT NULL,"
    " PRIMARY KEY(user_id, stage, level))",
    // Every game-score upload exactly as it came.
    "CREATE TABLE IF NOT EXISTS game_uploads("
    " id INTEGER PRIMARY KEY,"
    " user_id INTEGER NOT NULL REFERENCES users(id),"
    " game TEXT NOT NULL, game_score INTEGER NOT NULL, details TEXT NOT NULL,"
    " received_at TEXT NOT NULL)",
    // The newest record of each attempt.
    "CREATE TABLE IF NOT EXISTS game_attempts("
    " user_id INTEGER NOT NULL REFERENCES users(id),"
    " slot INTEGER NOT NULL, stage INTEGER NOT NULL, level INTEGER NOT NULL,"
    " sound TEXT NOT NULL, attempt_datetime TEXT NOT NULL,"
    " game_score INTEGER NOT NULL, details TEXT NOT NULL,"
    " progress_time TEXT NOT NULL, progress_items INTEGER NOT NULL,"
    " upload_id INTEGER NOT NULL REFERENCES game_uploads(id),"
    " PRIMARY KEY(user_id, slot, stage, level, sound, attempt_datetime))",
    "CREATE TABLE IF NOT EXISTS stickers("
    " id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, level_num INTEGER NOT NULL,"
    " created_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS learner_stickers("
    " id INTEGER PRIMARY KEY,"
    " user_id INTEGER NOT NULL REFERENCES users(id),"
    " sticker_id INTEGER NOT NULL REFERENCES stickers(id),"
    " created_at TEXT NOT NULL,"
    " UNIQUE(user_id, sticker_id))",
};

// ReadAccount reads these columns by position, so the two must change together. The password hash
// is not among them, which keeps it out of every Account handed out. The trailing space lets
// callers append their WHERE clause.
constexpr std::string_view AccountColumns =
    "SELECT id, login, is_teacher, class_id, name, surname, gender, age, home_language, stage, unlocked,"
    " created_at, updated_at FROM users ";

Account ReadAccount(const Statement& row) {
    Account a;
    a.id = row.Integer(0);
    a.login = row.Text(1);
    a.teacher = row.Integer(2) != 0;
    a.classId = static_cast<int>(row.Integer(3));
    a.name = row.Text(4);
    a.surname = row.Text(5);
    a.gender = row.Text(6);
    a.age = static_cast<int>(row.Integer(7));
    a.homeLanguage = row.Text(8);
    a.stage = static_cast<int>(row.Integer(9));
    a.level = static_cast<int>(row.Integer(10));
    a.createdAt = row.Text(11);
    a.updatedAt = row.Text(12);
    return a;
}
}  // namespace

namespace {
// SQLite would create the file with the process's default mode (0644 under the usual umask), and
// gives its journal files the mode of the database file. The accounts' password hashes and the
// learners' records are for the back-end alone, so the file is made here first, 0600.
const std::string& CreatedPrivately(const std::string& path) {
    // O_EXCL makes this succeed only for a new file. An existing database keeps its mode, and any
    // other failure is passed over here and left to the opening of the database. SQLite takes the
    // empty file as a new database.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);  // whatever the umask
        ::close(fd);
    }
    return path;
}
}  // namespace

Store::Store(const std::string& path, PasswordCost cost)
    : path_(path),
      cost_(cost),
      clock_([] { return std::chrono::system_clock::now(); }),
      unknownLoginHash_(HashPassword("no such account", cost)),
      db_(CreatedPrivately(path)) {
    // SQLite ignores the REFERENCES clauses unless this is set on each connection, and setting it
    // inside a transaction has no effect, so it comes before CreateSchema.
    db_.Execute("PRAGMA foreign_keys = ON");
    // A commit then costs one flush of the log instead of several: a client replaying a long
    // queue is not held up, and every answered upload is still on disk.
    db_.Execute("PRAGMA journal_mode = WAL");
    CreateSchema();
}

// A new database file reports version 0, so it passes the check below and gets its tables; a
// database at the current version goes through the same statements with nothing to create.
void Store::CreateSchema() {
    auto version = db_.Prepare("PRAGMA user_version");
    version.Step();
    auto found = version.Integer(0);
    // Checked before the tables are touched, so that a newer layout is neither extended nor marked
    // with the older number.
    if (found > SchemaVersion)
        throw DatabaseError("the database was written by a newer back-end (schema " + std::to_string(found) + ")");
    Database::Transaction tx(db_);
    for (auto sql : Schema) db_.Execute(sql);
    // PRAGMA takes no parameters; the value is this program's own constant.
    db_.Execute("PRAGMA user_version = 1");
    static_assert(SchemaVersion == 1, "update the user_version statement");
    tx.Commit();
}

// Throws std::invalid_argument for an empty login, an unknown stage or a level outside 0 to
// LevelCount(stage). These checks come before the costly hash. A login already taken is only met
// at the insert, through the UNIQUE column.
std::int64_t Store::AddAccount(const NewAccount& account) {
    if (account.login.empty()) throw std::invalid_argument("an account needs a login");
    if (LevelCount(account.stage) == 0) throw std::invalid_argument("an account's stage is 1 to 4");
    if (account.level < 0 || account.level > LevelCount(account.stage))
        throw std::invalid_argument("an account's unlocked levels lie within its stage");
    // Hash outside the lock: it is the slow part.
    auto hash = HashPassword(account.password, cost_);
    std::lock_guard lock(mutex_);
    auto now = NowStamp();
    auto insert = db_.Prepare(
        "INSERT INTO users(login, is_teacher, password_hash, class_id, name, surname, gender, age, home_language,"
        " stage, unlocked, created_at, updated_at) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?12)");
    insert.Bind(1, account.login)
        .Bind(2, account.teacher ? 1 : 0)
        .Bind(3, hash)
        .Bind(4, account.classId)
        .Bind(5, account.name)
        .Bind(6, account.surname)
        .Bind(7, account.gender)
        .Bind(8, account.age)
        .Bind(9, account.homeLanguage)
        .Bind(10, account.stage)
        .Bind(11, account.level)
        .Bind(12, now);
    insert.Run();
    // Still under the lock: another insert on this connection would change the last id.
    return db_.LastInsertId();
}

// Takes no lock itself, as FindAccount and AddAccount each take it. An account whose login exists
// is left untouched, so a second run adds nothing and returns 0.
int Store::SeedTestAccounts() {
    int added = 0;
    for (const auto& seed : TestAccounts::All) {
        if (FindAccount(seed.login)) continue;
        NewAccount account;
        account.login = seed.login;
        account.password = seed.password;
        account.teacher = seed.teacher;
        account.stage = seed.stage;
        account.level = seed.level;
        account.name = seed.name;
        account.surname = seed.surname;
        account.gender = seed.gender;
        account.age = seed.age;
        AddAccount(account);
        ++added;
    }
    return added;
}

std::optional<Account> Store::FindAccount(std::string_view login) {
    std::lock_guard lock(mutex_);
    auto query = db_.Prepare(std::string(AccountColumns) + "WHERE login = ?1");
    query.Bind(1, login);
    if (!query.Step()) return std::nullopt;
    return ReadAccount(query);
}

// Returns the account only when the password matches. The lock is held just to read the hash, so
// other requests can use the database during the slow check.
std::optional<Account> Store::CheckPassword(std::string_view login, std::string_view password) {
    std::string hash;
    {
        std::lock_guard lock(mutex_);
        auto query = db_.Prepare("SELECT password_hash FROM users WHERE login = ?1");
        query.Bind(1, login);
        // An unknown login is checked against a hash made at the same cost, so the time taken does
        // not tell whether the account exists. Even a password that matches this hash signs nobody
        // in, because FindAccount then finds no row.
        hash = query.Step() ? query.Text(0) : unknownLoginHash_;
    }
    if (!VerifyPassword(hash, password)) return std::nullopt;
    return FindAccount(login);
}

void Store::SetClock(Clock clock) {
    // Token methods read clock_ and tokenLifetime_ under this lock, so a change takes it too.
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

void Store::SetTokenLifetime(std::chrono::seconds lifetime) {
    std::lock_guard lock(mutex_);
    tokenLifetime_ = lifetime;
}

// The caller must hold mutex_. Stamps are compared as text in the queries, so their text has to
// sort in time order. With a lifetime of one hour, a token made at 10:00:00 is expired from
// 11:00:00 on: the purge uses <= and the lookup uses >, so exactly one of them applies to any
// token.
std::string Store::TokenCutoff() { return Stamp(clock_() - tokenLifetime_); }

// The returned string is the only copy of the token itself: the table holds its digest, so it
// cannot be read back later. The purge covers the expired tokens of all users, not just this
// one's.
std::string Store::IssueToken(std::int64_t userId) {
    auto token = NewToken();
    std::lock_guard lock(mutex_);
    // Expired tokens are of no use to anyone: they go as new ones come.
    auto purge = db_.Prepare("DELETE FROM tokens WHERE created_at <= ?1");
    purge.Bind(1, TokenCutoff());
    purge.Run();
    auto insert = db_.Prepare("INSERT INTO tokens(digest, user_id, created_at) VALUES(?1, ?2, ?3)");
    insert.Bind(1, TokenDigest(token)).Bind(2, userId).Bind(3, Stamp(clock_()));
    insert.Run();
    return token;
}

std::optional<Account> Store::AccountOfToken(std::string_view token) {
    if (token.empty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    // When no unexpired token matches, the subquery is NULL, which equals no id, and the result is
    // empty. An expired token that has not been purged yet is refused here as well.
    auto query = db_.Prepare(std::string(AccountColumns) +
                             "WHERE id = (SELECT user_id FROM tokens WHERE digest = ?1 AND created_at > ?2)");
    query.Bind(1, TokenDigest(token)).Bind(2, TokenCutoff());
    if (!query.Step()) return std::nullopt;
    return ReadAccount(query);
}

// Returns whether a row was deleted. Age is not looked at, so an expired token still in the table
// counts as found.
bool Store::RevokeToken(std::string_view token) {
    std::lock_guard lock(mutex_);
    auto remove = db_.Prepare("DELETE FROM tokens WHERE digest = ?1 RETURNING user_id");
    remove.Bind(1, TokenDigest(token));
    bool found = remove.Step();
    remove.Run();
    return found;
}

// Includes expired tokens that no IssueToken has purged yet.
int Store::TokenCount(std::int64_t userId) {
    std::lock_guard lock(mutex_);
    auto query = db_.Prepare("SELECT COUNT(*) FROM tokens WHERE user_id = ?1");
    query.Bind(1, userId);
    query.Step();
    return static_cast<int>(query.Integer(0));
}

// Entry 0 is level 1, and -1 marks a level without a score, as distinct from a score of 0. With a
// count of 3 and only level 2 stored, at 70, the result is -1, 70, -1. A count of zero or less
// gives an empty list.
std::vector<int> Store::LevelScores(std::int64_t userId, int stage, int count) {
    std::vector<int> levels(static_cast<size_t>(std::max(count, 0)), -1);
    std::lock_guard lock(mutex_);
    auto query = db_.Prepare("SELECT level, score FROM level_scores WHERE user_id = ?1 AND stage = ?2");
    query.Bind(1, userId).Bind(2, stage);
    while (query.Step()) {
        auto level = query.Integer(0);
        // Rows beyond the requested count are skipped; without this check they would write outside
        // the vector.
        if (level >= 1 && level <= count) levels[static_cast<size_t>(level - 1)] = static_cast<int>(query.Integer(1));
    }
    return levels;
}

// Returns the score now stored, which may be higher than the one passed in. With 80 stored and 60
// arriving, 80 is kept and returned, while the stage score is still replaced by the new one.
int Store::RaiseLevelScore(std::int64_t userId, int stage, int level, int score, int stageScore) {
    std::lock_guard lock(mutex_);
    Database::Transaction tx(db_);
    auto now = NowStamp();
    auto upsert = db_.Prepare(
        "INSERT INTO level_scores(user_id, stage, level, score, stage_score, updated_at)"
        " VALUES(?1, ?2, ?3, ?4, ?5, ?6)"
        " ON CONFLICT(user_id, stage, level) DO UPDATE SET"
        " score = MAX(score, excluded.score), stage_score = excluded.stage_score, updated_at = excluded.updated_at"
        " RETURNING score");
    upsert.Bind(1, userId).Bind(2, stage).Bind(3, level).Bind(4, score).Bind(5, stageScore).Bind(6, now);
    upsert.Step();
    // Read before the statement is run on, while its returned row is current.
    int kept = static_cast<int>(upsert.Integer(0));
    upsert.Run();
    // This looks at the score passed in, not the one kept, so an upload of 0 unlocks nothing.
    if (score > 0) {
        auto unlock = db_.Prepare(
            "UPDATE users SET unlocked = ?1, updated_at = ?2 WHERE id = ?3 AND stage = ?4 AND unlocked < ?1");
        // In a stage of 10 levels, a score on level 3 unlocks level 4, and one on level 10 stays
        // at 10. The WHERE clause lets the value only rise, so replaying an old level takes
        // nothing away, and a score for a stage other than the account's own unlocks nothing.
        unlock.Bind(1, std::min(LevelCount(stage), level + 1)).Bind(2, now).Bind(3, userId).Bind(4, stage);
        unlock.Run();
    }
    tx.Commit();
    return kept;
}

// Returns whether this upload is the stored record of its attempt. An upload whose record could
// not be read is kept in game_uploads only, without a check for repeats, and gives false.
bool Store::AddGameUpload(std::int64_t userId, const GameUpload& upload) {
    std::lock_guard lock(mutex_);
    Database::Transaction tx(db_);
    // The stored attempt this upload is of (only for an upload whose record was read): the
    // columns asked for.
    auto attempt = [&](const char* columns) {
        const auto& d = *upload.read;
        auto statement = db_.Prepare(std::string("SELECT ") + columns +
                                     " FROM game_attempts"
                                     " WHERE user_id = ?1 AND slot = ?2 AND stage = ?3 AND level = ?4 AND sound = ?5 AND attempt_datetime = ?6");
        statement.Bind(1, userId).Bind(2, upload.slot).Bind(3, d.stage).Bind(4, d.level).Bind(5, d.sound).Bind(6, d.attemptDatetime);
        return statement;
    };
    if (upload.read) {
        // A client resends an upload whose answer it never saw (its connection dropped, or it
        // was closed or killed in between): the same record again is kept once.
        auto same = db_.Prepare(
            "SELECT 1 FROM game_uploads WHERE user_id = ?1 AND game = ?2 AND game_score = ?3 AND details = ?4 LIMIT 1");
        same.Bind(1, userId).Bind(2, upload.game).Bind(3, upload.gameScore).Bind(4, upload.details);
        if (same.Step()) {
            auto kept = attempt("details");
            // A repeat is answered from the present state: true while its details are still the
            // ones stored for the attempt, false once another record has replaced them.
            const bool current = kept.Step() && kept.Text(0) == upload.details;
            tx.Commit();
            return current;
        }
    }
    auto insert = db_.Prepare(
        "INSERT INTO game_uploads(user_id, game, game_score, details, received_at) VALUES(?1, ?2, ?3, ?4, ?5)");
    insert.Bind(1, userId).Bind(2, upload.game).Bind(3, upload.gameScore).Bind(4, upload.details).Bind(5, NowStamp());
    insert.Run();
    // Taken at once, since the insert into game_attempts below would change the last id.
    auto uploadId = db_.LastInsertId();
    bool current = false;
    if (upload.read) {
        const auto& d = *upload.read;
        auto existing = attempt("progress_time, progress_items, game_score");
        current = true;
        if (existing.Step()) {
            // An upload replayed late from a client's queue may be older than the one stored.
            auto stored = std::make_tuple(existing.Text(0), existing.Integer(1), existing.Integer(2));
            auto incoming = std::make_tuple(d.progressTime, static_cast<std::int64_t>(d.progressItems),
                                            static_cast<std::int64_t>(upload.gameScore));
            // Compared in order: progress time, then items, then score. At equal times, 3 items
            // with score 50 lose to a stored 4 items with score 30, because the items decide
            // first. A full tie goes to the incoming record.
            current = incoming >= stored;
        }
        if (current) {
            // The primary key is the whole attempt, so REPLACE drops the older record of that
            // attempt and no other. Its upload stays in game_uploads.
            auto put = db_.Prepare(
                "INSERT OR REPLACE INTO game_attempts(user_id, slot, stage, level, sound, attempt_datetime,"
                " game_score, details, progress_time, progress_items, upload_id)"
                " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
            put.Bind(1, userId)
                .Bind(2, upload.slot)
                .Bind(3, d.stage)
                .Bind(4, d.level)
                .Bind(5, d.sound)
                .Bind(6, d.attemptDatetime)
                .Bind(7, upload.gameScore)
                .Bind(8, upload.details)
                .Bind(9, d.progressTime)
                .Bind(10, d.progressItems)
                .Bind(11, uploadId);
            put.Run();
        }
    }
    tx.Commit();
    return current;
}

// Lists the uploads in the order they were stored, including those that did not become an
// attempt's record.
std::vector<StoredUpload> Store::GameUploads(std::int64_t userId) {
    std::lock_guard lock(mutex_);
    auto query = db_.Prepare(
        "SELECT id, game, game_score, details, received_at FROM game_uploads WHERE user_id = ?1 ORDER BY id");
    query.Bind(1, userId);
    std::vector<StoredUpload> out;
    while (query.Step())
        out.push_back({query.Integer(0), query.Text(1), static_cast<int>(query.Integer(2)), query.Text(3),
                       query.Text(4)});
    return out;
}

std::vector<GameAttempt> Store::GameAttempts(std::int64_t userId) {
    std::lock_guard lock(mutex_);
    auto query = db_.Prepare(
        "SELECT slot, stage, level, sound, attempt_datetime, game_score, details, progress_time, progress_items,"
        " upload_id FROM game_attempts WHERE user_id = ?1 ORDER BY stage, level, slot, sound, attempt_datetime");
    query.Bind(1, userId);
    std::vector<GameAttempt> out;
    while (query.Step()) {
        GameAttempt a;
        a.slot = static_cast<int>(query.Integer(0));
        a.stage = static_cast<int>(query.Integer(1));
        a.level = static_cast<int>(query.Integer(2));
        a.sound = query.Text(3);
        a.attemptDatetime = query.Text(4);
        a.gameScore = static_cast<int>(query.Integer(5));
        a.details = query.Text(6);
        a.progressTime = query.Text(7);
        a.progressItems = static_cast<int>(query.Integer(8));
        a.uploadId = query.Integer(9);
        out.push_back(std::move(a));
    }
    return out;
}

// The maximum runs over the stored record of each attempt, not over all uploads: a higher score
// that a newer record of the same attempt replaced no longer counts. Rows come in no promised
// order.
std::vector<BestScore> Store::BestScores(std::int64_t userId, int stage) {
    std::lock_guard lock(mutex_);
    auto query = db_.Prepare(
        "SELECT level, sound, slot, MAX(game_score) FROM game_attempts WHERE user_id = ?1 AND stage = ?2"
        " GROUP BY level, sound, slot");
    query.Bind(1, userId).Bind(2, stage);
    std::vector<BestScore> out;
    while (query.Step())
        out.push_back({static_cast<int>(query.Integer(0)), query.Text(1), static_cast<int>(query.Integer(2)),
                       static_cast<int>(query.Integer(3))});
    return out;
}

// Creates the sticker if its name is new, then gives it to the learner. Returns false when the
// learner already had it. For a known name the first levelNum stays and the one passed in is
// ignored.
bool Store::AddSticker(std::int64_t userId, std::string_view name, int levelNum) {
    std::lock_guard lock(mutex_);
    Database::Transaction tx(db_);
    auto now = NowStamp();
    // Setting the name to itself changes nothing but makes RETURNING yield the existing id; DO
    // NOTHING would return no row for a known sticker.
    auto sticker = db_.Prepare(
        "INSERT INTO stickers(name, level_num, created_at) VALUES(?1, ?2, ?3)"
        " ON CONFLICT(name) DO UPDATE SET name = name RETURNING id");
    sticker.Bind(1, name).Bind(2, levelNum).Bind(3, now);
    sticker.Step();
    auto stickerId = sticker.Integer(0);
    sticker.Run();
    auto earn = db_.Prepare(
        "INSERT INTO learner_stickers(user_id, sticker_id, created_at) VALUES(?1, ?2, ?3)"
        " ON CONFLICT(user_id, sticker_id) DO NOTHING RETURNING id");
    earn.Bind(1, userId).Bind(2, stickerId).Bind(3, now);
    // Here DO NOTHING is wanted: a row comes back only when one was inserted.
    bool added = earn.Step();
    earn.Run();
    tx.Commit();
    return added;
}

// Each entry holds two ids and two times, first the sticker's own and then those of its award to
// this learner, so the order of the columns matters. Awards are listed in the order they were
// stored.
std::vector<EarnedSticker> Store::Stickers(std::int64_t userId) {
    std::lock_guard lock(mutex_);
    auto query = db_.Prepare(
        "SELECT s.id, e.id, s.name, s.level_num, s.created_at, e.created_at FROM learner_stickers e"
        " JOIN stickers s ON s.id = e.sticker_id WHERE e.user_id = ?1 ORDER BY e.id");
    query.Bind(1, userId);
    std::vector<EarnedSticker> out;
    while (query.Step())
        out.push_back({query.Integer(0), query.Integer(1), query.Text(2), static_cast<int>(query.Integer(3)),
                       query.Text(4), query.Text(5)});
    return out;
}

}  // namespace Quendle::Backend
