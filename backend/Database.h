// A SQLite connection and its prepared statements. Values reach SQL only as bound
// parameters; the statement texts themselves are fixed strings of this program.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Quendle::Backend {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1, as in the SQL text ("?1" or the n-th "?").
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
    Statement& Bind(int index, const std::string& text) { return Bind(index, std::string_view(text)); }
    Statement& BindNull(int index);

    bool Step();  // true while a row is available
    void Run();   // steps until done, for statements without rows

    std::int64_t Integer(int column) const;
    std::string Text(int column) const;  // the exact bytes stored, NULs included
    bool IsNull(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

class Database {
public:
    explicit Database(const std::string& path);  // opens, creating the file when missing
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Statement Prepare(std::string_view sql);
    void Execute(std::string_view sql) { Prepare(sql).Run(); }
    std::int64_t LastInsertId() const;

    // BEGIN IMMEDIATE on creation; rolled back on destruction unless committed.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        Database& db_;
        bool done_ = false;
    };

private:
    sqlite3* db_ = nullptr;
};

}  // namespace Quendle::Backend
