#include <Mirevan/Services/Session/KeychainStorage.h>

#include <Core/JSONDecoder.h>
#include <Core/JSONEncoder.h>
#include <Core/UserDefaults.h>
#include <Logger/Logger.h>
#include <Security/Keychain.h>
#include <Security/KeychainStore.h>

namespace mirevan {

namespace {

std::optional<UserAuthenticationData> decodeCredentials(const platform::Data& data) {
    try {
        return platform::JSONDecoder().decode<UserAuthenticationData>(data);
    } catch (const std::exception& error) {
        LogError("Stored user authentication is unreadable: " + std::string(error.what()), LogCategoryFlag::authentication);
        return std::nullopt;
    }
}

}  // namespace

KeychainStorage::KeychainStorage(std::shared_ptr<platform::security::KeychainStore> store)
    : store_(store ? std::move(store) : platform::security::KeychainStore::shared()) {
    userAuthentication_.setValue(userAuthentication());
}

std::shared_ptr<KeychainStorage> KeychainStorage::shared() {
    static const auto instance = std::make_shared<KeychainStorage>();
    return instance;
}

std::optional<UserAuthenticationData> KeychainStorage::userAuthentication() const {
    auto data = platform::security::Keychain(std::string(service), store_).data(userAuthenticationItem);
    return data ? decodeCredentials(*data) : std::nullopt;
}

void KeychainStorage::setUserAuthentication(const std::optional<UserAuthenticationData>& value) {
    platform::security::Keychain keychain(std::string(service), store_);
    try {
        if (value)
            keychain.set(platform::JSONEncoder().encode(*value), userAuthenticationItem);
        else
            keychain.remove(userAuthenticationItem);
    } catch (const std::exception& error) {
        LogError("Failed to store user authentication: " + std::string(error.what()), LogCategoryFlag::authentication);
        return;
    }
    userAuthentication_.setValue(value);
}

std::optional<std::string> KeychainStorage::userID() const {
    auto stored = userAuthentication();
    return stored ? std::optional(stored->userID) : std::nullopt;
}

std::optional<std::string> KeychainStorage::accessToken() const {
    auto stored = userAuthentication();
    return stored ? std::optional(stored->accessToken) : std::nullopt;
}

std::optional<std::string> KeychainStorage::deviceId() const {
    return platform::security::Keychain(std::string(service), store_).string(deviceIdItem);
}

void KeychainStorage::setDeviceId(const std::optional<std::string>& value) {
    platform::security::Keychain keychain(std::string(service), store_);
    try {
        if (value)
            keychain.set(std::string_view(*value), deviceIdItem);
        else
            keychain.remove(deviceIdItem);
    } catch (const std::exception& error) {
        LogError("Failed to store the device id: " + std::string(error.what()), LogCategoryFlag::authentication);
    }
}

void KeychainStorage::migrateUserAuthenticationIfNeeded() {
    auto defaults = platform::UserDefaults::standard();
    auto legacy = defaults->dataForKey(legacyUserAuthenticationKey);
    if (!legacy)
        return;
    if (!userAuthentication()) {
        if (auto credentials = decodeCredentials(*legacy))
            setUserAuthentication(credentials);
    }
    defaults->removeObject(legacyUserAuthenticationKey);
}

}  // namespace mirevan
