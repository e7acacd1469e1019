#include <ObjectStore/Detail/Sqlite.h>

#include <ObjectStore/Error.h>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace platform::db::detail {

namespace {

// SQLite creates a database with mode 0644 narrowed by the umask and gives its journal, WAL and
// shared-memory files the database file's mode. The store holds the user's conversations, so the
// file is made (or set to) 0600 before SQLite opens it, and the files beside it follow.
void makePrivate(const std::string& path) {
    if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0) return;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;  // SQLite's own open reports why
    ::fchmod(fd, 0600);
    ::close(fd);
}

ErrorCode errorCodeFor(int code) {
    switch (code & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_PERM:
        case SQLITE_READONLY:
            return ErrorCode::fileAccess;
        default:
            return ErrorCode::fail;
    }
}

// A file found damaged while in use cannot be set aside under the connections that have it open; the
// mark beside it has the next opening do so, in this process or the next. The failure itself goes to
// the caller as the error thrown.
void markIfDamaged(sqlite3* db, int code) {
    const int primary = code & 0xff;
    if (primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB) return;
    const char* file = sqlite3_db_filename(db, "main");
    if (!file || !*file) return;
    const std::filesystem::path marker = damageMarkerPath(file);
    std::error_code ec;
    if (!std::filesystem::exists(marker, ec)) std::ofstream(marker).put('\n');
}

[[noreturn]] void raise(sqlite3* db, int code, const std::string& message) {
    markIfDamaged(db, code);
    throw Error(errorCodeFor(code), message, code);
}

}  // namespace

std::filesystem::path damageMarkerPath(const std::filesystem::path& database) {
    return database.string() + ".damaged";
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

void Statement::bind(int index, const Value& value) {
    int rc = SQLITE_OK;
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate> || std::is_same_v<V, Value::List>) {
                rc = sqlite3_bind_null(statement_, index);
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                rc = sqlite3_bind_int64(statement_, index, v);
            } else if constexpr (std::is_same_v<V, double>) {
                rc = sqlite3_bind_double(statement_, index, v);
            } else if constexpr (std::is_same_v<V, std::string>) {
                rc =
                    sqlite3_bind_text64(statement_, index, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            } else {
                rc = sqlite3_bind_blob64(statement_, index,
                                         v.empty() ? "" : static_cast<const void*>(v.data()), v.size(),
                                         SQLITE_TRANSIENT);
            }
        },
        value.storage());
    if (rc != SQLITE_OK) throw Error(errorCodeFor(rc), std::string("bind: ") + sqlite3_errstr(rc), rc);
}

void Statement::bindInteger(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
}

bool Statement::step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    const std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(statement_);
    raise(db_, rc, message);
}

Value Statement::column(int index) const {
    switch (sqlite3_column_type(statement_, index)) {
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_column_int64(statement_, index));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement_, index);
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
            return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, index)));
        }
        case SQLITE_BLOB: {
            const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, index));
            return Bytes(data, data + sqlite3_column_bytes(statement_, index));
        }
        default:
            return {};
    }
}

std::int64_t Statement::integer(int index) const {
    return sqlite3_column_int64(statement_, index);
}

bool Statement::isNull(int index) const {
    return sqlite3_column_type(statement_, index) == SQLITE_NULL;
}

void Statement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

Connection::Connection(const std::string& path) {
    makePrivate(path);
    const int rc = sqlite3_open_v2(path.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error(errorCodeFor(rc), "cannot open " + path + ": " + message, rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 5000);
}

Connection::~Connection() {
    statements_.clear();
    sqlite3_close(db_);
}

void Connection::execute(const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        raise(db_, rc, text);
    }
}

StatementUse Connection::prepare(const std::string& sql) {
    auto& slot = statements_[sql];
    if (!slot) {
        sqlite3_stmt* statement = nullptr;
        const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        if (rc != SQLITE_OK) {
            statements_.erase(sql);
            fail(rc, "prepare " + sql);
        }
        slot = std::make_unique<Statement>(db_, statement);
    }
    return StatementUse(*slot);
}

std::int64_t Connection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_);
}

int Connection::changes() const {
    return sqlite3_changes(db_);
}

void Connection::fail(int code, const std::string& context) const {
    raise(db_, code, context + ": " + sqlite3_errmsg(db_));
}

}  // namespace platform::db::detail
