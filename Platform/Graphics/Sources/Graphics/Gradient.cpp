#include <Graphics/Gradient.h>

namespace platform::gfx {

Gradient Gradient::evenly(const std::vector<Color>& colors) {
    Gradient g;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        double location = colors.size() > 1 ? double(i) / double(colors.size() - 1) : 0;
        g.stops.push_back({colors[i], location});
    }
    return g;
}

Color Gradient::colorAt(double t) const {
    if (stops.empty()) return Color::clear();
    if (t <= stops.front().location) return stops.front().color;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const auto& a = stops[i - 1];
        const auto& b = stops[i];
        if (t <= b.location) {
            double span = b.location - a.location;
            double k = span > 0 ? (t - a.location) / span : 1;
            auto mix = [k](double x, double y) { return x + (y - x) * k; };
            return {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                    mix(a.color.a, b.color.a)};
        }
    }
    return stops.back().color;
}

}  // namespace platform::gfx
