#pragma once

#include <Runtime/Continuation.h>
#include <Runtime/Task.h>

#include <exception>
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
        state_->task = run(std::move(work), state_).start();
    }

    bool isCancelled() const { return state_->task.isCancelled(); }
    bool isDone() const { return state_->task.isDone(); }

    platform::Task<T> value() const {
        auto state = state_;
        co_await platform::withContinuationIgnoringCancellation<void>(
            [state](platform::Continuation<void> resume) { state->task.whenDone([resume] { resume.resume(); }); });
        if (state->error) std::rethrow_exception(state->error);
        co_return *state->value;
    }

    friend bool operator==(const SharedLoad& a, const SharedLoad& b) { return a.state_ == b.state_; }

private:
    struct State {
        platform::Task<void> task;
        std::optional<T> value;
        std::exception_ptr error;
    };

    static platform::Task<void> run(platform::Task<T> work, std::shared_ptr<State> state) {
        try {
            state->value = co_await std::move(work);
        } catch (...) {
            state->error = std::current_exception();
        }
    }

    std::shared_ptr<State> state_;
};

}  // namespace mirevan
