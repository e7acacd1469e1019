#pragma once

#include <Runtime/Executor.h>
#include <Runtime/TaskPriority.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform::detail {

// What the coroutines of one task share: its cancellation state, handlers and children, and priority.
class TaskContext : public std::enable_shared_from_this<TaskContext> {
public:
    using HandlerId = std::uint64_t;

    explicit TaskContext(TaskPriority priority = TaskPriority::medium) : priority_(priority) {}

    // A context whose cancellation follows `parent`'s (if any).
    static std::shared_ptr<TaskContext> makeChild(const std::shared_ptr<TaskContext>& parent,
                                                  std::optional<TaskPriority> priority = std::nullopt);

    bool isCancelled() const { return cancelled_.load(std::memory_order_acquire); }
    TaskPriority priority() const { return priority_; }

    // Marks the task cancelled and runs its handlers and cancels its children, once, on this thread.
    void cancel();

    // Runs `handler` when the task is cancelled: at once, on this thread, if it already is (then the
    // result is 0). Never call this while holding a lock the handler takes.
    HandlerId addCancellationHandler(std::function<void()> handler);
    void removeCancellationHandler(HandlerId id);

    void addChild(const std::shared_ptr<TaskContext>& child);

private:
    std::atomic<bool> cancelled_{false};
    const TaskPriority priority_;
    std::mutex mutex_;
    HandlerId nextHandlerId_ = 1;
    std::vector<std::pair<HandlerId, std::function<void()>>> handlers_;
    std::vector<std::weak_ptr<TaskContext>> children_;
    std::size_t pruneAt_ = 16;
};

// The task whose job the calling thread is running (null outside tasks). Set by the jobs that start
// and resume coroutines, so it is right after every co_await whichever thread resumes.
TaskContext* currentContext();

class CurrentContextScope {
public:
    explicit CurrentContextScope(TaskContext* context);
    ~CurrentContextScope();
    CurrentContextScope(const CurrentContextScope&) = delete;
    CurrentContextScope& operator=(const CurrentContextScope&) = delete;

private:
    TaskContext* previous_;
};

}  // namespace platform::detail
