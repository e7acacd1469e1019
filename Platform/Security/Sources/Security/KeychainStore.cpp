#include "Security/KeychainStore.h"

#include "Security/Detail/ItemsCodec.h"
#include "Security/Detail/PrivateFile.h"
#include "Security/Detail/SecretBox.h"
#include "Security/KeychainError.h"

#include <Core/FileManager.h>
#include <Runtime/Diagnostics.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>

namespace platform::security {

namespace {

using detail::Items;
using detail::SecretKey;

// One lock for every store in the process: stores over the same location must not interleave
// their read-modify-write cycles.
std::mutex& fileLock() {
    static std::mutex lock;
    return lock;
}

std::mutex sharedLock;
std::shared_ptr<KeychainStore> sharedStore;
bool sharedWasSet = false;

void report(DiagnosticLevel level, const std::string& message) {
    reportDiagnostic(level, "Keychain: " + message);
}

// Service names become file names: anything but letters, digits, '-', '_' and inner dots is
// percent-encoded, so no service can name a path outside the folder.
std::string fileNameForService(std::string_view service) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string name;
    for (std::size_t i = 0; i < service.size(); ++i) {
        auto c = static_cast<unsigned char>(service[i]);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || (c == '.' && i != 0);
        if (plain) {
            name += static_cast<char>(c);
        } else {
            name += '%';
            name += hex[c >> 4];
            name += hex[c & 0xF];
        }
    }
    if (name.empty()) name.push_back('%');  // never produced otherwise, so no other service shares it
    name.append(".keychain");
    return name;
}

enum class FileState { readable, missing, unreadable };

struct LoadedItems {
    Items items;
    FileState state = FileState::missing;
};

}  // namespace

struct KeychainStore::Impl {
    explicit Impl(const KeychainLocation& location) : location(location) {}

    const KeychainLocation& location;
    std::unique_ptr<SecretKey> key;  // loaded on first need
    std::set<std::filesystem::path> reported;

    void reportOnce(const std::filesystem::path& path, const std::string& message) {
        if (reported.insert(path).second) report(DiagnosticLevel::error, message);
    }

    void makeKeyFilePrivate(unsigned mode) {
        char octal[8];
        std::snprintf(octal, sizeof octal, "%04o", mode);
        const int error = detail::makePrivate(location.keyFile);
        report(
            DiagnosticLevel::error,
            "the key file " + location.keyFile.string() + " was open to other users (mode " + octal + ")" +
                (error == 0 ? "; set to 0600" : "; cannot set it to 0600: " + detail::describeError(error)));
    }

    static void requireCrypto() {
        if (!detail::cryptoAvailable()) throw KeychainError("Keychain: the crypto library is unavailable");
    }

    // The key from the key file; when `create` is set a missing (or unusable) key file is replaced
    // by a new random key. Nothing when there is no usable key and none was to be made.
    const SecretKey* loadKey(bool create) {
        if (key) return key.get();
        if (!detail::cryptoAvailable()) {
            reportOnce(location.keyFile, "Keychain: the crypto library is unavailable");
            return nullptr;
        }
        auto read = detail::readFile(location.keyFile);
        bool usable = false;
        if (read.bytes) {
            if (!read.ownedByUser) {
                // Another user could have written it, and so knows what it seals: never used.
                reportOnce(location.keyFile, "the key file " + location.keyFile.string() +
                                                 " belongs to another user; it is not used");
            } else if (read.bytes->size() != SecretKey::size) {
                reportOnce(location.keyFile,
                           "the key file " + location.keyFile.string() + " has the wrong size");
            } else {
                usable = true;
                if ((read.mode & 077) != 0) makeKeyFilePrivate(read.mode);
            }
        } else if (read.error != ENOENT) {
            reportOnce(location.keyFile, "cannot read the key file " + location.keyFile.string() + ": " +
                                             detail::describeError(read.error));
        }
        if (usable) {
            key = std::make_unique<SecretKey>();
            std::copy(read.bytes->begin(), read.bytes->end(), key->data());
        }
        if (read.bytes) detail::wipe(*read.bytes);
        if (key) return key.get();
        if (!create) return nullptr;
        if (read.bytes) {
            auto aside = detail::moveAside(location.keyFile);
            if (!aside) throw KeychainError("Keychain: cannot move the unusable key file aside");
            report(DiagnosticLevel::error, "moved the unusable key file aside to " + aside->string());
        }
        detail::ensureDirectory(location.keyFile.parent_path());
        auto fresh = std::make_unique<SecretKey>();
        fresh->randomize();
        std::vector<std::uint8_t> bytes(fresh->data(), fresh->data() + SecretKey::size);
        bool created = detail::createFileExclusively(location.keyFile, bytes);
        detail::wipe(bytes);
        reported.erase(location.keyFile);
        if (!created) return loadKey(false);  // another process made it first: use theirs
        key = std::move(fresh);
        return key.get();
    }

    LoadedItems load(const std::filesystem::path& path, std::string_view service) {
        auto read = detail::readFile(path);
        if (!read.bytes) {
            if (read.error == ENOENT) return {};
            reportOnce(path, "cannot read " + path.string() + " (" + detail::describeError(read.error) +
                                 "); its items are treated as missing");
            return {{}, FileState::unreadable};
        }
        const SecretKey* secret = loadKey(false);
        auto opened = secret ? detail::open(*read.bytes, *secret, service) : std::nullopt;
        auto items = opened ? detail::decodeItems(opened->plaintext) : std::nullopt;
        if (opened) detail::wipe(opened->plaintext);
        if (!items) {
            reportOnce(path,
                       path.string() +
                           " cannot be opened (damaged, sealed with another key or for another service); "
                           "its items are treated as missing");
            return {{}, FileState::unreadable};
        }
        LoadedItems loaded{std::move(*items), FileState::readable};
        if (opened->earlierFormat) rewriteInCurrentFormat(path, service, loaded);
        return loaded;
    }

    // A file of the earlier format, which did not bind the service, is read this once and sealed
    // again for its service. A failure leaves it as it was, for the next read to try again.
    void rewriteInCurrentFormat(const std::filesystem::path& path, std::string_view service,
                                const LoadedItems& loaded) {
        try {
            store(path, service, loaded, loaded.items);
            report(DiagnosticLevel::info, "sealed " + path.string() + " again for its service");
        } catch (const KeychainError& error) {
            reportOnce(path, std::string("cannot seal ") + path.string() + " again: " + error.what());
        }
    }

    void store(const std::filesystem::path& path, std::string_view service, const LoadedItems& loaded,
               const Items& items) {
        requireCrypto();
        detail::ensureDirectory(location.itemsDirectory);
        const SecretKey* secret = loadKey(true);
        if (!secret) throw KeychainError("Keychain: no key to seal " + path.string());
        if (loaded.state == FileState::unreadable) moveAsideBeforeReplacing(path);
        if (items.empty()) {
            remove(path);
            return;
        }
        auto plain = detail::encodeItems(items);
        auto sealed = detail::seal(plain, *secret, service);
        detail::wipe(plain);
        detail::writeFileAtomically(path, sealed);
        reported.erase(path);
    }

    void moveAsideBeforeReplacing(const std::filesystem::path& path) {
        auto aside = detail::moveAside(path);
        if (!aside) {
            int error = errno;
            if (error == ENOENT) return;
            throw KeychainError("Keychain: cannot move " + path.string() +
                                " aside before replacing it: " + detail::describeError(error));
        }
        report(DiagnosticLevel::error, "moved " + path.string() + " aside to " + aside->string());
        reported.erase(path);
    }

    void remove(const std::filesystem::path& path) {
        std::error_code error;
        std::filesystem::remove(path, error);
        if (error) throw KeychainError("Keychain: cannot remove " + path.string() + ": " + error.message());
        reported.erase(path);
    }
};

KeychainStore::KeychainStore(KeychainLocation location)
    : location_(std::move(location)), impl_(std::make_unique<Impl>(location_)) {}

KeychainStore::~KeychainStore() = default;

std::shared_ptr<KeychainStore> KeychainStore::shared() {
    auto location = KeychainLocation::inSandbox(FileManager::defaultManager().homeDirectory());
    std::lock_guard lock(sharedLock);
    // Follows the sandbox root (it can change between tests) unless a store was installed.
    if (!sharedStore ||
        (!sharedWasSet && sharedStore->location().itemsDirectory != location.itemsDirectory)) {
        sharedStore = std::make_shared<KeychainStore>(std::move(location));
        sharedWasSet = false;
    }
    return sharedStore;
}

void KeychainStore::setShared(std::shared_ptr<KeychainStore> store) {
    std::lock_guard lock(sharedLock);
    sharedWasSet = static_cast<bool>(store);
    sharedStore = std::move(store);
}

std::filesystem::path KeychainStore::fileForService(std::string_view service) const {
    return location_.itemsDirectory / fileNameForService(service);
}

std::optional<Data> KeychainStore::item(std::string_view service, std::string_view account) const {
    std::lock_guard lock(fileLock());
    auto loaded = impl_->load(fileForService(service), service);
    auto found = loaded.items.find(account);
    if (found == loaded.items.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> KeychainStore::accounts(std::string_view service) const {
    std::lock_guard lock(fileLock());
    std::vector<std::string> names;
    for (auto& [account, value] : impl_->load(fileForService(service), service).items)
        names.push_back(account);
    return names;
}

void KeychainStore::setItem(std::string_view service, std::string_view account, const Data& value) {
    std::lock_guard lock(fileLock());
    auto path = fileForService(service);
    auto loaded = impl_->load(path, service);
    Items items = loaded.items;
    items.insert_or_assign(std::string(account), value);
    impl_->store(path, service, loaded, items);
}

void KeychainStore::removeItem(std::string_view service, std::string_view account) {
    std::lock_guard lock(fileLock());
    auto path = fileForService(service);
    auto loaded = impl_->load(path, service);
    auto found = loaded.items.find(account);
    if (found == loaded.items.end()) return;
    Items items = loaded.items;
    items.erase(std::string(account));
    impl_->store(path, service, loaded, items);
}

void KeychainStore::removeAll(std::string_view service) {
    std::lock_guard lock(fileLock());
    impl_->remove(fileForService(service));
}

}  // namespace platform::security
