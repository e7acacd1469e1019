#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::gfx {

// An sRGB colour with straight (not premultiplied) alpha; every component in 0…1.
struct Color {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;

    static Color rgb(double red, double green, double blue, double alpha = 1) {
        return {red, green, blue, alpha};
    }
    // Components out of 255.
    static Color rgb255(int red, int green, int blue, double alpha = 1) {
        return {red / 255.0, green / 255.0, blue / 255.0, alpha};
    }
    // 0xRRGGBB with a separate alpha.
    static Color hex(std::uint32_t rrggbb, double alpha = 1) {
        return rgb255(int((rrggbb >> 16) & 0xff), int((rrggbb >> 8) & 0xff), int(rrggbb & 0xff), alpha);
    }
    // "#RRGGBB", "RRGGBB", "#RRGGBBAA" or "#RGB"; nothing for any other text.
    static std::optional<Color> parseHex(std::string_view text);

    static Color clear() { return {0, 0, 0, 0}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static Color red() { return {1, 0.231, 0.188, 1}; }
    static Color green() { return {0.204, 0.78, 0.349, 1}; }
    static Color blue() { return {0, 0.478, 1, 1}; }

    Color opacity(double k) const { return {r, g, b, a * k}; }
    // The colour as 0xRRGGBBAA, each component rounded to 8 bits.
    std::uint32_t rgba8() const;

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace platform::gfx
