#pragma once

#include <exception>
#include <optional>
#include <utility>

#include <Reactive/Never.h>

namespace platform {

// How a publisher ended: finished normally, or failed with an error of its failure type.
template <class Failure>
class Completion {
public:
    static Completion finished() { return Completion(); }
    static Completion failure(Failure error) { return Completion(std::move(error)); }

    bool isFinished() const { return !error_.has_value(); }
    bool isFailure() const { return error_.has_value(); }
    const Failure& error() const { return *error_; }

    // The same completion with its error transformed.
    template <class F>
    auto mapError(F&& transform) const
        -> Completion<std::decay_t<decltype(transform(std::declval<const Failure&>()))>> {
        using Other = std::decay_t<decltype(transform(std::declval<const Failure&>()))>;
        return error_ ? Completion<Other>::failure(transform(*error_)) : Completion<Other>::finished();
    }

private:
    Completion() = default;
    explicit Completion(Failure error) : error_(std::move(error)) {}
    std::optional<Failure> error_;
};

// A completion of a publisher that cannot fail is always a finish; it converts to any other.
template <>
class Completion<Never> {
public:
    static Completion finished() { return Completion(); }
    bool isFinished() const { return true; }
    bool isFailure() const { return false; }
    [[noreturn]] const Never& error() const { std::terminate(); }
    template <class Failure>
    operator Completion<Failure>() const {
        return Completion<Failure>::finished();
    }
    template <class F>
    auto mapError(F&&) const {
        return *this;
    }
};

}  // namespace platform
