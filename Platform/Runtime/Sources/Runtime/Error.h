#pragma once

#include <exception>
#include <optional>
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

// The text of a caught error for a log line or a wrapping error's message: `what()` of a standard
// exception, a fixed text for anything else, and an empty string for no error at all.
std::string describe(const std::exception_ptr& error);

// A copy of the error as `E` when it is one (or derives from it), else nothing: the one place that
// rethrows to look at an error's type.
template <class E>
std::optional<E> errorAs(const std::exception_ptr& error) {
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const E& match) {
        return match;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace platform
