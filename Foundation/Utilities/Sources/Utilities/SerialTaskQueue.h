#pragma once

#include <Runtime/Continuation.h>
#include <Runtime/Error.h>
#include <Runtime/Task.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>

namespace mirevan {

// Runs asynchronous operations one at a time, in the order they were enqueued, with a pause
// switch. An operation's value or error reaches its own caller; the turn passes on either way.
// A caller whose task is cancelled while it waits keeps its place; when the turn reaches it, it passes
// the turn on at once and ends with CancellationError, its operation never run. Destroying the queue
// ends every waiting caller with CancellationError too.
class SerialTaskQueue {
public:
    SerialTaskQueue() = default;
    ~SerialTaskQueue();
    SerialTaskQueue(const SerialTaskQueue&) = delete;
    SerialTaskQueue& operator=(const SerialTaskQueue&) = delete;

    template <class T>
    platform::Task<T> enqueue(std::function<platform::Task<T>()> operation) {
        return run<T>(state_, std::move(operation));
    }

    // Paused: no further caller gets the turn (a running operation goes on). Unpausing hands the
    // turn to the first waiting caller.
    void setPaused(bool paused);

private:
    struct Waiter {
        std::optional<platform::Continuation<void>> continuation;
    };

    struct State {
        std::mutex mutex;
        std::deque<std::shared_ptr<Waiter>> queue;
        bool isTaskInProgress = false;
        bool isPaused = false;

        // Hands the turn to the first waiting caller if nobody holds it. Returns the caller to resume
        // (outside the lock).
        std::shared_ptr<Waiter> nextLocked();
        void giveTurnBack();
    };

    static void resume(const std::shared_ptr<Waiter>& waiter) {
        if (waiter) waiter->continuation->resume();
    }

    template <class T>
    static platform::Task<T> run(std::shared_ptr<State> state, std::function<platform::Task<T>()> operation) {
        auto waiter = std::make_shared<Waiter>();
        std::function<void(platform::Continuation<void>)> line = [state,
                                                                  waiter](platform::Continuation<void> turn) {
            std::shared_ptr<Waiter> next;
            {
                std::lock_guard lock(state->mutex);
                waiter->continuation.emplace(std::move(turn));
                state->queue.push_back(waiter);
                next = state->nextLocked();
            }
            resume(next);
        };
        // Waiting ignores cancellation: the caller looks at it once it holds the turn. Only the
        // queue's end resumes it with an error, and then it holds no turn.
        auto waiting = platform::withContinuationIgnoringCancellation<void>(std::move(line));
        co_await std::move(waiting);
        if (platform::isCancelled()) {
            state->giveTurnBack();
            throw platform::CancellationError();
        }
        struct TurnGuard {
            std::shared_ptr<State> state;
            ~TurnGuard() { state->giveTurnBack(); }
        } guard{state};
        co_return co_await operation();
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace mirevan
