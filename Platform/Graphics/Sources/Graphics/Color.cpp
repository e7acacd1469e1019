#include <Graphics/Color.h>

#include <algorithm>
#include <cmath>

namespace platform::gfx {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
int channel(double v) {
    return int(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}
}  // namespace

std::optional<Color> Color::parseHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        int d = hexDigit(c);
        if (d < 0) return std::nullopt;
        value = value * 16 + std::uint32_t(d);
    }
    if (text.size() == 3) {
        auto expand = [](std::uint32_t d) { return int(d * 17); };
        return rgb255(expand(value >> 8), expand((value >> 4) & 0xf), expand(value & 0xf));
    }
    if (text.size() == 6) return hex(value);
    return hex(value >> 8, double(value & 0xff) / 255.0);
}

std::uint32_t Color::rgba8() const {
    return std::uint32_t(channel(r)) << 24 | std::uint32_t(channel(g)) << 16 |
           std::uint32_t(channel(b)) << 8 | std::uint32_t(channel(a));
}

}  // namespace platform::gfx
