#include <RemoteAssets/BackgroundTask.h>

#include <Runtime/Guard.h>
#include <UI/Kit/UIApplication.h>
#include <Utilities/AppBackgroundTask.h>

namespace mirevan::RemoteAssets {

std::shared_ptr<BackgroundTask> BackgroundTask::make() {
    std::shared_ptr<BackgroundTask> made(new BackgroundTask);
    auto handler = platform::guard(made->weak_from_this(), &BackgroundTask::didEnterBackground);
    made->observation_ = platform::NotificationCenter::defaultCenter().addObserver(
        platform::ui::UIApplicationDidEnterBackgroundNotification, nullptr,
        [handler](const platform::Notification&) { handler(); });
    return made;
}

void BackgroundTask::didEnterBackground() {
    if (task) AppBackgroundTask::run(task, platform::DispatchQueue::global());
}

}  // namespace mirevan::RemoteAssets
