#include <Mirevan/Services/DatabaseStorage/QZWriteStorageOperation.h>

#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Services/Entities/QZMessageImport.h>

#include <ObjectStore/DatabaseInstance.h>
#include <ObjectStore/Error.h>

#include <algorithm>

namespace mirevan {
namespace {

namespace db = platform::db;

void deleteStaleMessages(db::DatabaseInstance& database,
                         const std::vector<std::shared_ptr<QZMessageEntity>>& page,
                         std::optional<platform::Date> fromDate, std::optional<platform::Date> toDate,
                         const std::set<std::string>* removable) {
    if (page.empty()) return;
    const auto [earliest, latest] =
        std::minmax_element(page.begin(), page.end(), [](const auto& a, const auto& b) {
            return a->date.timeIntervalSince1970() < b->date.timeIntervalSince1970();
        });
    const double from = (fromDate ? *fromDate : (*earliest)->date).timeIntervalSince1970();
    const double to = (toDate ? *toDate : (*latest)->date).timeIntervalSince1970();
    const auto chatId = page.front()->parentChatId.value_or("");
    std::set<std::string> kept;
    for (const auto& message : page) kept.insert(message->clientID);

    const auto inRange = database.objects<QZMessageEntity>().where(
        "parentChat.id = %@ AND date >= %@ AND date <= %@", chatId, from, to);
    for (const auto& stored : inRange.toVector()) {
        if (kept.contains(stored->clientID)) continue;
        if (removable && !removable->contains(stored->clientID)) continue;
        if (!stored->imagesUploadingDescriptor.isNull() || !stored->voiceMessageUploadingDescriptor.isNull())
            continue;
        // A message the server has not confirmed is not in any page yet: keep it.
        if (!mayBeDroppedByHistory(*stored)) continue;
        database.cascadeDelete(*stored, false);
    }
}

}  // namespace

QZWriteStorageOperation::QZWriteStorageOperation(platform::SchedulerPtr scheduler,
                                                 std::function<std::shared_ptr<db::DatabaseInstance>()> open,
                                                 std::optional<std::string> signedInUserId)
    : scheduler_(std::move(scheduler)), open_(std::move(open)), signedInUserId_(std::move(signedInUserId)) {}

QZWriteStorageOperation QZWriteStorageOperation::with(Step step) const {
    auto next = *this;
    next.steps_.push_back(std::move(step));
    return next;
}

QZWriteStorageOperation QZWriteStorageOperation::beginWriteTransaction() const {
    return with([](db::DatabaseInstance& database) { database.beginWrite(); });
}

QZWriteStorageOperation QZWriteStorageOperation::appendBlock(Step block) const {
    return with(std::move(block));
}

QZWriteStorageOperation QZWriteStorageOperation::importObjects(
    std::vector<std::shared_ptr<QZBaseEntity>> objects) const {
    return with([objects = std::move(objects), userId = signedInUserId_](db::DatabaseInstance& database) {
        importEntities(database, objects, userId);
    });
}

QZWriteStorageOperation QZWriteStorageOperation::importHistoryChunkArrayFromMessagesSignal(
    QZMessagesSignal messages, std::optional<platform::Date> fromDate, std::optional<platform::Date> toDate,
    std::shared_ptr<const std::set<std::string>> removable) const {
    // The page is gathered before the write starts, however late the signal completes.
    auto page = std::make_shared<std::vector<std::shared_ptr<QZMessageEntity>>>();
    auto next = *this;
    next.inputs_.push_back(messages.map([page](std::vector<std::shared_ptr<QZMessageEntity>> messages) {
        for (auto& message : messages) page->push_back(std::move(message));
        return platform::Void{};
    }));
    return next.with([page, fromDate, toDate, removable = std::move(removable),
                      userId = signedInUserId_](db::DatabaseInstance& database) {
        importMessages(database, *page, userId);
        deleteStaleMessages(database, *page, fromDate, toDate, removable.get());
        for (const auto& message : *page) {
            message->actionPerformed = true;
            database.add(message, db::UpdatePolicy::update);
        }
    });
}

QZWriteStorageOperation QZWriteStorageOperation::markUnfinishedProcessesAsFailed() const {
    return with([](db::DatabaseInstance& database) {
        for (const auto& message : database.objects<QZMessageEntity>().where("status = %@", 1).toVector()) {
            message->status = 4;
            database.add(message, db::UpdatePolicy::update);
        }
        for (const auto& batch :
             database.objects<QZImagesUploadingBatchEntity>().where("uploadingStage = %@", 1).toVector()) {
            batch->uploadingStage = 0;
            database.add(batch, db::UpdatePolicy::update);
        }
    });
}

QZWriteStorageOperation QZWriteStorageOperation::commitWriteTransaction() const {
    return with([](db::DatabaseInstance& database) { database.commitWrite(); });
}

platform::SignalProducer<platform::Void, platform::ErrorObject> QZWriteStorageOperation::execute() const {
    using Producer = platform::SignalProducer<platform::Void, platform::ErrorObject>;
    auto scheduler = scheduler_;
    auto open = open_;
    auto steps = steps_;
    Producer write([scheduler, open, steps](auto observer, auto) {
        scheduler->schedule([observer, open, steps] {
            std::shared_ptr<db::DatabaseInstance> database;
            try {
                database = open();
                for (const auto& step : steps) step(*database);
                // A transaction the steps left open was never meant to be kept.
                if (database->isInWriteTransaction()) database->cancelWrite();
            } catch (const std::exception& error) {
                if (database && database->isInWriteTransaction()) database->cancelWrite();
                observer.sendFailed(platform::ErrorObject::bridging(error));
                return;
            }
            observer.send(platform::Void{});
            observer.sendCompleted();
        });
    });
    // The inputs complete, in order, before the write begins; a failed input fails the operation.
    for (auto input = inputs_.rbegin(); input != inputs_.rend(); ++input) write = input->then(write);
    return write.observeOn(platform::Scheduler::main()).replay();
}

}  // namespace mirevan
