#include <Mirevan/Services/DatabaseStorage/QZWriteStorageOperation.h>

#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Services/Entities/QZMessageImport.h>

#include <ObjectStore/DatabaseInstance.h>
#include <ObjectStore/Error.h>

#include <algorithm>
#include <set>

namespace mirevan {
namespace {

namespace db = platform::db;

std::vector<std::shared_ptr<QZMessageEntity>> collect(const QZMessagesSignal& signal) {
    std::vector<std::shared_ptr<QZMessageEntity>> all;
    std::optional<platform::ErrorObject> failure;
    bool finished = false;
    signal.subscribeNext(
        [&](std::vector<std::shared_ptr<QZMessageEntity>> page) {
            for (auto& message : page) all.push_back(std::move(message));
        },
        [&](platform::ErrorObject error) {
            failure = std::move(error);
            finished = true;
        },
        [&] { finished = true; });
    if (failure) throw *failure;
    if (!finished)
        throw platform::ErrorObject(
            "QZStorageErrorDomain", 2,
            {{std::string(platform::kLocalizedDescriptionKey), "the page of messages did not complete"}});
    return all;
}

void deleteStaleMessages(db::DatabaseInstance& database,
                         const std::vector<std::shared_ptr<QZMessageEntity>>& page,
                         std::optional<platform::Date> fromDate, std::optional<platform::Date> toDate) {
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
        if (!stored->imagesUploadingDescriptor.isNull() || !stored->voiceMessageUploadingDescriptor.isNull())
            continue;
        // An own message the server has not acknowledged is not in any page yet: keep it.
        if (stored->authorship == QZMessageEntity::authorshipOwn && !isAcknowledgedByServer(*stored))
            continue;
        database.cascadeDelete(*stored, false);
    }
}

}  // namespace

QZWriteStorageOperation::QZWriteStorageOperation(platform::SchedulerPtr scheduler,
                                                 std::function<std::shared_ptr<db::DatabaseInstance>()> open)
    : scheduler_(std::move(scheduler)), open_(std::move(open)) {}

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
    return with([objects = std::move(objects)](db::DatabaseInstance& database) {
        importEntities(database, objects);
    });
}

QZWriteStorageOperation QZWriteStorageOperation::importHistoryChunkArrayFromMessagesSignal(
    QZMessagesSignal messages, std::optional<platform::Date> fromDate,
    std::optional<platform::Date> toDate) const {
    return with([messages = std::move(messages), fromDate, toDate](db::DatabaseInstance& database) {
        const auto page = collect(messages);
        importMessages(database, page);
        deleteStaleMessages(database, page, fromDate, toDate);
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
    return Producer([scheduler, open, steps](auto observer, auto) {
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
           })
        .observeOn(platform::Scheduler::main())
        .replay();
}

}  // namespace mirevan
