#include <ObjectStore/DatabaseInstance.h>

#include <ObjectStore/Detail/DatabaseImpl.h>
#include <ObjectStore/Error.h>

#include <Runtime/Thread.h>

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

namespace platform::db {

using detail::Table;

// --- opening

std::shared_ptr<DatabaseInstance> DatabaseInstance::open(const Configuration& configuration) {
    thread_local std::unordered_map<std::string, std::weak_ptr<DatabaseInstance>> instances;
    Configuration normalized = configuration;
    normalized.path = std::filesystem::absolute(configuration.path).lexically_normal();
    const auto key = normalized.path.string();
    if (auto existing = instances[key].lock()) {
        const auto& open = existing->configuration();
        if (open.schemaVersion != normalized.schemaVersion || open.classes != normalized.classes)
            throw Error(ErrorCode::schemaMismatch, key + " is open with another schema");
        return existing;
    }
    auto coordinator = detail::Coordinator::forConfiguration(normalized);
    auto database = std::shared_ptr<DatabaseInstance>(
        new DatabaseInstance(std::make_unique<Impl>(normalized, coordinator)));
    auto& impl = *database->impl_;
    impl.self = database.get();

    std::weak_ptr<DatabaseInstance> weak = database;
    std::weak_ptr<detail::Inbox> inbox = impl.inbox;
    std::weak_ptr<RunLoop> loop = impl.loop;
    // Runs on the committing thread: it must not take a reference to the instance, which would let
    // the instance end there.
    impl.listener = std::make_shared<detail::Coordinator::Listener>(
        [weak, inbox, loop](const std::shared_ptr<const detail::ChangeSet>& changes) {
            auto box = inbox.lock();
            if (!box) return;
            std::lock_guard lock(box->mutex);
            for (const auto& [className, rows] : changes->rows)
                box->pending.rows[className].insert(rows.begin(), rows.end());
            box->hasPending = true;
            if (box->posted) return;
            if (auto target = loop.lock()) {
                box->posted = true;
                target->post([weak] {
                    if (auto database = weak.lock()) database->impl_->deliver(false);
                });
            }
        });
    coordinator->addListener(impl.listener);
    instances[key] = database;
    return database;
}

namespace {

// Only a thread that runs its own loop (the main thread, a named Thread) lets an instance's read end
// with each turn; elsewhere an instance kept between calls would read one version of the file for ever.
bool runsItsOwnLoop() {
    thread_local const bool runs = !Thread::currentName().empty();
    return runs;
}

// Which file a path names now: one deleted and made again is another file.
std::optional<std::pair<dev_t, ino_t>> fileIdentity(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return std::pair{info.st_dev, info.st_ino};
}

bool opensTheSameFile(const Configuration& open, const Configuration& wanted) {
    return open.schemaVersion == wanted.schemaVersion && open.classes == wanted.classes &&
           open.deleteIfMigrationNeeded == wanted.deleteIfMigrationNeeded &&
           open.path == std::filesystem::absolute(wanted.path).lexically_normal();
}

}  // namespace

std::shared_ptr<DatabaseInstance> DatabaseInstance::defaultInstance() {
    const auto configuration = Configuration::defaultConfiguration();
    if (!runsItsOwnLoop()) return open(configuration);
    // Opening again costs a connection, a read of the schema and every parsed statement, and callers
    // ask for the default instance at every operation: the thread keeps its own while it stays valid.
    struct Kept {
        std::shared_ptr<DatabaseInstance> instance;
        std::optional<std::pair<dev_t, ino_t>> file;
    };
    thread_local Kept kept;
    if (kept.instance) {
        const auto& open = kept.instance->configuration();
        if (opensTheSameFile(open, configuration) && fileIdentity(open.path) == kept.file)
            return kept.instance;
        kept = {};
    }
    auto instance = open(configuration);
    kept = {instance, fileIdentity(instance->path())};
    return instance;
}

DatabaseInstance::DatabaseInstance(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

DatabaseInstance::~DatabaseInstance() = default;

DatabaseInstance::Impl::Impl(Configuration configuration, std::shared_ptr<detail::Coordinator> coordinator)
    : configuration(std::move(configuration)),
      coordinator(std::move(coordinator)),
      layout(this->coordinator->layout()),
      connection(this->configuration.path.string()),
      owner(std::this_thread::get_id()),
      loop(RunLoop::current()) {
    connection.execute("PRAGMA synchronous = NORMAL");
}

DatabaseInstance::Impl::~Impl() {
    if (writing) rollback();
    try {
        endRead();
    } catch (const Error&) {
    }
}

const Configuration& DatabaseInstance::configuration() const {
    return impl_->configuration;
}

void DatabaseInstance::Impl::checkThread() const {
    if (std::this_thread::get_id() != owner)
        throw Error(ErrorCode::wrongThread, "a database instance was used on another thread than its own");
}

void DatabaseInstance::Impl::checkWriting(const char* operation) const {
    checkThread();
    if (!writing)
        throw Error(ErrorCode::wrongTransactionState, std::string(operation) + " needs a write transaction");
}

void DatabaseInstance::Impl::beginRead() {
    if (reading || writing) return;
    connection.execute("BEGIN");
    reading = true;
    // Hold the version for the rest of this turn of the run loop only: a reader that never lets go
    // keeps the journal from being reset, and it would grow with every commit.
    loop->post([weak = self->weak_from_this()] {
        if (auto instance = weak.lock()) instance->impl_->endRead();
    });
}

void DatabaseInstance::Impl::endRead() {
    if (!reading) return;
    reading = false;
    connection.execute("COMMIT");
}

// --- reading

std::shared_ptr<Object> DatabaseInstance::Impl::read(const Table& table, std::int64_t row) {
    beginRead();
    auto statement = connection.prepare(table.selectRow);
    statement->bindInteger(1, row);
    if (!statement->step()) return nullptr;
    auto object = table.schema->makeObject();
    const auto database = shared();
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const auto* property = table.columns[i];
        const int column = static_cast<int>(i);
        if (property->isLink()) {
            if (statement->isNull(column)) continue;
            auto& link = property->link(*object);
            link.rowId_ = statement->integer(column);
            link.source_ = database;
        } else {
            property->set(*object, statement->column(column));
        }
    }
    for (const auto& list : table.lists) {
        auto& elements = list.property->list(*object);
        elements.pending_ = true;
        elements.ownerRow_ = row;
        elements.property_ = list.property;
        elements.source_ = database;
    }
    object->rowId_ = row;
    object->database_ = database;
    return object;
}

std::vector<std::int64_t> DatabaseInstance::Impl::listTargets(const detail::ListTable& list,
                                                              std::int64_t owner) {
    beginRead();
    std::vector<std::int64_t> targets;
    auto statement = connection.prepare(list.selectTargets);
    statement->bindInteger(1, owner);
    while (statement->step()) targets.push_back(statement->integer(0));
    return targets;
}

std::vector<std::int64_t> DatabaseInstance::Impl::linkTargets(const Table& table, std::int64_t row) {
    std::vector<std::int64_t> targets(table.links.size(), 0);
    if (table.links.empty()) return targets;
    beginRead();
    auto statement = connection.prepare(table.selectRow);
    statement->bindInteger(1, row);
    if (!statement->step()) return targets;
    for (std::size_t i = 0; i < table.links.size(); ++i) {
        const int column = table.columnIndex(table.links[i]);
        if (!statement->isNull(column)) targets[i] = statement->integer(column);
    }
    return targets;
}

bool DatabaseInstance::Impl::unchangedSince(std::uint64_t readAt,
                                            const std::vector<std::string>& classes) const {
    if (readAt == tick) return true;
    if (readAt < everythingChanged) return false;
    for (const auto& className : classes)
        if (const auto it = classChanged.find(className); it != classChanged.end() && it->second > readAt)
            return false;
    return true;
}

bool DatabaseInstance::Impl::rowExists(const Table& table, std::int64_t row) {
    beginRead();
    auto statement = connection.prepare(table.rowExists);
    statement->bindInteger(1, row);
    return statement->step();
}

ResultsBase DatabaseInstance::objects(const ObjectSchema& schema) {
    impl_->checkThread();
    impl_->layout.table(schema);
    return ResultsBase(shared_from_this(), schema);
}

std::shared_ptr<Object> DatabaseInstance::object(const ObjectSchema& schema, const Value& primaryKey) {
    impl_->checkThread();
    const auto& table = impl_->layout.table(schema);
    if (table.findByPrimaryKey.empty())
        throw Error(ErrorCode::invalidQuery, schema.className() + " has no primary key");
    impl_->beginRead();
    std::int64_t row = 0;
    {
        auto statement = impl_->connection.prepare(table.findByPrimaryKey);
        statement->bind(1, primaryKey);
        if (!statement->step()) return nullptr;
        row = statement->integer(0);
    }
    return impl_->read(table, row);
}

ResultsBase DatabaseInstance::linkingObjects(const ObjectSchema& schema, const Object& target,
                                             std::string_view property) {
    const auto* link = schema.property(property);
    if (!link || !link->target() || link->target()->className() != target.objectSchema().className())
        throw Error(ErrorCode::invalidQuery, schema.className() + "." + std::string(property) +
                                                 " does not link to " + target.objectSchema().className());
    return objects(schema).withPredicate(Predicate("%K = %@", std::string(property), target));
}

std::shared_ptr<Object> DatabaseInstance::objectAtRow(const ObjectSchema& schema, std::int64_t rowId) {
    impl_->checkThread();
    return impl_->read(impl_->layout.table(schema), rowId);
}

bool Object::isInvalidated() const {
    if (!isManaged() || !database_) return false;
    auto& impl = *database_->impl_;
    impl.checkThread();
    return !impl.rowExists(impl.layout.table(objectSchema()), rowId_);
}

// --- write transactions

void DatabaseInstance::beginWrite() {
    impl_->checkThread();
    if (impl_->writing) throw Error(ErrorCode::wrongTransactionState, "a write transaction is already open");
    impl_->endRead();
    impl_->writeLock = std::unique_lock(impl_->coordinator->writeMutex());
    try {
        impl_->connection.execute("BEGIN IMMEDIATE");
    } catch (...) {
        impl_->writeLock.unlock();
        throw;
    }
    impl_->writing = true;
    impl_->changedEverything();  // the write reads the newest version
    impl_->changes = std::make_shared<detail::ChangeSet>();
    impl_->newlyManaged.clear();
}

void DatabaseInstance::commitWrite() {
    impl_->checkWriting("commitWrite");
    try {
        impl_->connection.execute("COMMIT");
    } catch (const Error&) {
        impl_->rollback();
        impl_->schedule();
        throw;
    }
    impl_->writing = false;
    impl_->changedEverything();
    impl_->newlyManaged.clear();
    auto changes = std::move(impl_->changes);
    impl_->coordinator->publish(changes);
    impl_->writeLock.unlock();
}

void DatabaseInstance::cancelWrite() {
    impl_->checkWriting("cancelWrite");
    impl_->rollback();
    impl_->schedule();
}

bool DatabaseInstance::isInWriteTransaction() const {
    return impl_->writing;
}

void DatabaseInstance::write(const std::function<void()>& block) {
    beginWrite();
    try {
        block();
    } catch (...) {
        if (impl_->writing) cancelWrite();
        throw;
    }
    if (impl_->writing) commitWrite();
}

void DatabaseInstance::Impl::rollback() {
    try {
        connection.execute("ROLLBACK");
    } catch (const Error&) {
        // The engine rolled back on its own.
    }
    for (const auto& weak : newlyManaged) {
        if (auto object = weak.lock()) {
            object->rowId_ = 0;
            object->database_.reset();
        }
    }
    newlyManaged.clear();
    changes.reset();
    writing = false;
    changedEverything();
    if (writeLock.owns_lock()) writeLock.unlock();
}

void DatabaseInstance::Impl::touched(const Table& table, std::int64_t row) {
    changes->rows[table.schema->className()].insert(row);
    changedClass(table.schema->className());
}

// --- adding

void DatabaseInstance::add(const std::shared_ptr<Object>& object, UpdatePolicy policy) {
    impl_->checkWriting("add");
    if (!object) throw Error(ErrorCode::invalidQuery, "cannot add a null object");
    Impl::Visited visited;
    impl_->store(object, policy, false, visited);
}

std::int64_t DatabaseInstance::Impl::store(const std::shared_ptr<Object>& object, UpdatePolicy policy,
                                           bool owned, Visited& visited) {
    if (const auto it = visited.rows.find(object.get()); it != visited.rows.end()) return it->second;
    const Table& table = layout.table(object->objectSchema());
    const auto& className = table.schema->className();
    if (table.schema->isEmbedded() && !owned)
        throw Error(ErrorCode::invalidQuery,
                    className + " is embedded: it is stored with the object that holds it");

    const bool mine = sameFile(object->database_);
    std::int64_t row = 0;
    if (const auto* key = table.schema->primaryKey()) {
        auto statement = connection.prepare(table.findByPrimaryKey);
        statement->bind(1, key->get(*object));
        if (statement->step()) row = statement->integer(0);
        if (row && policy == UpdatePolicy::error && !(mine && object->rowId_ == row))
            throw Error(ErrorCode::primaryKeyExists,
                        className + ": an object with this primary key is stored already");
    } else if (mine) {
        row = object->rowId_;
    }
    if (row) visited.rows[object.get()] = row;
    visited.inProgress.insert(object.get());

    // Links first, so the row is written with them in one statement.
    const bool ownsEmbedded = std::any_of(table.links.begin(), table.links.end(),
                                          [](const Property* link) { return link->target()->isEmbedded(); });
    const auto before =
        row && ownsEmbedded ? linkTargets(table, row) : std::vector<std::int64_t>(table.links.size(), 0);
    std::vector<std::int64_t> after(table.links.size(), 0);
    for (std::size_t i = 0; i < table.links.size(); ++i) {
        const auto* property = table.links[i];
        auto& link = property->link(*object);
        const Table& target = layout.table(*property->target());
        if (!link.value_ && link.rowId_ && sameFile(link.source_)) {
            after[i] = link.rowId_;  // not read, so not changed
        } else if (auto value = link.resolve(*target.schema)) {
            if (visited.inProgress.count(value.get()) && !visited.rows.count(value.get()))
                visited.pendingLinks.push_back({value.get(), &table, property, nullptr, 0, object.get()});
            else
                after[i] = store(value, policy, target.schema->isEmbedded(), visited);
        }
    }

    const auto bindColumns = [&](detail::Statement& statement) {
        int index = 1;
        std::size_t link = 0;
        for (const auto* column : table.columns) {
            if (column->isLink()) {
                const auto target = after[link++];
                statement.bind(index++, target ? Value(target) : Value());
            } else {
                statement.bind(index++, column->get(*object));
            }
        }
        return index;
    };
    // A row that already holds these values is not written again (a chat stored anew with each of its
    // messages); it still counts as changed, so observers hear of it as before.
    const auto storedAlready = [&] {
        auto statement = connection.prepare(table.selectRow);
        statement->bindInteger(1, row);
        if (!statement->step()) return false;
        std::size_t link = 0;
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const auto* column = table.columns[i];
            const int index = static_cast<int>(i);
            if (column->isLink()) {
                const auto stored = statement->isNull(index) ? 0 : statement->integer(index);
                if (stored != after[link++]) return false;
            } else if (!(statement->column(index) == column->get(*object))) {
                return false;
            }
        }
        return true;
    };
    bool exists = false;
    if (row) {
        if (table.updateRow.empty()) {
            exists = rowExists(table, row);
        } else if (storedAlready()) {
            exists = true;
        } else {
            auto statement = connection.prepare(table.updateRow);
            statement->bindInteger(bindColumns(*statement), row);
            statement->step();
            exists = connection.changes() > 0;
        }
    }
    if (!exists) {
        auto statement = connection.prepare(table.insertRow);
        bindColumns(*statement);
        statement->step();
        row = connection.lastInsertRowId();
    }
    visited.rows[object.get()] = row;
    visited.inProgress.erase(object.get());
    if (object->rowId_ == 0) newlyManaged.push_back(object);
    object->rowId_ = row;
    object->database_ = shared();

    for (std::size_t i = 0; i < table.links.size(); ++i) {
        const Table& target = layout.table(*table.links[i]->target());
        if (target.schema->isEmbedded() && before[i] && before[i] != after[i]) erase(target, before[i]);
    }
    std::erase_if(visited.pendingLinks, [&](const Visited::PendingLink& pending) {
        if (pending.target != object.get()) return false;
        const auto owner = visited.rows.at(pending.owner);
        if (pending.list) {
            auto statement = connection.prepare(pending.list->insertEntry);
            statement->bindInteger(1, owner);
            statement->bindInteger(2, pending.position);
            statement->bindInteger(3, row);
            statement->step();
        } else {
            const auto column = detail::quoted(pending.link->name());
            auto statement = connection.prepare("UPDATE " + pending.ownerTable->name + " SET " + column +
                                                " = ? WHERE _row = ?");
            statement->bindInteger(1, row);
            statement->bindInteger(2, owner);
            statement->step();
        }
        return true;
    });

    for (const auto& list : table.lists) {
        auto& elements = list.property->list(*object);
        if (elements.pending_ && elements.ownerRow_ == row && sameFile(elements.source_)) continue;
        const auto values = elements.elements();  // a copy: storing may read
        const Table& target = layout.table(*list.property->target());
        const bool embedded = target.schema->isEmbedded();
        const auto previous = exists ? listTargets(list, row) : std::vector<std::int64_t>{};
        if (exists) {
            auto statement = connection.prepare(list.deleteOwner);
            statement->bindInteger(1, row);
            statement->step();
        }
        std::unordered_set<std::int64_t> kept;
        std::int64_t position = 0;
        for (const auto& value : values) {
            if (!value) continue;
            if (visited.inProgress.count(value.get()) && !visited.rows.count(value.get())) {
                visited.pendingLinks.push_back(
                    {value.get(), &table, nullptr, &list, position++, object.get()});
                continue;
            }
            const auto targetRow = store(value, policy, embedded, visited);
            kept.insert(targetRow);
            auto statement = connection.prepare(list.insertEntry);
            statement->bindInteger(1, row);
            statement->bindInteger(2, position++);
            statement->bindInteger(3, targetRow);
            statement->step();
        }
        if (embedded)
            for (const auto old : previous)
                if (!kept.count(old)) erase(target, old);
    }
    touched(table, row);
    return row;
}

// --- deleting

void DatabaseInstance::remove(const Object& object) {
    impl_->checkWriting("remove");
    if (!object.isManaged() || !impl_->sameFile(object.database_))
        throw Error(ErrorCode::invalidQuery, "only an object stored in this database can be deleted");
    const Table& table = impl_->layout.table(object.objectSchema());
    if (table.schema->isEmbedded())
        throw Error(ErrorCode::invalidQuery,
                    table.schema->className() + " is embedded: delete the object that holds it");
    impl_->erase(table, object.rowId_);
}

void DatabaseInstance::remove(const ResultsBase& results) {
    impl_->checkWriting("remove");
    const Table& table = impl_->layout.table(results.schema());
    const auto rows = results.rowIds();
    for (const auto row : rows) impl_->erase(table, row);
}

void DatabaseInstance::removeAll() {
    impl_->checkWriting("removeAll");
    for (const auto& table : impl_->layout.tables()) {
        impl_->connection.execute("DELETE FROM " + table->name);
        for (const auto& list : table->lists) impl_->connection.execute("DELETE FROM " + list.name);
        impl_->changes->rows[table->schema->className()];
    }
    impl_->changedEverything();
}

void DatabaseInstance::cascadeDelete(const Object& object, bool totalDelete) {
    impl_->checkWriting("cascadeDelete");
    if (!object.isManaged() || !impl_->sameFile(object.database_))
        throw Error(ErrorCode::invalidQuery, "only an object stored in this database can be deleted");
    std::set<std::pair<const Table*, std::int64_t>> visited;
    impl_->cascade(impl_->layout.table(object.objectSchema()), object.rowId_, totalDelete, visited);
}

void DatabaseInstance::Impl::cascade(const Table& table, std::int64_t row, bool totalDelete,
                                     std::set<std::pair<const Table*, std::int64_t>>& visited) {
    if (!visited.insert({&table, row}).second) return;
    const auto follow = [&](const Property* property, std::int64_t target) {
        const Table& targetTable = layout.table(*property->target());
        if (target && !targetTable.schema->isEmbedded() && (totalDelete || !targetTable.schema->primaryKey()))
            cascade(targetTable, target, totalDelete, visited);
    };
    const auto links = linkTargets(table, row);
    for (std::size_t i = 0; i < table.links.size(); ++i) follow(table.links[i], links[i]);
    for (const auto& list : table.lists)
        for (const auto target : listTargets(list, row)) follow(list.property, target);
    erase(table, row);
}

void DatabaseInstance::Impl::erase(const Table& table, std::int64_t row) {
    const auto links = linkTargets(table, row);
    for (std::size_t i = 0; i < table.links.size(); ++i) {
        const Table& target = layout.table(*table.links[i]->target());
        if (links[i] && target.schema->isEmbedded()) erase(target, links[i]);
    }
    for (const auto& list : table.lists) {
        const Table& target = layout.table(*list.property->target());
        const auto owned = target.schema->isEmbedded() ? listTargets(list, row) : std::vector<std::int64_t>{};
        {
            auto statement = connection.prepare(list.deleteOwner);
            statement->bindInteger(1, row);
            statement->step();
        }
        for (const auto child : owned) erase(target, child);
    }
    {
        auto statement = connection.prepare(table.deleteRow);
        statement->bindInteger(1, row);
        statement->step();
        if (connection.changes() == 0) return;
    }
    for (const auto& incoming : table.incoming) {
        std::vector<std::int64_t> owners;
        {
            auto statement = connection.prepare(incoming.clear);
            statement->bindInteger(1, row);
            while (statement->step()) owners.push_back(statement->integer(0));
        }
        for (const auto owner : owners) touched(*incoming.table, owner);
    }
    touched(table, row);
}

// --- copies

std::shared_ptr<Object> DatabaseInstance::detachedCopy(const Object& object) {
    struct Copier {
        std::unordered_map<const Object*, std::shared_ptr<Object>> copies;

        std::shared_ptr<Object> copy(const Object& source) {
            if (const auto it = copies.find(&source); it != copies.end()) return it->second;
            const auto& schema = source.objectSchema();
            auto result = schema.makeObject();
            copies[&source] = result;
            for (const auto& property : schema.properties()) {
                if (property.isLink()) {
                    auto target = property.link(source).resolve(*property.target());
                    property.link(*result).assign(target ? copy(*target) : nullptr);
                } else if (property.isList()) {
                    auto& elements = property.list(*result).elements();
                    for (const auto& element : property.list(source).elements())
                        elements.push_back(element ? copy(*element) : nullptr);
                } else {
                    property.set(*result, property.get(source));
                }
            }
            return result;
        }
    };
    return Copier().copy(object);
}

}  // namespace platform::db
