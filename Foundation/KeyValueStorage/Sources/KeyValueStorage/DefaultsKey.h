#pragma once

#include "KeyValueStorage/TypedDefaults.h"

#include <Core/Date.h>
#include <Core/UserDefaults.h>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace mirevan {

// The name of one typed value in a user-defaults suite; the type is fixed by the key, so a reader
// and a writer of the same key cannot disagree on it. Values are kept as TypedDefaults keeps them.
template <class Value>
struct DefaultsKey {
    std::string key;
};

// The value stored under the key; absent when nothing (decodable) is stored.
template <class Value>
std::optional<Value> loadValue(platform::UserDefaults& defaults, const DefaultsKey<Value>& key) {
    return TypedDefaults::load<Value>(defaults, key.key);
}

// Stores the value; an absent one removes the key. The key alone fixes the type.
template <class Value>
void saveValue(platform::UserDefaults& defaults, const std::optional<std::type_identity_t<Value>>& value,
               const DefaultsKey<Value>& key) {
    TypedDefaults::save(defaults, value, key.key);
}

// The app's typed keys.
struct DefaultsKeys {
    // The last app-data migration that ran.
    static DefaultsKey<std::int64_t> migrationVersion() { return {"migrationVersion"}; }
    // When the wheel-of-fortune popup was last opened, per user.
    static DefaultsKey<platform::Date> lastWheelOfFortunePopupOpen(const std::string& userId) {
        return {"last_wof_popup_open_" + userId};
    }
};

}  // namespace mirevan
