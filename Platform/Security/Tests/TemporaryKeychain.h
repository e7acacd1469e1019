#pragma once

#include <Runtime/Diagnostics.h>
#include <Security/KeychainLocation.h>
#include <Security/KeychainStore.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A keychain in a fresh temporary folder, with every diagnostic it reports collected.
class TemporaryKeychain {
public:
    TemporaryKeychain() {
        std::string pattern = (std::filesystem::temp_directory_path() / "keychain-test-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        location_ = platform::security::KeychainLocation::inSandbox(root_ / "sandbox");
        platform::setDiagnosticSink([this](platform::DiagnosticLevel, std::string_view message) {
            std::lock_guard lock(mutex_);
            reports_.emplace_back(message);
        });
    }
    ~TemporaryKeychain() {
        platform::setDiagnosticSink({});
        std::filesystem::remove_all(root_);
    }

    const std::filesystem::path& root() const { return root_; }
    const platform::security::KeychainLocation& location() const { return location_; }

    // A new store over the same files, as after a restart.
    std::shared_ptr<platform::security::KeychainStore> open() const {
        return std::make_shared<platform::security::KeychainStore>(location_);
    }
    // A store over the same items but with another key file.
    std::shared_ptr<platform::security::KeychainStore> openWithOtherKey() const {
        return std::make_shared<platform::security::KeychainStore>(
            platform::security::KeychainLocation{location_.itemsDirectory, root_ / "other.key"});
    }

    std::vector<std::string> reports() const {
        std::lock_guard lock(mutex_);
        return reports_;
    }

private:
    std::filesystem::path root_;
    platform::security::KeychainLocation location_;
    mutable std::mutex mutex_;
    std::vector<std::string> reports_;
};
