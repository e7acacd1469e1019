#include "StorageTestEnvironment.h"

using namespace platform::security;

StorageTestEnvironment::StorageTestEnvironment()
    : keychain_(std::make_shared<KeychainStore>(KeychainLocation::inSandbox(home_.path()))) {
    KeychainStore::setShared(keychain_);
}

StorageTestEnvironment::~StorageTestEnvironment() {
    KeychainStore::setShared(nullptr);
}

std::vector<std::string> StorageTestEnvironment::errors() const {
    return log_->lines(mirevan::LogLevelFlag::error);
}
