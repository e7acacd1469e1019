#pragma once

#include <cstdint>
#include <initializer_list>

namespace mirevan {

// Flags of one request; the whole set takes part in choosing the URL session.
struct NetworkRequestOptions {
    std::int64_t rawValue = 0;

    constexpr NetworkRequestOptions() = default;
    constexpr explicit NetworkRequestOptions(std::int64_t raw) : rawValue(raw) {}
    constexpr NetworkRequestOptions(std::initializer_list<NetworkRequestOptions> members) {
        for (auto m : members) rawValue |= m.rawValue;
    }

    // The session waits for connectivity instead of failing at once while offline.
    static constexpr NetworkRequestOptions waitsForConnectivity() { return NetworkRequestOptions(1); }

    constexpr bool contains(NetworkRequestOptions other) const {
        return (rawValue & other.rawValue) == other.rawValue;
    }
    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr void insert(NetworkRequestOptions other) { rawValue |= other.rawValue; }
    constexpr void remove(NetworkRequestOptions other) { rawValue &= ~other.rawValue; }
    constexpr NetworkRequestOptions unionWith(NetworkRequestOptions o) const {
        return NetworkRequestOptions(rawValue | o.rawValue);
    }
    constexpr NetworkRequestOptions intersection(NetworkRequestOptions o) const {
        return NetworkRequestOptions(rawValue & o.rawValue);
    }
    constexpr NetworkRequestOptions symmetricDifference(NetworkRequestOptions o) const {
        return NetworkRequestOptions(rawValue ^ o.rawValue);
    }
    constexpr bool isDisjoint(NetworkRequestOptions o) const { return (rawValue & o.rawValue) == 0; }

    friend constexpr bool operator==(NetworkRequestOptions, NetworkRequestOptions) = default;
};

}  // namespace mirevan
