// Change delivery of DatabaseInstance: commits fan out to every instance of the file, each refreshes on its
// own thread's run loop and then calls its observers.
#include <ObjectStore/DatabaseInstance.h>

#include <ObjectStore/Detail/CollectionDiff.h>
#include <ObjectStore/Detail/DatabaseImpl.h>
#include <ObjectStore/Detail/QueryCompiler.h>
#include <ObjectStore/Error.h>

#include <Runtime/Executor.h>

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
    observer->lastRows = observer->results->rowIds();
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
        auto rows = results.rowIds();
        const auto it = changed.rows.find(results.schema().className());
        auto change =
            detail::diffRows(observer->lastRows, rows, it == changed.rows.end() ? nullptr : &it->second);
        if (change.isEmpty()) continue;
        observer->lastRows = std::move(rows);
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

}  // namespace platform::db
