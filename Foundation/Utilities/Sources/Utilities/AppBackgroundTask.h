#pragma once

#include <Runtime/Task.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace mirevan {

// What keeping the app alive in the background needs of the application object.
class BackgroundTaskApplication {
public:
    using Identifier = std::uint64_t;
    static constexpr Identifier invalid = 0;

    virtual ~BackgroundTaskApplication() = default;
    // Asks for background time; `expirationHandler` runs on the main thread when it runs out.
    virtual Identifier beginBackgroundTask(std::function<void()> expirationHandler) = 0;
    virtual void endBackgroundTask(Identifier identifier) = 0;

    // The application object of the process; none until the app sets it.
    static std::shared_ptr<BackgroundTaskApplication> shared();
    static void setShared(std::shared_ptr<BackgroundTaskApplication> application);
};

struct AppBackgroundTask {
    // Starts `operation` on `executor` (the main queue by default) inside a background task of the
    // shared application, and returns at once. A failure of the operation is dropped. The background
    // task ends once: when the operation finishes or when background time runs out, whichever is
    // first; running out does not cancel the operation.
    static void run(std::function<platform::Task<void>()> operation,
                    std::shared_ptr<platform::Executor> executor = nullptr);
    // The same with a given application; without one the operation runs unprotected.
    static void run(std::shared_ptr<BackgroundTaskApplication> application,
                    std::function<platform::Task<void>()> operation,
                    std::shared_ptr<platform::Executor> executor = nullptr);
};

}  // namespace mirevan
