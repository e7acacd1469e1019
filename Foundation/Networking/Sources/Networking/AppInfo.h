#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirevan {

// Facts from the main bundle's information dictionary, read anew on every use.
struct AppInfo {
    static std::string version();
    static std::string build();
    // The executable name, else the bundle identifier, else empty.
    static std::string name();
    static std::optional<std::string> infoValue(std::string_view key);
};

}  // namespace mirevan
