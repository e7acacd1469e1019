#include <Mirevan/Utilities/Categories/QZColor.h>

#include <algorithm>
#include <cmath>

namespace mirevan {

namespace {

struct HSB {
    double h, s, v;
};

HSB toHSB(const Color& c) {
    const double maxC = std::max({c.r, c.g, c.b});
    const double minC = std::min({c.r, c.g, c.b});
    const double delta = maxC - minC;
    double h = 0;
    if (delta > 0) {
        if (maxC == c.r)
            h = std::fmod((c.g - c.b) / delta, 6.0);
        else if (maxC == c.g)
            h = (c.b - c.r) / delta + 2;
        else
            h = (c.r - c.g) / delta + 4;
        h /= 6;
        if (h < 0) h += 1;
    }
    return {h, maxC > 0 ? delta / maxC : 0, maxC};
}

Color fromHSB(HSB hsb, double alpha) {
    const double v = std::clamp(hsb.v, 0.0, 1.0);
    const double h6 = hsb.h * 6;
    const int sector = static_cast<int>(std::floor(h6)) % 6;
    const double f = h6 - std::floor(h6);
    const double p = v * (1 - hsb.s), q = v * (1 - hsb.s * f), t = v * (1 - hsb.s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p, alpha};
        case 1:
            return {q, v, p, alpha};
        case 2:
            return {p, v, t, alpha};
        case 3:
            return {p, q, v, alpha};
        case 4:
            return {t, p, v, alpha};
        default:
            return {v, p, q, alpha};
    }
}

Color mix(const Color& a, const Color& b, double k) {
    k = std::clamp(k, 0.0, 1.0);
    return {a.r * (1 - k) + b.r * k, a.g * (1 - k) + b.g * k, a.b * (1 - k) + b.b * k,
            a.a * (1 - k) + b.a * k};
}

}  // namespace

Color colorWithRGBHexValue(std::uint64_t value) {
    return Color::hex(static_cast<std::uint32_t>(value & 0xFFFFFF));
}

Color colorForFade(const Color& first, const Color& second, double ratio) {
    return mix(first, second, ratio);
}

Color blendColor(const Color& self, const Color& other, double amount) {
    return mix(self, other, amount);
}

Color tunedColor(const Color& color) {
    auto hsb = toHSB(color);
    // The lowering is the single-precision 0.3, as the colour space stores it.
    if (color.r + color.g + color.b > 2.49) hsb.v -= static_cast<double>(0.3f);
    return fromHSB(hsb, color.a);
}

}  // namespace mirevan
