#pragma once

#include <Graphics/Gradient.h>
#include <UI/AnyView.h>

#include <compare>
#include <cstdint>
#include <functional>

namespace mirevan {

// One corner of a rectangle (the corner set of clipping is `UIRectCorner`).
enum class RectCorner : std::uint8_t { topLeading, topTrailing, bottomLeading, bottomTrailing };

// A soft curved glint at one corner of a square of side radius / √2: a radial gradient centred on the
// opposite corner shows only a thin band near `radius`, so the band arcs around `corner`.
struct RadialCornerHighlight {
    platform::gfx::Color color;
    RectCorner corner = RectCorner::topLeading;
    double radius = 0;

    // The gradient's centre, a unit point of the square.
    static platform::gfx::Point gradientCenter(RectCorner corner);
    platform::ui::AnyView body() const;
};

// A 10 × 10 dot of `gradient` (top to bottom) with an even glow of `shadowColor` around it.
struct GradientBadge {
    platform::gfx::Gradient gradient;
    platform::gfx::Color shadowColor;

    platform::ui::AnyView body() const;
};

}  // namespace mirevan

template <>
struct std::hash<mirevan::RectCorner> {
    std::size_t operator()(mirevan::RectCorner c) const noexcept { return std::size_t(c); }
};
