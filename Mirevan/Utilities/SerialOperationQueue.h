#pragma once

#include <deque>
#include <functional>
#include <memory>

namespace mirevan {

// Runs main-thread operations strictly one after another; each says itself when it is done by
// completing its token. An action never runs inside the call that added it; after a completion
// the next action starts two main-loop turns later. Main thread only.
class SerialOperationQueue : public std::enable_shared_from_this<SerialOperationQueue> {
public:
    class Token {
    public:
        explicit Token(std::function<void()> onCompleted) : onCompleted_(std::move(onCompleted)) {}
        // Call exactly once, also on failure paths; a second call would let two operations overlap.
        void complete() const { onCompleted_(); }

    private:
        std::function<void()> onCompleted_;
    };

    using Action = std::function<void(std::shared_ptr<Token>)>;

    struct Operation {
        Action action;
        bool isFlushable = false;
    };

    static std::shared_ptr<SerialOperationQueue> create();

    void add(bool isFlushable, Action action);
    bool isPaused() const { return isPaused_; }
    // Every assignment, even of the same value, tries to start the next operation.
    void setPaused(bool paused);
    // Drops the waiting flushable operations; a started one is not affected.
    void flush();
    void processNext();

    bool lockedByOperation() const { return lockedByOperation_; }
    std::size_t waitingCount() const { return operationsQueue_.size(); }

private:
    SerialOperationQueue() = default;

    bool lockedByOperation_ = false;
    std::deque<Operation> operationsQueue_;
    bool isPaused_ = false;
};

}  // namespace mirevan
