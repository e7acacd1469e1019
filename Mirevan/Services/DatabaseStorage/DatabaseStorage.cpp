#include <Mirevan/Services/DatabaseStorage/DatabaseStorage.h>

#include <Mirevan/Utilities/BackgroundWorker.h>

#include <ObjectStore/DatabaseInstance.h>
#include <ObjectStore/NotificationToken.h>
#include <Runtime/Guard.h>

#include <atomic>

namespace mirevan::Database {

namespace db = platform::db;

struct Storage::WorkerState {
    std::atomic<bool> alive{true};
    std::shared_ptr<db::DatabaseInstance> database;

    db::DatabaseInstance& open() {
        if (!database) database = db::DatabaseInstance::defaultInstance();
        return *database;
    }
};

db::Results<db::Object> Query::results(db::DatabaseInstance& database) const {
    auto results =
        db::Results<db::Object>(database.objects(*table.schema)).where(db::Predicate::all(predicates));
    if (!sort.empty()) results = results.sorted(sort);
    if (limit) results = results.limit(*limit);
    return results;
}

std::shared_ptr<Storage> Storage::shared() {
    static const auto storage = std::make_shared<Storage>();
    return storage;
}

Storage::Storage()
    : worker_(std::make_shared<BackgroundWorker>()), workerState_(std::make_shared<WorkerState>()) {
    worker_->start();
}

Storage::~Storage() {
    workerState_->alive = false;
    // The background database belongs to the worker thread: let it go there, after the work queued.
    worker_->perform([state = workerState_] { state->database.reset(); });
}

std::shared_ptr<db::DatabaseInstance> Storage::database() const {
    return db::DatabaseInstance::defaultInstance();
}

void Storage::perform(std::function<void(db::DatabaseInstance&)> block) const {
    worker_->perform([state = workerState_, block = std::move(block)] { block(state->open()); });
}

platform::SignalProducer<platform::Void, platform::Never> Storage::observeQuery(Query query,
                                                                                ChangeBlock onChange) const {
    std::weak_ptr<const Storage> weak = weak_from_this();
    return platform::SignalProducer<platform::Void, platform::Never>(platform::guard(
        weak,
        [query = std::move(query), onChange](const Storage& storage, auto, platform::Lifetime lifetime) {
            // The token lives and dies on the worker thread; the registration is queued before the removal,
            // so a disposal that comes first still finds it.
            auto token = std::make_shared<db::NotificationToken>();
            auto state = storage.workerState_;
            storage.worker_->perform([state, query, onChange, token] {
                if (!state->alive) return;
                *token = query.results(state->open())
                             .observeChanges([state, onChange](const db::ResultsBase& results,
                                                               const db::CollectionChange& change) {
                                 if (state->alive) onChange(results, change);
                             });
            });
            lifetime += platform::AnyDisposable::make(
                [worker = storage.worker_, token] { worker->perform([token] { token->invalidate(); }); });
        }));
}

platform::SignalProducer<int, platform::Never> Storage::observeCount(
    TablePointer table, std::vector<db::Predicate> predicates) const {
    Query query{table, std::move(predicates), {}, {}};
    std::weak_ptr<const Storage> weak = weak_from_this();
    return platform::SignalProducer<int, platform::Never>(
        platform::guard(weak, [query](const Storage& storage, auto observer, platform::Lifetime lifetime) {
            storage.perform([observer, query](db::DatabaseInstance& database) {
                observer.send(static_cast<int>(query.results(database).count()));
            });
            lifetime +=
                storage
                    .observeQuery(
                        query,
                        [observer](const db::ResultsBase& results, const db::CollectionChange& change) {
                            if (change.initial || !change.insertions.empty() || !change.deletions.empty())
                                observer.send(static_cast<int>(results.count()));
                        })
                    .start();
        }));
}

std::vector<db::Predicate> Storage::idPredicates(const db::ObjectSchema& schema,
                                                 const std::optional<std::vector<std::string>>& ids,
                                                 const std::optional<std::vector<std::string>>& excludedIds) {
    std::vector<db::Predicate> predicates;
    const auto* key = schema.primaryKey();
    if (!key) return predicates;
    if (ids) predicates.emplace_back("%K IN %@", key->name(), *ids);
    if (excludedIds) predicates.emplace_back("NOT (%K IN %@)", key->name(), *excludedIds);
    return predicates;
}

}  // namespace mirevan::Database
