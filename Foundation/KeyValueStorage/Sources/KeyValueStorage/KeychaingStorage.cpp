#include "KeyValueStorage/KeychaingStorage.h"

#include <Logger/Logger.h>
#include <Security/KeychainError.h>

namespace mirevan {

KeychaingStorage::KeychaingStorage(std::string service)
    : KeychaingStorage(service, StorageChangesObserver::shared(observerNamespace(service))) {}

KeychaingStorage::KeychaingStorage(std::string service, std::shared_ptr<StorageChangesObserver> observer)
    : KeychaingStorage(std::move(service), std::move(observer), platform::security::KeychainStore::shared()) {
}

KeychaingStorage::KeychaingStorage(std::string service, std::shared_ptr<StorageChangesObserver> observer,
                                   std::shared_ptr<platform::security::KeychainStore> store)
    : keychain_(std::move(service), std::move(store)), observer_(std::move(observer)) {}

void KeychaingStorage::removeAll() {
    try {
        keychain_.removeAll();
    } catch (const platform::security::KeychainError& error) {
        LogError([&] { return std::string("Failed to remove all with error: ") + error.what(); });
        return;
    }
    observer_->didRemoveAll();
}

std::optional<platform::Data> KeychaingStorage::data(const std::string& key) const {
    return keychain_.data(key);
}

void KeychaingStorage::setData(std::optional<platform::Data> data, const std::string& key) {
    try {
        if (data) {
            keychain_.set(*data, key);
        } else {
            keychain_.remove(key);
        }
    } catch (const platform::security::KeychainError& error) {
        LogError(
            [&] { return "Failed to store keychain value for key " + key + " with error: " + error.what(); });
        return;
    }
    observer_->didChange(key, data);
}

platform::AnyPublisher<std::optional<platform::Data>> KeychaingStorage::dataChanges(const std::string& key) {
    return observer_->changes(key);
}

}  // namespace mirevan
