#include "StorageTestEnvironment.h"

#include <Core/FileManager.h>
#include <Core/UserDefaults.h>

using namespace platform::security;

class StorageTestEnvironment::Capture : public mirevan::LogHandler {
public:
    void log(const mirevan::LogMessage& message, mirevan::LogLevelFlag level,
             std::optional<mirevan::LogCategoryFlag>, std::string_view, std::string_view,
             std::uint32_t) override {
        if (level != mirevan::LogLevelFlag::error)
            return;
        std::lock_guard lock(mutex);
        errors.push_back(message());
    }

    mutable std::mutex mutex;
    std::vector<std::string> errors;
};

StorageTestEnvironment::StorageTestEnvironment() : capture_(std::make_shared<Capture>()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-test-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    if (const char* home = std::getenv("MIREVAN_HOME"))
        previousHome_ = home;
    ::setenv("MIREVAN_HOME", (root_ / "sandbox").c_str(), 1);
    platform::UserDefaults::resetRegistry();
    keychain_ = std::make_shared<KeychainStore>(KeychainLocation::inSandbox(root_ / "sandbox"));
    KeychainStore::setShared(keychain_);
    mirevan::Logger::shared().setLogHandlers({capture_});
}

StorageTestEnvironment::~StorageTestEnvironment() {
    mirevan::Logger::shared().setLogHandlers({});
    KeychainStore::setShared(nullptr);
    platform::UserDefaults::resetRegistry();
    if (previousHome_) {
        ::setenv("MIREVAN_HOME", previousHome_->c_str(), 1);
    } else {
        ::unsetenv("MIREVAN_HOME");
    }
    std::filesystem::remove_all(root_);
}

std::vector<std::string> StorageTestEnvironment::errors() const {
    std::lock_guard lock(capture_->mutex);
    return capture_->errors;
}
