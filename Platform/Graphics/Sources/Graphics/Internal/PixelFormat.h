#pragma once

#include <Graphics/Color.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::gfx::internal {

// Premultiplied 0xAARRGGBB from straight 8-bit components.
inline std::uint32_t premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto mul = [a](std::uint8_t c) { return std::uint32_t((c * a + 127) / 255); };
    return std::uint32_t(a) << 24 | mul(r) << 16 | mul(g) << 8 | mul(b);
}

struct Rgba8 {
    std::uint8_t r, g, b, a;
};

inline Rgba8 unpremultiply(std::uint32_t p) {
    std::uint8_t a = std::uint8_t(p >> 24);
    if (a == 0) return {0, 0, 0, 0};
    auto div = [a](std::uint32_t c) {
        return std::uint8_t(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
    };
    return {div((p >> 16) & 0xff), div((p >> 8) & 0xff), div(p & 0xff), a};
}

inline std::uint8_t to8(double v) {
    return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

}  // namespace platform::gfx::internal
