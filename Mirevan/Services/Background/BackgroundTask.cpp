#include "Mirevan/Services/Background/BackgroundTask.h"

#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <Runtime/RunLoop.h>

namespace mirevan {

std::shared_ptr<BackgroundTask> BackgroundTask::begin(
    std::string name, std::shared_ptr<BackgroundTaskApplication> application) {
    if (!application) application = BackgroundTaskApplication::shared();
    std::shared_ptr<BackgroundTask> task(new BackgroundTask(std::move(name), application));
    if (!application) return task;
    const auto identifier = application->beginBackgroundTask(
        platform::guard(std::weak_ptr<BackgroundTask>(task), &BackgroundTask::end));
    if (identifier != BackgroundTaskApplication::invalid) task->taskID_ = identifier;
    return task;
}

void BackgroundTask::end() {
    if (platform::RunLoop::isMainThread()) return endOnMain();
    platform::DispatchQueue::main()->async([self = shared_from_this()] { self->endOnMain(); });
}

void BackgroundTask::endOnMain() {
    if (!taskID_) return;
    const auto identifier = *taskID_;
    taskID_.reset();
    application_->endBackgroundTask(identifier);
}

}  // namespace mirevan
