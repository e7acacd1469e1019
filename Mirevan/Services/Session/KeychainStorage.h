#pragma once

#include <Mirevan/Services/Session/UserAuthenticationData.h>

#include <Reactive/MutableProperty.h>

#include <memory>
#include <optional>
#include <string>

namespace platform::security {
class KeychainStore;
}

namespace mirevan {

// The app's secure items: the signed-in user's credentials and the device id, in the keychain
// service "app.secure". Reading an item that is missing or unreadable gives nothing; a failed write
// is logged and leaves the observable value as it was.
class KeychainStorage {
public:
    static constexpr std::string_view service = "app.secure";
    static constexpr std::string_view userAuthenticationItem = "userAuthentication";
    static constexpr std::string_view deviceIdItem = "deviceId";
    // Where builds before the keychain kept the credentials: the standard user defaults.
    static constexpr std::string_view legacyUserAuthenticationKey = "userAuthentication";

    explicit KeychainStorage(std::shared_ptr<platform::security::KeychainStore> store = nullptr);

    static std::shared_ptr<KeychainStorage> shared();

    std::optional<UserAuthenticationData> userAuthentication() const;
    void setUserAuthentication(const std::optional<UserAuthenticationData>& value);
    // The credentials as last read or written.
    const platform::MutableProperty<std::optional<UserAuthenticationData>>& userAuthenticationProperty() const {
        return userAuthentication_;
    }

    std::optional<std::string> userID() const;
    std::optional<std::string> accessToken() const;

    std::optional<std::string> deviceId() const;
    void setDeviceId(const std::optional<std::string>& value);

    // Moves credentials left in the standard user defaults into the keychain item, once.
    void migrateUserAuthenticationIfNeeded();

private:
    std::shared_ptr<platform::security::KeychainStore> store_;
    platform::MutableProperty<std::optional<UserAuthenticationData>> userAuthentication_{std::nullopt};
};

}  // namespace mirevan
