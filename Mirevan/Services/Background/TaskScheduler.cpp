#include "Mirevan/Services/Background/TaskScheduler.h"

#include <Runtime/DispatchQueue.h>
#include <Runtime/DispatchWorkItem.h>
#include <Runtime/Guard.h>

namespace mirevan {

std::shared_ptr<TaskScheduler> TaskScheduler::make(
    platform::SignalProducer<QZSyncState, platform::Never> syncState) {
    std::shared_ptr<TaskScheduler> scheduler(new TaskScheduler());
    std::weak_ptr<TaskScheduler> weak = scheduler;
    scheduler->syncStateObserveToken_ = syncState.skipRepeats().startWithValues(
        platform::guard(weak, [](TaskScheduler& self, QZSyncState state) {
            if (state == QZSyncState::connected) self.scheduleAll();
        }));
    return scheduler;
}

TaskScheduler::~TaskScheduler() {
    if (syncStateObserveToken_) syncStateObserveToken_->dispose();
    for (auto& [_, context] : taskDict_)
        if (context.workingItem) context.workingItem->cancel();
}

void TaskScheduler::add(std::shared_ptr<ScheduledTask> task, std::function<void()> completion) {
    const std::string name = task->name();
    if (taskDict_.count(name)) return;
    taskDict_[name] = TaskContext{std::move(task), std::move(completion), nullptr, false, 0};
}

void TaskScheduler::schedule(const std::string& name, double after) {
    if (!taskDict_.count(name)) return;
    dispatch(name, after);
}

void TaskScheduler::unschedule(const std::string& name) {
    const auto found = taskDict_.find(name);
    if (found == taskDict_.end()) return;
    if (found->second.workingItem) found->second.workingItem->cancel();
    found->second.workingItem = nullptr;
    found->second.isScheduled = false;
}

void TaskScheduler::remove(const std::string& name) {
    const auto found = taskDict_.find(name);
    if (found == taskDict_.end()) return;
    if (found->second.workingItem) found->second.workingItem->cancel();
    taskDict_.erase(found);
}

void TaskScheduler::dispatch(const std::string& name, double after) {
    auto& context = taskDict_.at(name);
    context.isScheduled = true;
    context.workingItem = std::make_shared<platform::DispatchWorkItem>(
        platform::guard(weak_from_this(), [name](TaskScheduler& self) { self.runTask(name); }));
    platform::DispatchQueue::main()->asyncAfter(after, context.workingItem);
}

void TaskScheduler::scheduleAll() {
    for (auto& [name, context] : taskDict_)
        if (!context.isScheduled) dispatch(name, 0);
}

void TaskScheduler::runTask(const std::string& name) {
    const auto found = taskDict_.find(name);
    if (found == taskDict_.end() || found->second.taskLogic->isRunning()) return;
    auto& context = found->second;
    context.workingItem = nullptr;
    ++context.tryNumber;
    context.taskLogic->run(
        platform::guard(weak_from_this(), [name](TaskScheduler& self, ScheduledTaskOutcome outcome) {
            if (!self.taskDict_.count(name)) return;
            switch (outcome.kind) {
                case ScheduledTaskOutcome::Kind::retryAfter:
                    self.schedule(name, outcome.delay);
                    break;
                case ScheduledTaskOutcome::Kind::postponed:
                    self.unschedule(name);
                    break;
                case ScheduledTaskOutcome::Kind::finished: {
                    auto completion = self.taskDict_.at(name).completion;
                    self.taskDict_.at(name).isScheduled = false;
                    self.remove(name);
                    if (completion) completion();
                    break;
                }
            }
        }));
}

}  // namespace mirevan
