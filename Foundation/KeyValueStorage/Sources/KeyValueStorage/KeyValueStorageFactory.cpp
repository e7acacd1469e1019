#include "KeyValueStorage/KeyValueStorageFactory.h"

#include "KeyValueStorage/DefaultsStorage.h"
#include "KeyValueStorage/KeychaingStorage.h"

namespace mirevan {

namespace {

std::string join(std::string_view prefix, std::string_view userId) {
    return std::string(prefix) + std::string(userId);
}

}  // namespace

std::shared_ptr<KeyValueStoring> KeyValueStorageFactory::makeAppDefaultsStorage() const {
    return std::make_shared<KeyValueStorage::DefaultsStorage>(std::string(Namespaces::appDefaults));
}

std::shared_ptr<KeyValueStoring> KeyValueStorageFactory::makeDevSettingsStorage() const {
    return std::make_shared<KeyValueStorage::DefaultsStorage>(std::string(Namespaces::devSettings));
}

std::shared_ptr<KeyValueStoring> KeyValueStorageFactory::makeAppSecureStorage() const {
    return std::make_shared<KeychaingStorage>(std::string(Namespaces::appSecure));
}

std::shared_ptr<KeyValueStoring> KeyValueStorageFactory::makePersonalDefaultsStorage(
    std::string_view userId) const {
    return std::make_shared<KeyValueStorage::DefaultsStorage>(
        join(Namespaces::personalDefaultsPrefix, userId));
}

std::shared_ptr<KeyValueStoring> KeyValueStorageFactory::makePersonalSecureStorage(
    std::string_view userId) const {
    return std::make_shared<KeychaingStorage>(join(Namespaces::personalSecurePrefix, userId));
}

}  // namespace mirevan
