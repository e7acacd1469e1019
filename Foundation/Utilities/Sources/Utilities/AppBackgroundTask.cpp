#include <Utilities/AppBackgroundTask.h>

#include <Runtime/DispatchQueue.h>

#include <atomic>

namespace mirevan {
namespace {

std::shared_ptr<BackgroundTaskApplication>& sharedApplication() {
    static std::shared_ptr<BackgroundTaskApplication> application;
    return application;
}

// The identifier of one run's background task. Ending swaps in the invalid identifier first, so of
// the expiration handler and the end after the operation only the first one ends the task.
class BackgroundTaskRecord {
public:
    // Held weakly: the application keeps the expiration handler, which keeps this record.
    explicit BackgroundTaskRecord(std::weak_ptr<BackgroundTaskApplication> application)
        : application_(std::move(application)) {}

    void record(BackgroundTaskApplication::Identifier identifier) {
        auto expected = BackgroundTaskApplication::invalid;
        // An expiration that came before the identifier was known leaves nothing to end later.
        if (!expired_.load()) identifier_.compare_exchange_strong(expected, identifier);
    }

    void end() {
        const auto identifier = identifier_.exchange(BackgroundTaskApplication::invalid);
        if (identifier == BackgroundTaskApplication::invalid) return;
        if (auto application = application_.lock()) application->endBackgroundTask(identifier);
    }

    void expire() {
        expired_.store(true);
        end();
    }

private:
    std::weak_ptr<BackgroundTaskApplication> application_;
    std::atomic<BackgroundTaskApplication::Identifier> identifier_{BackgroundTaskApplication::invalid};
    std::atomic<bool> expired_{false};
};

platform::Task<void> runThenEnd(std::function<platform::Task<void>()> operation,
                                std::shared_ptr<BackgroundTaskRecord> record) {
    try {
        auto work = operation();
        co_await work;
    } catch (...) {
        // The caller asked for the work to be done, not to hear how it went.
    }
    if (record) record->end();
}

}  // namespace

std::shared_ptr<BackgroundTaskApplication> BackgroundTaskApplication::shared() {
    return sharedApplication();
}

void BackgroundTaskApplication::setShared(std::shared_ptr<BackgroundTaskApplication> application) {
    sharedApplication() = std::move(application);
}

void AppBackgroundTask::run(std::function<platform::Task<void>()> operation,
                            std::shared_ptr<platform::Executor> executor) {
    run(BackgroundTaskApplication::shared(), std::move(operation), std::move(executor));
}

void AppBackgroundTask::run(std::shared_ptr<BackgroundTaskApplication> application,
                            std::function<platform::Task<void>()> operation,
                            std::shared_ptr<platform::Executor> executor) {
    std::shared_ptr<BackgroundTaskRecord> record;
    if (application) {
        record = std::make_shared<BackgroundTaskRecord>(application);
        const auto identifier = application->beginBackgroundTask([record] { record->expire(); });
        record->record(identifier);
    }
    runThenEnd(std::move(operation), std::move(record))
        .detach(executor ? std::move(executor) : platform::DispatchQueue::main());
}

}  // namespace mirevan
