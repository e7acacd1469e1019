#pragma once

#include <string>
#include <string_view>

namespace mirevan {

// Service keys the build supplies through the main bundle's information dictionary: values shared
// with the server, without which it refuses the app's requests or its analytics go nowhere.
struct QZKeys {
    static constexpr std::string_view analyticsTokenInfoKey = "MirevanAnalyticsToken";

    // The analytics service's token (32 lower-case hexadecimal digits); empty when not configured.
    static std::string analyticsToken();

    // Throws platform::Error naming every service key (the request-hash prefix, the security-token
    // prefix, the analytics token) the main bundle has no value for. The program
    // calls it first, so a build without them stops with that message instead of talking to the
    // server with empty secrets.
    static void requireServiceKeys();
};

}  // namespace mirevan
