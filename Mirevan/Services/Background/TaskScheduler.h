#pragma once

#include <Mirevan/Networking/Socket/QZSyncService.h>

#include <Reactive/Disposable.h>
#include <Reactive/Never.h>
#include <Reactive/SignalProducer.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {
class DispatchWorkItem;
}

namespace mirevan {

// What a task asks for after a run.
struct ScheduledTaskOutcome {
    enum class Kind { retryAfter, finished, postponed };
    Kind kind = Kind::finished;
    double delay = 0;  // seconds, for retryAfter

    static ScheduledTaskOutcome retryAfter(double seconds) { return {Kind::retryAfter, seconds}; }
    static ScheduledTaskOutcome finished() { return {Kind::finished, 0}; }
    static ScheduledTaskOutcome postponed() { return {Kind::postponed, 0}; }
};

class ScheduledTask {
public:
    virtual ~ScheduledTask() = default;
    virtual std::string name() const = 0;
    virtual bool isRunning() const = 0;
    // Starts the work; `completion` is called once with the outcome.
    virtual void run(std::function<void(ScheduledTaskOutcome)> completion) = 0;
};

// Runs named tasks on the main queue after a delay, or as soon as the chat connection is
// established, until each reports that it is finished. Main thread only.
class TaskScheduler : public std::enable_shared_from_this<TaskScheduler> {
public:
    // `syncState`: the current sync state, then every change.
    static std::shared_ptr<TaskScheduler> make(
        platform::SignalProducer<QZSyncState, platform::Never> syncState);
    ~TaskScheduler();

    // Registers the task unless one of its name is registered already.
    void add(std::shared_ptr<ScheduledTask> task, std::function<void()> completion);
    void schedule(const std::string& name, double after);
    void unschedule(const std::string& name);
    void remove(const std::string& name);

    struct TaskContext {
        std::shared_ptr<ScheduledTask> taskLogic;
        std::function<void()> completion;
        std::shared_ptr<platform::DispatchWorkItem> workingItem;
        bool isScheduled = false;
        int tryNumber = 0;
    };

private:
    TaskScheduler() = default;
    void dispatch(const std::string& name, double after);
    void runTask(const std::string& name);
    void scheduleAll();

    platform::DisposablePtr syncStateObserveToken_;
    std::map<std::string, TaskContext> taskDict_;
};

}  // namespace mirevan
