#pragma once

#include <CoreTesting/TemporaryHome.h>
#include <Runtime/Diagnostics.h>
#include <Security/KeychainLocation.h>
#include <Security/KeychainStore.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A keychain in the sandbox of a temporary home, with every diagnostic it reports collected.
class TemporaryKeychain {
public:
    TemporaryKeychain() : location_(platform::security::KeychainLocation::inSandbox(home_.path())) {
        platform::setDiagnosticSink([this](platform::DiagnosticLevel, std::string_view message) {
            std::lock_guard lock(mutex_);
            reports_.emplace_back(message);
        });
    }
    ~TemporaryKeychain() { platform::setDiagnosticSink({}); }

    // The sandbox root.
    const std::filesystem::path& root() const { return home_.path(); }
    const platform::security::KeychainLocation& location() const { return location_; }

    // A new store over the same files, as after a restart.
    std::shared_ptr<platform::security::KeychainStore> open() const {
        return std::make_shared<platform::security::KeychainStore>(location_);
    }
    // A store over the same items but with another key file.
    std::shared_ptr<platform::security::KeychainStore> openWithOtherKey() const {
        return std::make_shared<platform::security::KeychainStore>(
            platform::security::KeychainLocation{location_.itemsDirectory, root() / "other.key"});
    }

    std::vector<std::string> reports() const {
        std::lock_guard lock(mutex_);
        return reports_;
    }

private:
    platform::TemporaryHome home_;
    platform::security::KeychainLocation location_;
    mutable std::mutex mutex_;
    std::vector<std::string> reports_;
};
