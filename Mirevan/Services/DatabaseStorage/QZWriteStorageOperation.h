#pragma once

#include <Core/Date.h>
#include <Core/ErrorObject.h>
#include <Reactive/Never.h>
#include <Reactive/Scheduler.h>
#include <Reactive/SignalProducer.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::db {
class DatabaseInstance;
struct Configuration;
}  // namespace platform::db

namespace mirevan {

class QZBaseEntity;
class QZMessageEntity;

using QZMessagesSignal =
    platform::SignalProducer<std::vector<std::shared_ptr<QZMessageEntity>>, platform::ErrorObject>;

// One write on the store's private write thread, built as an immutable chain of steps: every builder
// returns a new operation with one more step, the receiver is left as it was.
class QZWriteStorageOperation {
public:
    using Step = std::function<void(platform::db::DatabaseInstance&)>;

    // `open` gives the database instance of the scheduler's thread.
    // `signedInUserId` decides which imported messages are the user's own.
    QZWriteStorageOperation(platform::SchedulerPtr scheduler,
                            std::function<std::shared_ptr<platform::db::DatabaseInstance>()> open,
                            std::optional<std::string> signedInUserId = std::nullopt);

    QZWriteStorageOperation beginWriteTransaction() const;
    QZWriteStorageOperation appendBlock(Step block) const;
    QZWriteStorageOperation importObjects(std::vector<std::shared_ptr<QZBaseEntity>> objects) const;
    // Imports a page of the chat history (once the signal has completed, at once or later), deletes
    // the stored messages of the page's chat and date range that the page no longer holds, and marks
    // the page's messages action-performed. With `removable` (the client ids of the messages the
    // store held, confirmed, when the page was asked for), only those are deleted: a message
    // confirmed or received after the request may be newer than the page.
    QZWriteStorageOperation importHistoryChunkArrayFromMessagesSignal(
        QZMessagesSignal messages, std::optional<platform::Date> fromDate,
        std::optional<platform::Date> toDate,
        std::shared_ptr<const std::set<std::string>> removable = nullptr) const;
    // Messages left being sent (status 1) become failed (4); image batches left uploading go back to 0.
    QZWriteStorageOperation markUnfinishedProcessesAsFailed() const;
    QZWriteStorageOperation commitWriteTransaction() const;

    // Runs the steps in order on the scheduler, after this call has returned. The replaying signal sends
    // one value and completes, or fails with the storage error, on the main thread. A failing step
    // cancels the open write transaction, so nothing of it is kept.
    platform::SignalProducer<platform::Void, platform::ErrorObject> execute() const;

private:
    QZWriteStorageOperation with(Step step) const;

    platform::SchedulerPtr scheduler_;
    std::function<std::shared_ptr<platform::db::DatabaseInstance>()> open_;
    std::vector<Step> steps_;
    std::optional<std::string> signedInUserId_;
    // Signals that complete before the write begins.
    std::vector<platform::SignalProducer<platform::Void, platform::ErrorObject>> inputs_;
};

}  // namespace mirevan
