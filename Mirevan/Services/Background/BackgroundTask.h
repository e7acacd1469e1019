#pragma once

#include <Utilities/AppBackgroundTask.h>

#include <memory>
#include <optional>
#include <string>

namespace mirevan {

// Keeps the application running in the background while a named piece of work finishes. The
// background time ends once: at `end()` or when it runs out, whichever comes first.
class BackgroundTask : public std::enable_shared_from_this<BackgroundTask> {
public:
    // Begins the background task on the shared application.
    static std::shared_ptr<BackgroundTask> begin(
        std::string name, std::shared_ptr<BackgroundTaskApplication> application = nullptr);

    // From any thread; the task ends on the main thread.
    void end();

    const std::string& name() const { return name_; }

private:
    BackgroundTask(std::string name, std::shared_ptr<BackgroundTaskApplication> application)
        : name_(std::move(name)), application_(std::move(application)) {}
    void endOnMain();

    std::string name_;
    std::shared_ptr<BackgroundTaskApplication> application_;
    std::optional<BackgroundTaskApplication::Identifier> taskID_;
};

}  // namespace mirevan
