// Change delivery of DatabaseInstance: commits fan out to every instance of the file, each refreshes on its
// own thread's run loop and then calls its observers.
#include <ObjectStore/DatabaseInstance.h>

#include <ObjectStore/Detail/CollectionDiff.h>
#include <ObjectStore/Detail/DatabaseImpl.h>
#include <ObjectStore/Detail/QueryCompiler.h>
#include <ObjectStore/Error.h>

#include <Runtime/Executor.h>

#include <algorithm>
#include <string>

namespace platform::db {

namespace detail {

void Observer::cancel() {
    active = false;
    if (std::this_thread::get_id() == owner) {
        if (auto instance = database.lock()) instance->impl_->prune();
        return;
    }
    // Results hold their instance; drop the observer on its thread to let both go.
    loop->post([weak = database] {
        if (auto instance = weak.lock()) instance->impl_->prune();
    });
}

namespace {

struct CommitObserver final : Registration {
    void cancel() override {
        active = false;
        std::lock_guard lock(mutex);
        listener.reset();
    }
    std::mutex mutex;
    std::shared_ptr<Coordinator> coordinator;
    std::shared_ptr<Coordinator::Listener> listener;
};

using Keys = std::vector<Value>;

// The order SQLite sorts values in: null, numbers by value, text and blobs byte by byte.
int rank(const Value& value) {
    if (value.integer() || value.real()) return 1;
    if (value.string()) return 2;
    if (value.bytes()) return 3;
    return 0;
}

int compare(const Value& a, const Value& b) {
    const int ra = rank(a);
    const int rb = rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (ra) {
        case 1: {
            if (a.integer() && b.integer())
                return *a.integer() < *b.integer() ? -1 : *b.integer() < *a.integer();
            const double x = a.number();
            const double y = b.number();
            return x < y ? -1 : y < x;
        }
        case 2:
            return a.string()->compare(*b.string());
        case 3: {
            const auto& x = *a.bytes();
            const auto& y = *b.bytes();
            if (std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end())) return -1;
            return std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end()) ? 1 : 0;
        }
        default:
            return 0;
    }
}

// Whether row a comes before row b in the query's order (its sort keys, then the row).
bool comesBefore(std::int64_t rowA, const Keys& a, std::int64_t rowB, const Keys& b,
                 const std::vector<bool>& ascending) {
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        const int order = compare(a[i], b[i]);
        if (order != 0) return ascending[i] ? order < 0 : order > 0;
    }
    return rowA < rowB;
}

void readKeyed(Statement& statement, std::size_t keyCount, std::vector<std::int64_t>& rows,
               std::vector<Keys>& keys) {
    while (statement.step()) {
        rows.push_back(statement.integer(0));
        Keys row;
        row.reserve(keyCount);
        for (std::size_t k = 0; k < keyCount; ++k) row.push_back(statement.column(static_cast<int>(k) + 1));
        keys.push_back(std::move(row));
    }
}

}  // namespace

}  // namespace detail

void DatabaseInstance::refresh() {
    impl_->checkThread();
    impl_->deliver(true);
}

NotificationToken DatabaseInstance::observe(std::function<void()> block) {
    impl_->checkThread();
    auto observer = std::make_shared<detail::Observer>();
    observer->database = weak_from_this();
    observer->loop = impl_->loop;
    observer->owner = impl_->owner;
    observer->databaseBlock = std::move(block);
    observer->initialDelivered = true;
    impl_->observers.push_back(observer);
    return NotificationToken(observer);
}

NotificationToken ResultsBase::observeChanges(
    std::function<void(const ResultsBase&, const CollectionChange&)> block) const {
    auto& impl = *database_->impl_;
    impl.checkThread();
    auto observer = std::make_shared<detail::Observer>();
    observer->database = database_;
    observer->loop = impl.loop;
    observer->owner = impl.owner;
    observer->results = *this;
    observer->resultsBlock = std::move(block);
    impl.observers.push_back(observer);
    impl.loop->post([weak = std::weak_ptr<detail::Observer>(observer)] {
        auto observer = weak.lock();
        if (!observer || !observer->active) return;
        if (auto instance = observer->database.lock()) instance->impl_->deliverInitial(observer);
    });
    return NotificationToken(observer);
}

NotificationToken DatabaseInstance::observeCommits(const Configuration& configuration,
                                                   std::shared_ptr<Executor> executor,
                                                   std::function<void()> block) {
    Configuration normalized = configuration;
    normalized.path = std::filesystem::absolute(configuration.path).lexically_normal();
    auto registration = std::make_shared<detail::CommitObserver>();
    registration->coordinator = detail::Coordinator::forConfiguration(normalized);
    std::weak_ptr<detail::CommitObserver> weak = registration;
    registration->listener = std::make_shared<detail::Coordinator::Listener>(
        [weak, executor = std::move(executor), block = std::move(block)](const auto&) {
            executor->enqueue([weak, block] {
                const auto registration = weak.lock();
                if (registration && registration->active) block();
            });
        });
    registration->coordinator->addListener(registration->listener);
    return NotificationToken(registration);
}

void DatabaseInstance::Impl::prune() {
    std::erase_if(observers, [](const auto& observer) { return !observer->active; });
}

void DatabaseInstance::Impl::deliverInitial(const std::shared_ptr<detail::Observer>& observer) {
    if (observer->initialDelivered) return;
    readRows(*observer->results, observer->lastRows, observer->lastKeys);
    adoptRows(*observer->results, observer->lastRows);
    observer->initialDelivered = true;
    CollectionChange change;
    change.initial = true;
    const auto block = observer->resultsBlock;
    block(*observer->results, change);
}

void DatabaseInstance::Impl::schedule() {
    std::lock_guard lock(inbox->mutex);
    if (!inbox->hasPending || inbox->posted) return;
    inbox->posted = true;
    loop->post([weak = self->weak_from_this()] {
        if (auto database = weak.lock()) database->impl_->deliver(false);
    });
}

void DatabaseInstance::Impl::deliver(bool explicitly) {
    if (writing) {
        // The commit or cancel of this write schedules the delivery again.
        std::lock_guard lock(inbox->mutex);
        inbox->posted = false;
        return;
    }
    detail::ChangeSet changed;
    bool committed = false;
    {
        std::lock_guard lock(inbox->mutex);
        std::swap(changed, inbox->pending);
        committed = std::exchange(inbox->hasPending, false);
        inbox->posted = false;
    }
    endRead();
    if (!committed && !explicitly) return;  // an explicit refresh took the announcement first
    // Only what the commits changed is read again; an explicit refresh may move past commits not
    // announced yet, so everything is.
    if (explicitly) {
        changedEverything();
    } else {
        for (const auto& entry : changed.rows) changedClass(entry.first);
    }

    const auto current = observers;
    for (const auto& observer : current) {
        if (!observer->active || !observer->results || !observer->initialDelivered) continue;
        const auto& results = *observer->results;
        // A commit that touched none of the classes the query reads cannot change its rows. (An
        // explicit refresh with nothing pending may still move past commits not announced yet.)
        if (committed) {
            const auto& classes = results.compiled().classes();
            if (std::none_of(classes.begin(), classes.end(),
                             [&](const auto& name) { return changed.rows.count(name); }))
                continue;
        }
        std::vector<std::int64_t> rows;
        std::vector<detail::Keys> keys;
        if (explicitly || !followChanges(*observer, changed, rows, keys)) {
            rows.clear();
            keys.clear();
            readRows(results, rows, keys);
        }
        adoptRows(results, rows);
        const auto it = changed.rows.find(results.schema().className());
        auto change =
            detail::diffRows(observer->lastRows, rows, it == changed.rows.end() ? nullptr : &it->second);
        observer->lastRows = std::move(rows);
        observer->lastKeys = std::move(keys);
        if (change.isEmpty()) continue;
        const auto block = observer->resultsBlock;
        block(results, change);
    }
    if (!committed) return;
    for (const auto& observer : current) {
        if (!observer->active || !observer->databaseBlock) continue;
        const auto block = observer->databaseBlock;
        block();
    }
}

void DatabaseInstance::Impl::readRows(const ResultsBase& results, std::vector<std::int64_t>& rows,
                                      std::vector<std::vector<Value>>& keys) {
    const auto& query = results.compiled();
    beginRead();
    auto statement = connection.prepare(query.plan->keyedSql);
    int index = 1;
    for (const auto& value : query.bindings) statement->bind(index++, value);
    detail::readKeyed(*statement, query.plan->ascending.size(), rows, keys);
}

bool DatabaseInstance::Impl::followChanges(const detail::Observer& observer, const detail::ChangeSet& changed,
                                           std::vector<std::int64_t>& rows,
                                           std::vector<std::vector<Value>>& keys) {
    const auto& results = *observer.results;
    const auto& query = results.compiled();
    const auto& plan = *query.plan;
    const auto& className = results.schema().className();
    for (const auto& name : plan.classes)
        if (name != className && changed.rows.count(name)) return false;
    const auto it = changed.rows.find(className);
    if (it == changed.rows.end()) {
        rows = observer.lastRows;
        keys = observer.lastKeys;
        return true;
    }
    const auto& touched = it->second;
    if (touched.empty()) return false;

    // The changed rows that match now, in order.
    std::string list = "[";
    for (const auto row : touched) {
        if (list.size() > 1) list += ',';
        list += std::to_string(row);
    }
    list += ']';
    std::vector<std::int64_t> matchRows;
    std::vector<detail::Keys> matchKeys;
    beginRead();
    {
        auto statement = connection.prepare(plan.changedSql);
        int index = 1;
        for (const auto& value : query.bindings) statement->bind(index++, value);
        statement->bind(index, list);
        detail::readKeyed(*statement, plan.ascending.size(), matchRows, matchKeys);
    }
    std::vector<std::size_t> order(matchRows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return detail::comesBefore(matchRows[a], matchKeys[a], matchRows[b], matchKeys[b], plan.ascending);
    });

    // The rows the commit left alone keep their order and keys; the changed ones go in among them.
    const auto& lastRows = observer.lastRows;
    const auto& lastKeys = observer.lastKeys;
    const bool windowWasFull = plan.limit && lastRows.size() >= *plan.limit;
    const std::size_t room = plan.limit ? *plan.limit : lastRows.size() + matchRows.size();
    std::size_t kept = 0;
    std::size_t match = 0;
    const auto skipChanged = [&] {
        while (kept < lastRows.size() && touched.count(lastRows[kept])) ++kept;
    };
    skipChanged();
    while (rows.size() < room && (kept < lastRows.size() || match < order.size())) {
        const bool takeMatch =
            kept == lastRows.size() ||
            (match < order.size() && detail::comesBefore(matchRows[order[match]], matchKeys[order[match]],
                                                         lastRows[kept], lastKeys[kept], plan.ascending));
        if (takeMatch) {
            const auto m = order[match++];
            // Rows past a full window were never read: a changed row placed after the window's old end
            // may belong behind one of them.
            if (windowWasFull && detail::comesBefore(lastRows.back(), lastKeys.back(), matchRows[m],
                                                     matchKeys[m], plan.ascending))
                return false;
            rows.push_back(matchRows[m]);
            keys.push_back(std::move(matchKeys[m]));
        } else {
            rows.push_back(lastRows[kept]);
            keys.push_back(lastKeys[kept]);
            ++kept;
            skipChanged();
        }
    }
    // A full window that lost rows is filled from past its end, which only a query can read.
    return !(windowWasFull && rows.size() < room);
}

void DatabaseInstance::Impl::adoptRows(const ResultsBase& results,
                                       const std::vector<std::int64_t>& rows) const {
    results.rows_ = rows;
    results.evaluatedAt_ = tick;
}

}  // namespace platform::db
