#pragma once

#include <Runtime/Error.h>

#include <string>

namespace platform::db {

enum class ErrorCode {
    fail,              // the storage engine refused (full disk, I/O, constraint); see sqliteCode()
    fileAccess,        // the file could not be opened or made
    schemaMismatch,    // the stored schema differs and deleting it is not allowed
    primaryKeyExists,  // add without update found an object with the same primary key
    invalidQuery,      // a predicate or key path that does not fit the schema
    wrongTransactionState,
    wrongThread,
};

// Every failure of the object store. A failed write has been rolled back when this is thrown.
class Error : public platform::Error {
public:
    Error(ErrorCode code, std::string message, int sqliteCode = 0)
        : platform::Error(std::move(message)), code_(code), sqliteCode_(sqliteCode) {}

    ErrorCode code() const noexcept { return code_; }
    int sqliteCode() const noexcept { return sqliteCode_; }

private:
    ErrorCode code_;
    int sqliteCode_;
};

}  // namespace platform::db
