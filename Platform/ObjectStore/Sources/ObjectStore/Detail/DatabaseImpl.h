#pragma once

#include <ObjectStore/DatabaseInstance.h>
#include <ObjectStore/Detail/Coordinator.h>
#include <ObjectStore/Detail/QueryCompiler.h>
#include <ObjectStore/Detail/Sqlite.h>

#include <Runtime/RunLoop.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace platform::db::detail {

struct Registration {
    virtual ~Registration() = default;
    virtual void cancel() = 0;
    std::atomic<bool> active{true};
};

// An observer of one instance: of the whole database, or of one query's results.
struct Observer final : Registration {
    void cancel() override;

    std::weak_ptr<DatabaseInstance> database;
    std::shared_ptr<RunLoop> loop;
    std::thread::id owner;
    std::function<void()> databaseBlock;
    std::optional<ResultsBase> results;
    std::function<void(const ResultsBase&, const CollectionChange&)> resultsBlock;
    // The rows last delivered, with their sort keys, so a commit's changes can be placed among them.
    std::vector<std::int64_t> lastRows;
    std::vector<std::vector<Value>> lastKeys;
    bool initialDelivered = false;
};

// Commits waiting for their instance's thread, merged into one set of changed rows.
struct Inbox {
    std::mutex mutex;
    ChangeSet pending;
    bool hasPending = false;
    bool posted = false;
};

}  // namespace platform::db::detail

namespace platform::db {

struct DatabaseInstance::Impl {
    Impl(Configuration configuration, std::shared_ptr<detail::Coordinator> coordinator);
    ~Impl();

    void checkThread() const;
    void checkWriting(const char* operation) const;
    // Reads see one version from the first read until the next write or refresh.
    void beginRead();
    void endRead();
    std::shared_ptr<DatabaseInstance> shared() const { return self->shared_from_this(); }
    bool sameFile(const std::shared_ptr<DatabaseInstance>& other) const {
        return other && other->impl_->coordinator == coordinator;
    }

    std::shared_ptr<Object> read(const detail::Table& table, std::int64_t row);
    std::vector<std::int64_t> listTargets(const detail::ListTable& list, std::int64_t owner);
    std::vector<std::int64_t> linkTargets(const detail::Table& table,
                                          std::int64_t row);  // per link, 0 for none
    bool rowExists(const detail::Table& table, std::int64_t row);

    // What one add() has stored so far. A link back to an object that is still being stored and
    // has no row yet is written once that object has one.
    struct Visited {
        struct PendingLink {
            const Object* target;
            const detail::Table* ownerTable;
            const Property* link;           // a link column of the owner, or
            const detail::ListTable* list;  // an entry of the owner's list
            std::int64_t position;
            const Object* owner;
        };
        std::unordered_map<const Object*, std::int64_t> rows;
        std::unordered_set<const Object*> inProgress;
        std::vector<PendingLink> pendingLinks;
    };
    std::int64_t store(const std::shared_ptr<Object>& object, UpdatePolicy policy, bool owned,
                       Visited& visited);
    void erase(const detail::Table& table, std::int64_t row);
    void cascade(const detail::Table& table, std::int64_t row, bool totalDelete,
                 std::set<std::pair<const detail::Table*, std::int64_t>>& visited);
    void touched(const detail::Table& table, std::int64_t row);
    void rollback();

    void schedule();
    // Refreshes and calls the observers; `explicitly` when asked to move to the newest version,
    // whatever has been announced.
    void deliver(bool explicitly);
    void deliverInitial(const std::shared_ptr<detail::Observer>& observer);
    // The observed query's rows and sort keys, read whole.
    void readRows(const ResultsBase& results, std::vector<std::int64_t>& rows,
                  std::vector<std::vector<Value>>& keys);
    // The observed query's rows after a commit, from the rows it changed alone: false when that
    // cannot tell (a class it joins changed, every row may have gone, or rows past a limit may enter).
    bool followChanges(const detail::Observer& observer, const detail::ChangeSet& changed,
                       std::vector<std::int64_t>& rows, std::vector<std::vector<Value>>& keys);
    // Gives the results the rows just read, so the observer's block reads them without a query.
    void adoptRows(const ResultsBase& results, const std::vector<std::int64_t>& rows) const;
    void prune();

    Configuration configuration;
    std::shared_ptr<detail::Coordinator> coordinator;
    const detail::Layout& layout;
    detail::Connection connection;
    detail::QueryCache queries;
    std::thread::id owner;
    std::shared_ptr<RunLoop> loop;
    std::shared_ptr<detail::Inbox> inbox = std::make_shared<detail::Inbox>();
    std::shared_ptr<detail::Coordinator::Listener> listener;
    DatabaseInstance* self = nullptr;

    bool reading = false;
    bool writing = false;
    std::unique_lock<std::mutex> writeLock;
    // What reads see changes with writes and refreshes. Each change takes the next tick; results
    // keep their rows while no class they read has changed since the tick they were read at.
    std::uint64_t tick = 1;
    std::uint64_t everythingChanged = 1;  // a change that may have touched any class
    std::unordered_map<std::string, std::uint64_t> classChanged;
    void changedEverything() { everythingChanged = ++tick; }
    void changedClass(const std::string& className) { classChanged[className] = ++tick; }
    bool unchangedSince(std::uint64_t readAt, const std::vector<std::string>& classes) const;
    std::shared_ptr<detail::ChangeSet> changes;
    std::vector<std::weak_ptr<Object>> newlyManaged;
    std::vector<std::shared_ptr<detail::Observer>> observers;
};

}  // namespace platform::db
