#pragma once

#include <string>
#include <string_view>

namespace mirevan {

// Service keys the build supplies through the main bundle's information dictionary.
struct QZKeys {
    static constexpr std::string_view analyticsTokenInfoKey = "MirevanAnalyticsToken";

    // The analytics service's token (32 lower-case hexadecimal digits); empty when not configured.
    static std::string analyticsToken();
};

}  // namespace mirevan
