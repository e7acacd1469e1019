#include <ObjectStore/Detail/Coordinator.h>

#include <ObjectStore/Detail/Sqlite.h>
#include <ObjectStore/Error.h>

#include <Runtime/Diagnostics.h>

#include <sqlite3.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>

namespace platform::db::detail {

namespace {

// The database's folder and any missing parents, with mode 0700 (the store is the user's alone).
void createPrivateFolders(const std::filesystem::path& folder) {
    std::error_code ignored;
    if (folder.empty() || std::filesystem::is_directory(folder, ignored)) return;
    if (folder.has_parent_path() && folder.parent_path() != folder)
        createPrivateFolders(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) == 0) ::chmod(folder.c_str(), 0700);
}

std::mutex registryMutex;
std::map<std::string, std::weak_ptr<Coordinator>>& registry() {
    static std::map<std::string, std::weak_ptr<Coordinator>> coordinators;
    return coordinators;
}

constexpr const char* kFileSuffixes[] = {"", "-wal", "-shm", "-journal"};

void deleteFiles(const std::filesystem::path& path) {
    std::error_code ignored;
    for (const char* suffix : kFileSuffixes) std::filesystem::remove(path.string() + suffix, ignored);
}

// Keeps an unreadable database beside the new one (replacing an earlier one kept there), so what it
// held can still be looked at.
void moveFilesAside(const std::filesystem::path& path, const std::string& asideSuffix) {
    std::error_code ignored;
    for (const char* suffix : kFileSuffixes) {
        const auto from = path.string() + suffix;
        const auto to = path.string() + asideSuffix + suffix;
        std::filesystem::remove(to, ignored);
        if (std::filesystem::exists(from, ignored)) std::filesystem::rename(from, to, ignored);
    }
}

// Whether the file opened but does not hold a database: only then can it be replaced. Any other
// failure to open it (no free descriptors, no access, an I/O error) may be over by the next attempt.
bool holdsNoDatabase(const Error& error) {
    const int primary = error.sqliteCode() & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> fileIdentity(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return std::pair<std::uint64_t, std::uint64_t>{info.st_dev, info.st_ino};
}

}  // namespace

std::shared_ptr<Coordinator> Coordinator::forConfiguration(const Configuration& configuration) {
    std::lock_guard lock(registryMutex);
    const auto key = configuration.path.string();
    // An instance still open on a file that was deleted since keeps its coordinator alive; the file
    // now at the path is another one, to be checked and given its tables by a coordinator of its own.
    if (auto existing = registry()[key].lock(); existing && existing->file_ == fileIdentity(key)) {
        // The same classes make the same layout: only other ones need theirs worked out to compare.
        if (existing->configuration_.schemaVersion != configuration.schemaVersion ||
            (existing->configuration_.classes != configuration.classes &&
             existing->layout_.fingerprint() != Layout(configuration).fingerprint()))
            throw Error(ErrorCode::schemaMismatch, key + " is open with another schema");
        return existing;
    }
    auto coordinator = std::make_shared<Coordinator>(configuration);
    coordinator->prepareFile();
    coordinator->file_ = fileIdentity(key);
    registry()[key] = coordinator;
    return coordinator;
}

Coordinator::Coordinator(Configuration configuration)
    : configuration_(std::move(configuration)), layout_(configuration_) {}

void Coordinator::prepareFile() {
    const auto& path = configuration_.path;
    if (path.has_parent_path()) createPrivateFolders(path.parent_path());
    std::error_code sizeError;
    if (std::filesystem::file_size(path, sizeError) == 0 && !sizeError)
        reportDiagnostic(DiagnosticLevel::warning, "The database " + path.string() + " is an empty file");
    const auto marker = damageMarkerPath(path);
    std::error_code markerError;
    if (configuration_.deleteIfMigrationNeeded && std::filesystem::exists(marker, markerError)) {
        reportDiagnostic(DiagnosticLevel::warning, "Moving the database " + path.string() + " aside to " +
                                                       path.string() + ".corrupt: it was found damaged");
        moveFilesAside(path, ".corrupt");
        std::filesystem::remove(marker, markerError);
    }
    try {
        if (openMatchingFile()) return;
        if (!configuration_.deleteIfMigrationNeeded)
            throw Error(ErrorCode::schemaMismatch,
                        "the database " + path.string() + " needs a migration: its schema does not match");
        reportDiagnostic(DiagnosticLevel::warning,
                         "Deleting the database " + path.string() + ": its schema does not match");
        deleteFiles(path);
    } catch (const Error& error) {
        if (!holdsNoDatabase(error) || !configuration_.deleteIfMigrationNeeded ||
            !std::filesystem::exists(path))
            throw;
        reportDiagnostic(DiagnosticLevel::warning, "Moving the database " + path.string() + " aside to " +
                                                       path.string() + ".corrupt: " + error.what());
        moveFilesAside(path, ".corrupt");
        std::error_code ignored;
        std::filesystem::remove(marker, ignored);
    }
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
        if (fingerprint != layout_.fingerprint() ||
            version != static_cast<std::int64_t>(configuration_.schemaVersion))
            return false;
        for (const auto& statement : layout_.indexStatements()) connection.execute(statement);
        return true;
    }
    if (hasTables) return false;

    connection.execute("BEGIN IMMEDIATE");
    try {
        connection.execute("CREATE TABLE _meta (key TEXT PRIMARY KEY, value)");
        for (const auto& statement : layout_.createStatements()) connection.execute(statement);
        for (const auto& statement : layout_.indexStatements()) connection.execute(statement);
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
