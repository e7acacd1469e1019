#pragma once

#include <cstddef>
#include <limits>
#include <optional>

namespace platform {

// How many more values a subscriber is ready to receive: a count or unlimited. Adding saturates at
// unlimited; unlimited minus anything stays unlimited.
class Demand {
public:
    static constexpr Demand unlimited() { return Demand(kUnlimited); }
    static constexpr Demand none() { return Demand(0); }
    static constexpr Demand max(std::size_t count) {
        return Demand(count < kUnlimited ? count : kUnlimited - 1);
    }

    constexpr bool isUnlimited() const { return count_ == kUnlimited; }
    constexpr bool isNone() const { return count_ == 0; }
    // The count, or nothing when unlimited.
    constexpr std::optional<std::size_t> max() const {
        return isUnlimited() ? std::nullopt : std::optional<std::size_t>(count_);
    }

    constexpr Demand& operator+=(Demand other) {
        if (isUnlimited() || other.isUnlimited() || count_ + other.count_ >= kUnlimited) {
            count_ = kUnlimited;
        } else {
            count_ += other.count_;
        }
        return *this;
    }
    constexpr Demand operator+(Demand other) const { return Demand(*this) += other; }
    // Takes `count` off a limited demand, never below zero.
    constexpr Demand& operator-=(std::size_t count) {
        if (!isUnlimited()) count_ = count_ > count ? count_ - count : 0;
        return *this;
    }
    constexpr bool operator==(const Demand&) const = default;

private:
    static constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();
    constexpr explicit Demand(std::size_t count) : count_(count) {}
    std::size_t count_;
};

}  // namespace platform
