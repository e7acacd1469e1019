#pragma once

#include <vector>

namespace platform::net {

// What the device's network looks like right now.
struct NetworkPath {
    enum class Status { satisfied, unsatisfied, requiresConnection };
    enum class InterfaceType { wifi, cellular, wiredEthernet, loopback, other };

    Status status = Status::satisfied;
    std::vector<InterfaceType> availableInterfaces{InterfaceType::wiredEthernet};
    bool isExpensive = false;
    bool isConstrained = false;

    bool usesInterfaceType(InterfaceType type) const;
    // Reachable only through cellular interfaces.
    bool isCellularOnly() const;

    static NetworkPath offline() { return {Status::unsatisfied, {}, false, false}; }

    friend bool operator==(const NetworkPath&, const NetworkPath&) = default;
};

}  // namespace platform::net
