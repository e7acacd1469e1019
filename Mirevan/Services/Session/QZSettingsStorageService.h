#pragma once

#include <Core/UserDefaults.h>

#include <optional>
#include <string_view>

namespace mirevan {

// The object layer's small settings in the standard user defaults.
struct QZSettingsStorageService {
    static std::optional<platform::UserDefaults::Value> valueForKey(std::string_view key);
    // Nothing removes the key.
    static void setValue(std::optional<platform::UserDefaults::Value> value, std::string_view key);

    static bool boolForKey(std::string_view key);
    static std::int64_t integerForKey(std::string_view key);
};

}  // namespace mirevan
