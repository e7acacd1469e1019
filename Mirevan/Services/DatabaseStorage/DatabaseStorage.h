#pragma once

#include <Mirevan/Services/DatabaseStorage/DatabaseEntityMapper.h>
#include <Mirevan/Services/DatabaseStorage/DatabaseTablePointer.h>
#include <Mirevan/Utilities/CollectionEvent.h>

#include <Utilities/SideEffectPublisher.h>

#include <ObjectStore/CollectionChange.h>
#include <ObjectStore/Predicate.h>
#include <ObjectStore/Results.h>
#include <Reactive/AnyPublisher.h>
#include <Reactive/Never.h>
#include <Reactive/Property.h>
#include <Reactive/SignalProducer.h>
#include <Runtime/Guard.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::db {
class DatabaseInstance;
}

namespace mirevan {
class BackgroundWorker;
}

namespace mirevan::Database {

// A query of one entity table: the predicates joined with AND, the order and at most `limit` objects.
struct Query {
    TablePointer table;
    std::vector<platform::db::Predicate> predicates;
    std::vector<platform::db::SortDescriptor> sort;
    std::optional<std::size_t> limit;

    platform::db::Results<platform::db::Object> results(platform::db::DatabaseInstance& database) const;
};

// The newer layer's access to the entity store: the database of the calling thread and a background
// database on a worker thread of its own, where every observation runs and delivers. Observations
// hold the storage weakly: once it is gone they deliver nothing.
class Storage : public std::enable_shared_from_this<Storage> {
public:
    // The process-wide storage, made on first use.
    static std::shared_ptr<Storage> shared();

    Storage();
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // The default database of the calling thread.
    std::shared_ptr<platform::db::DatabaseInstance> database() const;
    const BackgroundWorker& worker() const { return *worker_; }

    // Runs `block` on the worker thread with the background database, without waiting for it.
    void perform(std::function<void(platform::db::DatabaseInstance&)> block) const;

    // Observes the query on the worker thread: `onChange` is called there with the results, first with
    // `change.initial` set, then after every change of them. Nothing runs before the result is started;
    // disposing it ends the observation on the worker thread.
    using ChangeBlock =
        std::function<void(const platform::db::ResultsBase&, const platform::db::CollectionChange&)>;
    platform::SignalProducer<platform::Void, platform::Never> observeQuery(Query query,
                                                                           ChangeBlock onChange) const;

    // The entities of the mapper's class matching `predicates`, in `sort` order, at most `limit`,
    // mapped: an initial event, then one update per change, on the worker thread. Entities the
    // mapper leaves out (or deleted meanwhile) are kept in place as absent values.
    template <class Mapper>
    auto observe(std::shared_ptr<Mapper> mapper, std::vector<platform::db::Predicate> predicates = {},
                 std::vector<platform::db::SortDescriptor> sort = {},
                 std::optional<std::size_t> limit = {}) const;

    // Every stored entity of the mapper's class.
    template <class Mapper>
    auto observeAll(std::shared_ptr<Mapper> mapper) const {
        return observe(std::move(mapper));
    }
    // Every stored entity of the mapper's class in the given (key path, ascending) order.
    template <class Mapper>
    auto observeCollection(std::shared_ptr<Mapper> mapper,
                           std::vector<platform::db::SortDescriptor> sortedBy) const {
        return observe(std::move(mapper), {}, std::move(sortedBy));
    }

    // The number of objects of `table` matching all `predicates`: at once, again with the initial
    // notification, then after every change that inserts or deletes matching objects. Delivered on
    // the worker thread.
    platform::SignalProducer<int, platform::Never> observeCount(
        TablePointer table, std::vector<platform::db::Predicate> predicates) const;

    // The mapped entities whose primary key is in `ids` (when given) and not in `excludedIds` (when
    // given), newest "creationDate" first when `sortedByCreationDate`: on subscription, then after
    // every change of them. Absent models are left out.
    template <class Mapper>
    platform::AnyPublisher<std::vector<typename Mapper::ModelType>, platform::Never> observeObjects(
        std::shared_ptr<Mapper> mapper, std::optional<std::vector<std::string>> ids,
        std::optional<std::vector<std::string>> excludedIds, bool sortedByCreationDate) const;

    // Reads the matching entities at once from the calling thread's database, then follows their
    // changes (delivered on the main thread) for as long as the property lives.
    template <class Mapper>
    platform::Property<std::vector<typename Mapper::ModelType>> observedModels(
        std::shared_ptr<Mapper> mapper, std::vector<platform::db::SortDescriptor> sortDescriptors,
        platform::db::Predicate predicate, std::optional<std::size_t> limit) const;

private:
    struct WorkerState;

    template <class Mapper>
    static std::vector<std::optional<typename Mapper::ModelType>> mapAll(
        const Mapper& mapper, const platform::db::ResultsBase& results);
    template <class Model>
    static std::vector<Model> present(std::vector<std::optional<Model>> models);
    static std::vector<platform::db::Predicate> idPredicates(
        const platform::db::ObjectSchema& schema, const std::optional<std::vector<std::string>>& ids,
        const std::optional<std::vector<std::string>>& excludedIds);

    std::shared_ptr<BackgroundWorker> worker_;
    std::shared_ptr<WorkerState> workerState_;  // used on the worker thread only
};

template <class Mapper>
std::vector<std::optional<typename Mapper::ModelType>> Storage::mapAll(
    const Mapper& mapper, const platform::db::ResultsBase& results) {
    using Entity = typename Mapper::EntityType;
    std::vector<std::optional<typename Mapper::ModelType>> models;
    const auto count = results.count();
    models.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto entity = std::static_pointer_cast<Entity>(results.objectAt(i));
        models.push_back(entity ? mapper.map(*entity) : std::nullopt);
    }
    return models;
}

template <class Model>
std::vector<Model> Storage::present(std::vector<std::optional<Model>> models) {
    std::vector<Model> result;
    result.reserve(models.size());
    for (auto& model : models)
        if (model) result.push_back(std::move(*model));
    return result;
}

template <class Mapper>
auto Storage::observe(std::shared_ptr<Mapper> mapper, std::vector<platform::db::Predicate> predicates,
                      std::vector<platform::db::SortDescriptor> sort,
                      std::optional<std::size_t> limit) const {
    using Models = std::vector<std::optional<typename Mapper::ModelType>>;
    using Event = ReactiveCollectionEvent<std::optional<typename Mapper::ModelType>>;
    Query query{TablePointer::of<typename Mapper::EntityType>(), std::move(predicates), std::move(sort),
                limit};
    std::weak_ptr<const Storage> weak = weak_from_this();
    return platform::SignalProducer<Event, platform::Never>(platform::guard(
        weak, [query, mapper](const Storage& storage, auto observer, platform::Lifetime lifetime) {
            lifetime += storage
                            .observeQuery(
                                query,
                                [observer, mapper](const platform::db::ResultsBase& results,
                                                   const platform::db::CollectionChange& change) {
                                    Models models = mapAll(*mapper, results);
                                    if (change.initial) {
                                        observer.send(Event(
                                            CollectionInitial<std::optional<typename Mapper::ModelType>>{
                                                std::move(models)}));
                                    } else {
                                        observer.send(
                                            Event(CollectionUpdate<std::optional<typename Mapper::ModelType>>{
                                                std::move(models), change.deletions, change.insertions,
                                                change.modifications}));
                                    }
                                })
                            .start();
        }));
}

template <class Mapper>
platform::AnyPublisher<std::vector<typename Mapper::ModelType>, platform::Never> Storage::observeObjects(
    std::shared_ptr<Mapper> mapper, std::optional<std::vector<std::string>> ids,
    std::optional<std::vector<std::string>> excludedIds, bool sortedByCreationDate) const {
    using Models = std::vector<typename Mapper::ModelType>;
    std::vector<platform::db::SortDescriptor> sort;
    if (sortedByCreationDate) sort.push_back({"creationDate", false});
    auto producer =
        observe(std::move(mapper), idPredicates(Mapper::EntityType::schema(), ids, excludedIds),
                std::move(sort))
            .map([](auto event) {
                return present(std::visit([](auto&& e) { return std::move(e.items); }, std::move(event)));
            });
    using Effect = Publishers::SideEffect<Models, platform::Never>;
    return Effect::erasedPublisher(
        [producer](typename Effect::Observer observer, std::shared_ptr<typename Effect::Lifetime> lifetime) {
            auto run =
                producer.startWithValues([observer](Models models) { observer.sendNext(std::move(models)); });
            lifetime->setOnCancel([run] { run->dispose(); });
        });
}

template <class Mapper>
platform::Property<std::vector<typename Mapper::ModelType>> Storage::observedModels(
    std::shared_ptr<Mapper> mapper, std::vector<platform::db::SortDescriptor> sortDescriptors,
    platform::db::Predicate predicate, std::optional<std::size_t> limit) const {
    Query query{TablePointer::of<typename Mapper::EntityType>(), {predicate}, sortDescriptors, limit};
    auto initial = present(mapAll(*mapper, query.results(*database())));
    auto updates =
        observe(mapper, {std::move(predicate)}, std::move(sortDescriptors), limit)
            .map([](auto event) {
                return present(std::visit([](auto&& e) { return std::move(e.items); }, std::move(event)));
            })
            .observeOn(platform::Scheduler::main());
    return platform::Property<std::vector<typename Mapper::ModelType>>(std::move(initial),
                                                                       std::move(updates));
}

}  // namespace mirevan::Database
