#pragma once

#include <Runtime/Continuation.h>
#include <Runtime/Task.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace mirevan {

// One load that any number of callers wait for: each gets a copy of the value or the error. The load
// runs as a task of its own, so a waiter that is cancelled neither stops it nor stops waiting for it.
template <class T>
class SharedLoad {
public:
    explicit SharedLoad(platform::Task<T> work) : state_(std::make_shared<State>()) {
        state_->work.emplace(std::move(work));
        state_->task = run(state_).start();
    }

    bool isCancelled() const { return state_->task.isCancelled(); }
    bool isDone() const { return state_->task.isDone(); }

    platform::Task<T> value() const {
        auto state = state_;
        // g++ 12 may destroy a temporary of a co_await's full expression twice, so the body is a named
        // function that owns nothing (`state` keeps the state alive meanwhile).
        State* raw = state.get();
        std::function<void(platform::Continuation<void>)> body = [raw](platform::Continuation<void> resume) {
            raw->task.whenDone([resume] { resume.resume(); });
        };
        co_await platform::withContinuationIgnoringCancellation<void>(std::move(body));
        if (state->error) std::rethrow_exception(state->error);
        T value = *state->value;
        co_return value;
    }

    friend bool operator==(const SharedLoad& a, const SharedLoad& b) { return a.state_ == b.state_; }

private:
    struct State {
        std::optional<platform::Task<T>> work;
        platform::Task<void> task;
        std::optional<T> value;
        std::exception_ptr error;
    };

    static platform::Task<void> run(std::shared_ptr<State> state) {
        try {
            T value = co_await std::move(*state->work);
            state->value.emplace(std::move(value));
        } catch (...) {
            state->error = std::current_exception();
        }
        state->work.reset();
    }

    std::shared_ptr<State> state_;
};

}  // namespace mirevan
