#pragma once

#include <Graphics/Rect.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>

// Points, sizes and rectangles as keys of hashed containers. Equal values hash alike: each component
// is hashed by its bits, negative zero as zero.
namespace platform::gfx::detail {
inline std::size_t hashComponents(std::size_t seed, double value) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value == 0 ? 0.0 : value);
    return seed ^ (std::hash<std::uint64_t>{}(bits) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}
}  // namespace platform::gfx::detail

template <>
struct std::hash<platform::gfx::Point> {
    std::size_t operator()(const platform::gfx::Point& p) const noexcept {
        using platform::gfx::detail::hashComponents;
        return hashComponents(hashComponents(0, p.x), p.y);
    }
};

template <>
struct std::hash<platform::gfx::Size> {
    std::size_t operator()(const platform::gfx::Size& s) const noexcept {
        using platform::gfx::detail::hashComponents;
        return hashComponents(hashComponents(0, s.width), s.height);
    }
};

template <>
struct std::hash<platform::gfx::Rect> {
    std::size_t operator()(const platform::gfx::Rect& r) const noexcept {
        using platform::gfx::detail::hashComponents;
        std::size_t seed = hashComponents(hashComponents(0, r.origin.x), r.origin.y);
        return hashComponents(hashComponents(seed, r.size.width), r.size.height);
    }
};
