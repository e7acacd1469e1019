#pragma once

#include "Security/KeychainLocation.h"

#include <Core/Data.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::security {

// The sealed file store behind every keychain: the items of one service (account -> bytes) live in
// one file sealed with a secret key (authenticated encryption bound to the service name, so a file
// copied under another service's name does not open there), written atomically with mode 0600.
// Safe from any thread and from several stores over the same location. A file of the earlier
// format, which did not bind the service, is read once and sealed again.
//
// The key file must belong to the user: one owned by another user is not used (reported, and
// replaced at the next write); one that others may read is reported and set to mode 0600.
//
// Reads never throw: a file that cannot be read or opened (damaged, or sealed with another key) is
// reported through platform::reportDiagnostic and read as empty; the next write moves it aside to
// "<file>.corrupt" (reported) instead of overwriting it. Writes throw KeychainError when the disk
// refuses them. Item values never appear in reports.
class KeychainStore {
public:
    explicit KeychainStore(KeychainLocation location);
    ~KeychainStore();
    KeychainStore(const KeychainStore&) = delete;
    KeychainStore& operator=(const KeychainStore&) = delete;

    // The process-wide store, in the sandbox of FileManager's home directory unless one was set;
    // setting nothing returns to the default.
    static std::shared_ptr<KeychainStore> shared();
    static void setShared(std::shared_ptr<KeychainStore> store);

    const KeychainLocation& location() const { return location_; }
    std::filesystem::path fileForService(std::string_view service) const;

    std::optional<Data> item(std::string_view service, std::string_view account) const;
    std::vector<std::string> accounts(std::string_view service) const;

    void setItem(std::string_view service, std::string_view account, const Data& value);
    // Removing a missing item is not an error.
    void removeItem(std::string_view service, std::string_view account);
    void removeAll(std::string_view service);

private:
    struct Impl;

    KeychainLocation location_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::security
