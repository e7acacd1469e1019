#pragma once

#include <ObjectStore/Configuration.h>
#include <ObjectStore/NotificationToken.h>
#include <ObjectStore/Object.h>
#include <ObjectStore/ObjectSchema.h>
#include <ObjectStore/Results.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {
class Executor;
}

namespace platform::db {

namespace detail {
struct Observer;
}

enum class UpdatePolicy {
    error,   // adding an object whose primary key is stored already fails
    update,  // the stored object with the same primary key is overwritten
};

// One thread's instance of a database file. open() gives every thread its own instance (the same
// one again while it is alive); use an instance, its results and the objects read from it on that
// thread only. An instance reads one version of the file within one turn of its thread's run loop
// (until it writes or refreshes); after a commit anywhere in the process each instance refreshes on
// its thread's run loop and then calls its observers.
class DatabaseInstance : public std::enable_shared_from_this<DatabaseInstance> {
public:
    // Opens (or makes) the file for the calling thread. Throws Error on a schema mismatch the
    // configuration does not allow to delete, or a file that cannot be made.
    static std::shared_ptr<DatabaseInstance> open(const Configuration& configuration);
    static std::shared_ptr<DatabaseInstance> defaultInstance();

    ~DatabaseInstance();
    DatabaseInstance(const DatabaseInstance&) = delete;
    DatabaseInstance& operator=(const DatabaseInstance&) = delete;

    const Configuration& configuration() const;
    const std::filesystem::path& path() const { return configuration().path; }

    // --- reading
    template <class T>
    Results<T> objects() {
        return Results<T>(objects(T::schema()));
    }
    ResultsBase objects(const ObjectSchema& schema);
    // The object with the primary key, or null.
    template <class T>
    std::shared_ptr<T> object(const Value& primaryKey) {
        return std::static_pointer_cast<T>(object(T::schema(), primaryKey));
    }
    std::shared_ptr<Object> object(const ObjectSchema& schema, const Value& primaryKey);
    // The objects of T whose link or list `property` holds `target`.
    template <class T>
    Results<T> linkingObjects(const Object& target, std::string_view property) {
        return Results<T>(linkingObjects(T::schema(), target, property));
    }
    ResultsBase linkingObjects(const ObjectSchema& schema, const Object& target, std::string_view property);
    // Reads the row into a new object; null when it does not exist.
    std::shared_ptr<Object> objectAtRow(const ObjectSchema& schema, std::int64_t rowId);

    // --- writing, inside a write transaction
    void beginWrite();
    // Throws Error when the commit fails; the transaction is rolled back then.
    void commitWrite();
    void cancelWrite();
    bool isInWriteTransaction() const;
    // Runs `block` in a write transaction and commits; if the block or the commit throws, nothing it
    // did is kept and the exception passes on.
    void write(const std::function<void()>& block);

    // Stores the object with everything it links to. A managed object updates its row.
    void add(const std::shared_ptr<Object>& object, UpdatePolicy policy = UpdatePolicy::error);
    template <class T>
    void add(const std::vector<std::shared_ptr<T>>& objects, UpdatePolicy policy = UpdatePolicy::error) {
        for (const auto& object : objects) add(object, policy);
    }
    // Deletes the object and the embedded objects it owns; links to it become empty.
    void remove(const Object& object);
    void remove(const ResultsBase& results);
    template <class T>
    void remove(const std::vector<std::shared_ptr<T>>& objects) {
        for (const auto& object : objects) remove(*object);
    }
    void removeAll();
    // Deletes the objects `object` links to, recursively, then the object. With `totalDelete` false
    // objects with a primary key (shared by others) are kept, and not followed further.
    void cascadeDelete(const Object& object, bool totalDelete);

    // --- changes
    // Moves to the newest version now and calls the observers of what changed.
    void refresh();
    // Calls `block` on this instance's thread after every commit it sees.
    NotificationToken observe(std::function<void()> block);
    // Calls `block` on `executor` after every commit to the file, from any instance of the process.
    static NotificationToken observeCommits(const Configuration& configuration,
                                            std::shared_ptr<Executor> executor, std::function<void()> block);

    // A detached, unmanaged copy of a stored object with everything it links to.
    static std::shared_ptr<Object> detachedCopy(const Object& object);
    template <class T>
    static std::shared_ptr<T> detachedCopy(const T& object) {
        return std::static_pointer_cast<T>(detachedCopy(static_cast<const Object&>(object)));
    }

    struct Impl;

private:
    friend class ResultsBase;
    friend class LinkBase;
    friend class ListBase;
    friend class Object;
    friend struct detail::Observer;
    explicit DatabaseInstance(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::db
