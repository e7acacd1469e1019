#pragma once

#include <Core/UserDefaults.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirevan {

// The object layer's settings: values of the standard user defaults, read through a process-wide
// cache. A value cleared here reads as nothing; a write the defaults refuse is logged and leaves
// the cache as it was. Safe from any thread.
struct QZSettingsStorageService {
    static std::optional<platform::UserDefaults::Value> valueForKey(std::string_view key);
    // Nothing removes the key.
    static void setValue(std::optional<platform::UserDefaults::Value> value, std::string_view key);
    // The value as a flag or a whole number: false and 0 when absent or of another kind.
    static bool boolForKey(std::string_view key);
    static std::int64_t integerForKey(std::string_view key);
    // Forgets the cache (a new sandbox).
    static void resetCache();
};

}  // namespace mirevan
