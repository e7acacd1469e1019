#include <Graphics/Gradient.h>

#include <algorithm>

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

namespace {

double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

Point mix(Point a, Point b, double t) {
    return {mix(a.x, b.x, t), mix(a.y, b.y, t)};
}

Gradient mix(const Gradient& a, const Gradient& b, double t) {
    if (a.stops.size() == b.stops.size()) {
        Gradient out = b;
        for (std::size_t i = 0; i < out.stops.size(); ++i)
            out.stops[i] = {interpolate(a.stops[i].color, b.stops[i].color, t),
                            mix(a.stops[i].location, b.stops[i].location, t)};
        return out;
    }
    // Different stops: both gradients sampled at every location either has.
    std::vector<double> locations;
    for (const auto* g : {&a, &b})
        for (const auto& s : g->stops) locations.push_back(s.location);
    std::sort(locations.begin(), locations.end());
    locations.erase(std::unique(locations.begin(), locations.end()), locations.end());
    Gradient out;
    for (double l : locations) out.stops.push_back({interpolate(a.colorAt(l), b.colorAt(l), t), l});
    return out;
}

Gradient solid(const Gradient& shape, const Color& c) {
    Gradient g = shape;
    for (auto& s : g.stops) s.color = c;
    return g;
}

// A colour as a gradient of the other's kind and geometry.
template <class G>
G asGradient(const Paint& p, const G& like) {
    if (auto* g = std::get_if<G>(&p)) return *g;
    G out = like;
    out.gradient = solid(like.gradient, std::get<Color>(p));
    return out;
}

}  // namespace

Color interpolate(const Color& a, const Color& b, double t) {
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}

Paint interpolate(const Paint& from, const Paint& to, double t) {
    if (auto* a = std::get_if<Color>(&from))
        if (auto* b = std::get_if<Color>(&to)) return interpolate(*a, *b, t);
    bool fromColor = std::holds_alternative<Color>(from), toColor = std::holds_alternative<Color>(to);
    auto mixed = [&](const auto& like) -> Paint {
        using G = std::decay_t<decltype(like)>;
        G a = asGradient(from, like), b = asGradient(to, like);
        G out = b;
        out.gradient = mix(a.gradient, b.gradient, t);
        if constexpr (std::is_same_v<G, LinearGradient>) {
            out.startPoint = mix(a.startPoint, b.startPoint, t);
            out.endPoint = mix(a.endPoint, b.endPoint, t);
        } else if constexpr (std::is_same_v<G, RadialGradient>) {
            out.center = mix(a.center, b.center, t);
            out.startRadius = mix(a.startRadius, b.startRadius, t);
            out.endRadius = mix(a.endRadius, b.endRadius, t);
        } else {
            out.center = mix(a.center, b.center, t);
            out.startAngle = mix(a.startAngle, b.startAngle, t);
            out.endAngle = mix(a.endAngle, b.endAngle, t);
        }
        return out;
    };
    const Paint& gradient = toColor ? from : to;
    if (!fromColor && !toColor && from.index() != to.index()) return to;
    if (auto* g = std::get_if<LinearGradient>(&gradient)) return mixed(*g);
    if (auto* g = std::get_if<RadialGradient>(&gradient)) return mixed(*g);
    return mixed(std::get<AngularGradient>(gradient));
}

}  // namespace platform::gfx
