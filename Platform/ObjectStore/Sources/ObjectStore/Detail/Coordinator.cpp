#include <ObjectStore/Detail/Coordinator.h>

#include <ObjectStore/Detail/Sqlite.h>
#include <ObjectStore/Error.h>

#include <Runtime/Diagnostics.h>

#include <filesystem>
#include <map>

namespace platform::db::detail {

namespace {

std::mutex registryMutex;
std::map<std::string, std::weak_ptr<Coordinator>>& registry() {
    static std::map<std::string, std::weak_ptr<Coordinator>> coordinators;
    return coordinators;
}

void deleteFiles(const std::filesystem::path& path) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path.string() + suffix, ignored);
}

}  // namespace

std::shared_ptr<Coordinator> Coordinator::forConfiguration(const Configuration& configuration) {
    std::lock_guard lock(registryMutex);
    const auto key = configuration.path.string();
    if (auto existing = registry()[key].lock()) {
        const Layout wanted(configuration);
        if (existing->configuration_.schemaVersion != configuration.schemaVersion ||
            existing->layout_.fingerprint() != wanted.fingerprint())
            throw Error(ErrorCode::schemaMismatch, key + " is open with another schema");
        return existing;
    }
    auto coordinator = std::make_shared<Coordinator>(configuration);
    coordinator->prepareFile();
    registry()[key] = coordinator;
    return coordinator;
}

Coordinator::Coordinator(Configuration configuration)
    : configuration_(std::move(configuration)), layout_(configuration_) {}

void Coordinator::prepareFile() {
    const auto& path = configuration_.path;
    if (path.has_parent_path()) {
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    std::string problem;
    try {
        if (openMatchingFile()) return;
        problem = "its schema does not match";
        if (!configuration_.deleteIfMigrationNeeded)
            throw Error(ErrorCode::schemaMismatch,
                        "the database " + path.string() + " needs a migration: " + problem);
    } catch (const Error& error) {
        if (error.code() != ErrorCode::fileAccess || !configuration_.deleteIfMigrationNeeded ||
            !std::filesystem::exists(path))
            throw;
        problem = std::string("it cannot be opened (") + error.what() + ")";
    }
    reportDiagnostic(DiagnosticLevel::warning, "Deleting the database " + path.string() + ": " + problem);
    deleteFiles(path);
    if (!openMatchingFile()) throw Error(ErrorCode::fileAccess, "cannot make the database " + path.string());
}

// Opens the file, making the tables when it is empty. False when it holds another schema.
bool Coordinator::openMatchingFile() {
    Connection connection(configuration_.path.string());
    connection.execute("PRAGMA journal_mode = WAL");
    bool hasMeta = false;
    bool hasTables = false;
    {
        auto tables = connection.prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
        while (tables->step()) {
            hasTables = true;
            if (tables->column(0) == Value("_meta")) hasMeta = true;
        }
    }
    if (hasMeta) {
        std::string fingerprint;
        std::int64_t version = -1;
        auto meta = connection.prepare("SELECT key, value FROM _meta");
        while (meta->step()) {
            const auto key = meta->column(0);
            if (key == Value("fingerprint")) fingerprint = meta->column(1).takeString();
            if (key == Value("schemaVersion")) version = meta->integer(1);
        }
        return fingerprint == layout_.fingerprint() &&
               version == static_cast<std::int64_t>(configuration_.schemaVersion);
    }
    if (hasTables) return false;

    connection.execute("BEGIN IMMEDIATE");
    try {
        connection.execute("CREATE TABLE _meta (key TEXT PRIMARY KEY, value)");
        for (const auto& statement : layout_.createStatements()) connection.execute(statement);
        auto insert = connection.prepare("INSERT INTO _meta (key, value) VALUES (?, ?)");
        insert->bind(1, "fingerprint");
        insert->bind(2, layout_.fingerprint());
        insert->step();
        insert->reset();
        insert->bind(1, "schemaVersion");
        insert->bind(2, static_cast<std::int64_t>(configuration_.schemaVersion));
        insert->step();
    } catch (...) {
        connection.execute("ROLLBACK");
        throw;
    }
    connection.execute("COMMIT");
    return true;
}

void Coordinator::addListener(const std::shared_ptr<Listener>& listener) {
    std::lock_guard lock(listenersMutex_);
    listeners_.push_back(listener);
}

void Coordinator::publish(const std::shared_ptr<const ChangeSet>& changes) {
    std::vector<std::shared_ptr<Listener>> live;
    {
        std::lock_guard lock(listenersMutex_);
        std::erase_if(listeners_, [](const auto& listener) { return listener.expired(); });
        for (const auto& listener : listeners_)
            if (auto strong = listener.lock()) live.push_back(std::move(strong));
    }
    for (const auto& listener : live) (*listener)(changes);
}

}  // namespace platform::db::detail
