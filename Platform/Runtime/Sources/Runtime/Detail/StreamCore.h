#pragma once

#include <Runtime/Detail/TaskPromise.h>
#include <Runtime/Diagnostics.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace platform {

enum class StreamTermination { finished, cancelled };

// How a stream keeps elements nobody waits for yet.
struct StreamBuffering {
    enum class Kind { unbounded, oldest, newest };
    Kind kind = Kind::unbounded;
    std::size_t limit = 0;

    static StreamBuffering unbounded() { return {}; }
    // Keeps the first `limit` elements, drops newer ones.
    static StreamBuffering bufferingOldest(std::size_t limit) { return {Kind::oldest, limit}; }
    // Keeps the last `limit` elements, drops older ones.
    static StreamBuffering bufferingNewest(std::size_t limit) { return {Kind::newest, limit}; }
};

enum class YieldResult { enqueued, dropped, terminated };

namespace detail {

// The state of one stream, shared by its consumer, its producer handles and the waiting consumer.
template <class T>
class StreamCore {
public:
    explicit StreamCore(StreamBuffering buffering) : buffering_(buffering) {}

    YieldResult yield(T value) {
        YieldResult outcome = YieldResult::enqueued;
        Waiter waiter;
        {
            std::lock_guard lock(mutex_);
            if (finished_) return YieldResult::terminated;
            if (waiter_.handle) {
                buffer_.push_back(std::move(value));
                waiter = std::exchange(waiter_, {});
            } else if (buffering_.kind == StreamBuffering::Kind::unbounded ||
                       buffer_.size() < buffering_.limit) {
                buffer_.push_back(std::move(value));
            } else if (buffering_.kind == StreamBuffering::Kind::newest && buffering_.limit > 0) {
                buffer_.pop_front();
                buffer_.push_back(std::move(value));
                outcome = YieldResult::dropped;
            } else {
                outcome = YieldResult::dropped;
            }
        }
        waiter.resume();
        return outcome;
    }

    // Ends the stream from the producer's side; buffered elements are still delivered.
    void finish(std::exception_ptr error = nullptr) {
        terminate(StreamTermination::finished, std::move(error));
    }
    // Ends the stream from the consumer's side; buffered elements are dropped.
    void cancel() { terminate(StreamTermination::cancelled, nullptr); }

    void setOnTermination(std::function<void(StreamTermination)> handler) {
        std::optional<StreamTermination> already;
        {
            std::lock_guard lock(mutex_);
            if (!termination_) {
                onTermination_ = std::move(handler);
                return;
            }
            already = termination_;
        }
        if (handler) handler(*already);
    }

    bool isTerminated() const {
        std::lock_guard lock(mutex_);
        return finished_;
    }

    // Returns false (no wait) when an element or the end is there; with a second consumer waiting it
    // reports the misuse and does not wait either.
    bool wait(std::coroutine_handle<> handle, std::shared_ptr<Executor> executor,
              std::shared_ptr<TaskContext> context) {
        {
            std::lock_guard lock(mutex_);
            if (!buffer_.empty() || finished_) return false;
            if (!waiter_.handle) {
                waiter_ = Waiter{handle, std::move(executor), std::move(context)};
                return true;
            }
        }
        reportDiagnostic(DiagnosticLevel::error, "A stream was iterated by two tasks at once");
        return false;
    }

    // The next element; nothing at the end. The producer's error is thrown once, after the buffer.
    std::optional<T> take() {
        std::lock_guard lock(mutex_);
        if (!buffer_.empty()) {
            auto value = std::move(buffer_.front());
            buffer_.pop_front();
            return value;
        }
        if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
        return std::nullopt;
    }

private:
    struct Waiter {
        std::coroutine_handle<> handle;
        std::shared_ptr<Executor> executor;
        std::shared_ptr<TaskContext> context;
        void resume() {
            if (handle) resumeOn(std::move(executor), handle, std::move(context));
        }
    };

    void terminate(StreamTermination how, std::exception_ptr error) {
        Waiter waiter;
        std::function<void(StreamTermination)> onTermination;
        std::deque<T> dropped;  // destroyed outside the lock
        {
            std::lock_guard lock(mutex_);
            if (how == StreamTermination::cancelled) {
                dropped.swap(buffer_);
                error_ = nullptr;
            }
            if (finished_) return;
            finished_ = true;
            termination_ = how;
            if (how == StreamTermination::finished) error_ = std::move(error);
            waiter = std::exchange(waiter_, {});
            onTermination = std::move(onTermination_);
        }
        waiter.resume();
        if (onTermination) onTermination(how);
    }

    const StreamBuffering buffering_;
    mutable std::mutex mutex_;
    std::deque<T> buffer_;
    bool finished_ = false;
    std::optional<StreamTermination> termination_;
    std::exception_ptr error_;
    std::function<void(StreamTermination)> onTermination_;
    Waiter waiter_;
};

// Finishes the stream when the last copy of a producer handle goes away.
template <class T>
struct StreamProducer {
    explicit StreamProducer(std::shared_ptr<StreamCore<T>> c) : core(std::move(c)) {}
    StreamProducer(const StreamProducer&) = delete;
    StreamProducer& operator=(const StreamProducer&) = delete;
    ~StreamProducer() { core->finish(); }
    std::shared_ptr<StreamCore<T>> core;
};

// Awaits the next element; ends the stream (and yields nothing) when the task is or gets cancelled.
template <class T>
class StreamNextAwaiter {
public:
    explicit StreamNextAwaiter(std::shared_ptr<StreamCore<T>> core) : core_(std::move(core)) {}

    bool await_ready() const noexcept { return false; }

    template <TaskPromiseType P>
    bool await_suspend(std::coroutine_handle<P> handle) {
        const auto& promise = handle.promise();
        context_ = promise.context;
        // Registered first and outside the stream's lock, since it may run right here.
        auto core = core_;
        handlerId_ = context_->addCancellationHandler([core] { core->cancel(); });
        if (core->wait(handle, promise.executor, promise.context)) return true;
        removeHandler();
        return false;
    }

    std::optional<T> await_resume() {
        removeHandler();
        return core_->take();
    }

private:
    void removeHandler() {
        if (context_) context_->removeCancellationHandler(std::exchange(handlerId_, 0));
    }

    std::shared_ptr<StreamCore<T>> core_;
    std::shared_ptr<TaskContext> context_;
    TaskContext::HandlerId handlerId_ = 0;
};

}  // namespace detail
}  // namespace platform
