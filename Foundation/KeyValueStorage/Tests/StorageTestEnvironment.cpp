#include "StorageTestEnvironment.h"

using namespace platform::security;

class StorageTestEnvironment::Capture : public mirevan::LogHandler {
public:
    void log(const mirevan::LogMessage& message, mirevan::LogLevelFlag level,
             std::optional<mirevan::LogCategoryFlag>, std::string_view, std::string_view,
             std::uint32_t) override {
        if (level != mirevan::LogLevelFlag::error) return;
        std::lock_guard lock(mutex);
        errors.push_back(message());
    }

    mutable std::mutex mutex;
    std::vector<std::string> errors;
};

StorageTestEnvironment::StorageTestEnvironment()
    : keychain_(std::make_shared<KeychainStore>(KeychainLocation::inSandbox(home_.path()))),
      capture_(std::make_shared<Capture>()) {
    KeychainStore::setShared(keychain_);
    mirevan::Logger::shared().setLogHandlers({capture_});
}

StorageTestEnvironment::~StorageTestEnvironment() {
    mirevan::Logger::shared().setLogHandlers({});
    KeychainStore::setShared(nullptr);
}

std::vector<std::string> StorageTestEnvironment::errors() const {
    std::lock_guard lock(capture_->mutex);
    return capture_->errors;
}
