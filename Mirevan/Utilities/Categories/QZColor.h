#pragma once

#include <Graphics/Color.h>

#include <cstdint>

namespace mirevan {

using platform::gfx::Color;

// An opaque colour from 0xRRGGBB; bits above the lowest 24 are ignored.
Color colorWithRGBHexValue(std::uint64_t value);
// first × (1 − ratio) + second × ratio per component, alpha included; ratio clamped to [0, 1].
Color colorForFade(const Color& first, const Color& second, double ratio);
// The same blend read as self and other; amount clamped to [0, 1].
Color blendColor(const Color& self, const Color& other, double amount);
// Near-white colours (red + green + blue above 2.49) darkened by lowering their brightness by 0.3.
Color tunedColor(const Color& color);

// Fixed colours and schemes of the passcode lock and profile screens.
struct QZTheme {
    enum Scheme { light = 0, dark = 1 };
    static Scheme scheme() { return light; }
    static Color colorOnWhite() { return Color::rgb(0.686, 0.322, 0.871); }
    static Color loginNavigationItemsTintColor() { return Color::black(); }
    static int lockPreferredStatusBarStyle() { return 1; }
    static Color lockBackgroundColor() { return Color::black(); }
    static Scheme lockScheme() { return dark; }
    static Color lockControlsOnColored() { return Color::white(); }
    static Color profileBackgroundColor() { return colorWithRGBHexValue(0xF8F8F8); }
};

}  // namespace mirevan
