#pragma once

#include <cstdint>
#include <initializer_list>

namespace mirevan {

// A set of enumeration cases stored as a 64-bit mask: the bit of a case is 1 shifted left by its
// raw value. `Self` is the concrete set type, so the set operations return it.
template <class Self, class Flag>
class FlagSet {
public:
    using RawValue = std::int64_t;

    constexpr FlagSet() = default;
    constexpr explicit FlagSet(RawValue raw) : rawValue_(raw) {}
    constexpr FlagSet(std::initializer_list<Flag> flags) {
        for (auto flag : flags) rawValue_ |= bit(flag);
    }

    static constexpr RawValue bit(Flag flag) {
        const auto shift = static_cast<long long>(flag);
        return shift >= 0 && shift < 64 ? static_cast<RawValue>(std::uint64_t{1} << shift) : 0;
    }

    constexpr RawValue rawValue() const { return rawValue_; }
    constexpr bool isEmpty() const { return rawValue_ == 0; }
    constexpr bool contains(Flag flag) const {
        const auto b = bit(flag);
        return b != 0 && (rawValue_ & b) == b;
    }
    constexpr bool contains(Self other) const { return (rawValue_ & other.rawValue_) == other.rawValue_; }

    constexpr Self unionWith(Self other) const { return Self(rawValue_ | other.rawValue_); }
    constexpr Self intersection(Self other) const { return Self(rawValue_ & other.rawValue_); }
    constexpr Self symmetricDifference(Self other) const { return Self(rawValue_ ^ other.rawValue_); }
    constexpr Self subtracting(Self other) const { return Self(rawValue_ & ~other.rawValue_); }

    constexpr void insert(Flag flag) { rawValue_ |= bit(flag); }
    constexpr void remove(Flag flag) { rawValue_ &= ~bit(flag); }

    constexpr bool isSubset(Self other) const { return other.contains(self()); }
    constexpr bool isSuperset(Self other) const { return contains(other); }
    constexpr bool isDisjoint(Self other) const { return (rawValue_ & other.rawValue_) == 0; }

    friend constexpr Self operator|(Self a, Self b) { return a.unionWith(b); }
    friend constexpr Self operator&(Self a, Self b) { return a.intersection(b); }
    friend constexpr Self operator^(Self a, Self b) { return a.symmetricDifference(b); }
    friend constexpr Self operator-(Self a, Self b) { return a.subtracting(b); }
    friend constexpr bool operator==(FlagSet a, FlagSet b) { return a.rawValue_ == b.rawValue_; }

private:
    constexpr Self self() const { return Self(rawValue_); }

    RawValue rawValue_ = 0;
};

}  // namespace mirevan
