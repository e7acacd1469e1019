#include "KeyValueStorage/KeychainStorage.h"

#include "KeyValueStorage/KeyValueStorageFactory.h"
#include "KeyValueStorage/QZSettingsStorageService.h"

#include <Core/JSONCoding.h>

namespace mirevan {

std::string_view KeychainStorage::name(Key key) {
    switch (key) {
        case Key::userAuthentication:
            return "userAuthentication";
        case Key::isUserAuthenticationMigrated:
            return "isUserAuthenticationMigrated";
        case Key::deviceId:
            return "deviceId";
    }
    return {};
}

KeychainStorage& KeychainStorage::shared() {
    static KeychainStorage storage(KeyValueStorageFactory().makeAppSecureStorage());
    return storage;
}

KeychainStorage::KeychainStorage(std::shared_ptr<KeyValueStoring> storage)
    : userAuthentication(storage, std::string(name(Key::userAuthentication)), std::nullopt),
      isUserAuthenticationMigrated(storage, std::string(name(Key::isUserAuthenticationMigrated)), false),
      deviceId(storage, std::string(name(Key::deviceId)), std::nullopt),
      passcode(storage, std::string(passcodeKey), std::nullopt),
      storage_(std::move(storage)) {}

std::optional<std::string> KeychainStorage::userID() const {
    auto stored = userAuthentication.value();
    return stored ? std::optional(stored->userID.rawValue) : std::nullopt;
}

std::optional<std::string> KeychainStorage::accessToken() const {
    auto stored = userAuthentication.value();
    return stored ? std::optional(stored->accessToken) : std::nullopt;
}

void KeychainStorage::migrateUserAuthenticationIfNeeded() {
    if (isUserAuthenticationMigrated.value() || storage_->data(userAuthentication.key())) return;
    const auto text = [](std::string_view key) -> std::optional<std::string> {
        const auto value = QZSettingsStorageService::valueForKey(key);
        const auto* string = value ? std::get_if<std::string>(&*value) : nullptr;
        return string ? std::optional(*string) : std::nullopt;
    };
    const auto userId = text(legacyUserIdKey);
    const auto authToken = text(legacyAuthTokenKey);
    if (!userId || !authToken) return;
    const UserAuthenticationData migrated{Identifier<User>(*userId), UserAuthenticationData::Basic{},
                                          *authToken};
    userAuthentication.set(migrated);
    // A keychain that refused the write (logged) keeps the old values for the next launch.
    if (userAuthentication.value() != migrated) return;
    QZSettingsStorageService::setValue(std::nullopt, legacyUserIdKey);
    QZSettingsStorageService::setValue(std::nullopt, legacyAuthTokenKey);
    isUserAuthenticationMigrated.set(true);
}

}  // namespace mirevan
