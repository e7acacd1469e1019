#pragma once

#include <Core/ErrorObject.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

inline constexpr std::string_view kNetworkDNSErrorDomain = "NWErrorDomainDNS";
inline constexpr std::string_view kNetworkTLSErrorDomain = "NWErrorDomainTLS";

// Whether an error comes from the network transport (POSIX, DNS or TLS domain).
bool isNetworkError(const ErrorObject& error);

struct ConnectionState {
    enum class Kind { setup, preparing, waiting, ready, failed, cancelled };

    Kind kind = Kind::setup;
    // Set for waiting and failed.
    std::optional<ErrorObject> error;

    // "setup", "preparing", "waiting(<error>)", "ready", "failed(<error>)", "cancelled"
    std::string description() const;
};

}  // namespace platform::net
