#pragma once

#include <Core/NotificationCenter.h>
#include <Runtime/Task.h>

#include <functional>
#include <memory>

namespace mirevan::RemoteAssets {

// Runs `task` inside a platform background task each time the application enters the background.
class BackgroundTask : public std::enable_shared_from_this<BackgroundTask> {
public:
    static std::shared_ptr<BackgroundTask> make();

    std::function<platform::Task<void>()> task;

private:
    BackgroundTask() = default;
    void didEnterBackground();

    platform::NotificationObservation observation_;
};

}  // namespace mirevan::RemoteAssets
