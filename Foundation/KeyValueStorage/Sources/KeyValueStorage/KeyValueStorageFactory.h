#pragma once

#include "KeyValueStorage/KeyValueStoring.h"

#include <memory>
#include <string>
#include <string_view>

namespace mirevan {

// Makes the app's key-value stores, one namespace each: the app's defaults and secure items, the
// developer settings, and per user the personal defaults and secure items. A user's namespaces
// end in the user id, so two users never share a store. Stores made for the same namespace hear each
// other's changes.
class KeyValueStorageFactory {
public:
    struct Namespaces {
        static constexpr std::string_view appDefaults = "app.defaults";
        static constexpr std::string_view devSettings = "app.dev.settings";
        static constexpr std::string_view personalDefaultsPrefix = "personal.defaults.";
        static constexpr std::string_view appSecure = "app.secure";
        static constexpr std::string_view personalSecurePrefix = "personal.secure.";
    };

    std::shared_ptr<KeyValueStoring> makeAppDefaultsStorage() const;
    std::shared_ptr<KeyValueStoring> makeDevSettingsStorage() const;
    std::shared_ptr<KeyValueStoring> makeAppSecureStorage() const;
    // A DefaultsStorage over the suite "personal.defaults." + userId.
    std::shared_ptr<KeyValueStoring> makePersonalDefaultsStorage(std::string_view userId) const;
    // A KeychaingStorage over the service "personal.secure." + userId.
    std::shared_ptr<KeyValueStoring> makePersonalSecureStorage(std::string_view userId) const;
};

}  // namespace mirevan
