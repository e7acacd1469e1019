#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevan {

// What every sign-in and sign-up body tells about this installation.
struct AuthClientFacts {
    // The capabilities the session announces; none when there are none.
    std::optional<std::vector<std::string>> capabilities;
    // The scene content version as a number; none when it is not a whole number.
    std::optional<std::int64_t> unityBundleVersion;

    static AuthClientFacts current();
};

// A content version read as a base-10 integer with an optional sign; none when empty, not such a
// number or beyond 64 bits ("7" → 7; "1.2", "12a", "" → none).
std::optional<std::int64_t> unityBundleVersionNumber(std::string_view contentVersion);

}  // namespace mirevan
