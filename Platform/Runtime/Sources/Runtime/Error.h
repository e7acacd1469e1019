#pragma once

#include <exception>
#include <string>

namespace platform {

// Base of every error the code base throws.
class Error : public std::exception {
public:
    Error() = default;
    explicit Error(std::string message) : message_(std::move(message)) {}

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

// Thrown by checkCancellation() and by awaits that end because their task was cancelled.
class CancellationError : public Error {
public:
    CancellationError() : Error("The operation was cancelled") {}
    explicit CancellationError(std::string message) : Error(std::move(message)) {}
};

// Thrown when an operation did not finish within its time limit.
class TimeoutError : public Error {
public:
    TimeoutError() : Error("The operation timed out") {}
    explicit TimeoutError(std::string message) : Error(std::move(message)) {}
};

}  // namespace platform
