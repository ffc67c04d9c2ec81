/*
 * Wraps SQLite so that failures surface as DatabaseError and handles are released by destructors.
 * A Statement is prepared, bound, stepped and then read column by column; Execute does this in one
 * go for SQL without parameters, and Transaction issues its BEGIN, COMMIT and ROLLBACK through it.
 */
#include "backend/Database.h"

#include <sqlite3.h>

namespace Quendle::Backend {

namespace {
[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    throw DatabaseError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no connection"));
}
}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db), stmt_(nullptr) {
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail) != SQLITE_OK)
        Fail(db, "prepare");
    if (tail != nullptr && tail != sql.data() + sql.size()) {
        // One statement per text: anything after it would be silently ignored.
        for (const char* p = tail; p != sql.data() + sql.size(); ++p) {
            if (*p != ' ' && *p != '\n' && *p != '\t' && *p != ';') {
                // The destructor does not run when a constructor throws, so the handle has to be
                // released by hand.
                sqlite3_finalize(stmt_);
                throw DatabaseError("prepare: more than one statement");
            }
        }
    }
}

Statement::~Statement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
    // Leaves the source without a handle, so that the statement is finalized once.
    other.stmt_ = nullptr;
}

// Bind before the first Step: SQLite refuses new values on a stepped statement until it is reset,
// and this class has no reset.
Statement& Statement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail(db_, "bind");
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before Step.
    if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        Fail(db_, "bind");
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) Fail(db_, "bind");
    return *this;
}

bool Statement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db_, "step");
}

void Statement::Run() {
    while (Step()) {
    }
}

std::int64_t Statement::Integer(int column) const { return sqlite3_column_int64(stmt_, column); }

// A NULL column reads as empty text; use IsNull to tell the two apart. The byte count is asked for
// after the text, because fetching the text may convert the value.
std::string Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

Database::Database(const std::string& path) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // Copied before the close, as the message belongs to the connection.
        std::string message = "open " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(message);
    }
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_extended_result_codes(db_, 1);
}

Database::~Database() {
    // Unlike sqlite3_close, this accepts statements that are still open and frees the connection
    // once the last is finalized.
    if (db_) sqlite3_close_v2(db_);
}

Statement Database::Prepare(std::string_view sql) { return Statement(db_, sql); }

std::int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

// IMMEDIATE takes the write lock at once, waiting up to the 5000 ms busy timeout, rather than at
// the first write.
Database::Transaction::Transaction(Database& db) : db_(db) { db_.Execute("BEGIN IMMEDIATE"); }

Database::Transaction::~Transaction() {
    if (!done_) {
        try {
            db_.Execute("ROLLBACK");
        } catch (...) {
            // A failed rollback leaves SQLite to roll back on its own when the connection closes.
        }
    }
}

void Database::Transaction::Commit() {
    db_.Execute("COMMIT");
    // Set only after COMMIT succeeded; if it throws, the destructor still attempts the rollback.
    done_ = true;
}

}  // namespace Quendle::Backend
