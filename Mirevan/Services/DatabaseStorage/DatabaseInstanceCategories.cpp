#include <Mirevan/Services/DatabaseStorage/DatabaseInstanceCategories.h>

#include <ObjectStore/DatabaseInstance.h>
#include <ObjectStore/NotificationToken.h>
#include <Runtime/DispatchQueue.h>

namespace mirevan {

namespace db = platform::db;

platform::DisposablePtr qz_addMainThreadNotificationBlock(std::function<void()> block) {
    auto token = std::make_shared<db::NotificationToken>(db::DatabaseInstance::observeCommits(
        db::Configuration::defaultConfiguration(), platform::DispatchQueue::main(), std::move(block)));
    return platform::AnyDisposable::make([token] { token->invalidate(); });
}

platform::DisposablePtr qz_addNotificationBlock(std::function<void()> block,
                                                platform::SchedulerPtr scheduler) {
    // The registration belongs to the scheduler's thread: made and ended there, in that order. It keeps
    // that thread's instance open while it lasts.
    struct Registration {
        std::shared_ptr<db::DatabaseInstance> database;
        db::NotificationToken token;
    };
    auto registration = std::make_shared<Registration>();
    scheduler->schedule([registration, block = std::move(block)] {
        registration->database = db::DatabaseInstance::defaultInstance();
        registration->token = registration->database->observe(block);
    });
    return platform::AnyDisposable::make([registration, scheduler] {
        scheduler->schedule([registration] {
            registration->token.invalidate();
            registration->database.reset();
        });
    });
}

platform::SignalProducer<platform::Void, platform::Never> qz_changesSignalOnScheduler(
    platform::SchedulerPtr scheduler) {
    return platform::SignalProducer<platform::Void, platform::Never>(
        [scheduler](auto observer, platform::Lifetime lifetime) {
            // Registered first, on the scheduler's serial thread: whoever saw the first value sees every
            // later change.
            lifetime += qz_addNotificationBlock([observer] { observer.send(platform::Void{}); }, scheduler);
            scheduler->schedule([observer] { observer.send(platform::Void{}); });
        });
}

void qz_cascadeDeleteEntity(db::DatabaseInstance& database, const db::Object& entity, bool totalDelete) {
    database.cascadeDelete(entity, totalDelete);
}

}  // namespace mirevan
