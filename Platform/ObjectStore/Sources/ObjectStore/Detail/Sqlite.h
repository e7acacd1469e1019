#pragma once

#include <ObjectStore/Value.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db::detail {

// The file whose presence says that `database` was found damaged while open (a failure with SQLite's
// "corrupt" or "not a database" code) and is to be moved aside at its next opening.
std::filesystem::path damageMarkerPath(const std::filesystem::path& database);

class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const Value& value);  // 1-based
    void bindInteger(int index, std::int64_t value);
    // Steps once; true while a row is there. Throws Error on failure.
    bool step();
    Value column(int index) const;  // 0-based
    std::int64_t integer(int index) const;
    bool isNull(int index) const;
    void reset();

private:
    sqlite3* db_;
    sqlite3_stmt* statement_;
};

// Resets the statement when the use ends, so it holds no lock past it.
class StatementUse {
public:
    explicit StatementUse(Statement& statement) : statement_(statement) {}
    ~StatementUse() { statement_.reset(); }
    Statement* operator->() const { return &statement_; }
    Statement& operator*() const { return statement_; }

private:
    Statement& statement_;
};

class Connection {
public:
    // Opens or makes the file; throws Error with the SQLite code when that fails.
    explicit Connection(const std::string& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void execute(const std::string& sql);
    // A prepared statement, kept for the life of the connection.
    StatementUse prepare(const std::string& sql);
    std::int64_t lastInsertRowId() const;
    int changes() const;
    [[noreturn]] void fail(int code, const std::string& context) const;

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Statement>> statements_;
};

}  // namespace platform::db::detail
