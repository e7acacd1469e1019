#include <UI/Kit/LayerValue.h>

namespace platform::ui {

namespace {

double mix(double a, double b, double t) {
    return a + (b - a) * t;
}
gfx::Point mix(gfx::Point a, gfx::Point b, double t) {
    return {mix(a.x, b.x, t), mix(a.y, b.y, t)};
}
gfx::Size mix(gfx::Size a, gfx::Size b, double t) {
    return {mix(a.width, b.width, t), mix(a.height, b.height, t)};
}
gfx::Rect mix(const gfx::Rect& a, const gfx::Rect& b, double t) {
    return {mix(a.origin, b.origin, t), mix(a.size, b.size, t)};
}
gfx::Color mix(const gfx::Color& a, const gfx::Color& b, double t) {
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}
CATransform3D mix(const CATransform3D& a, const CATransform3D& b, double t) {
    CATransform3D r;
    const double* pa = &a.m11;
    const double* pb = &b.m11;
    double* pr = &r.m11;
    for (int i = 0; i < 16; ++i) pr[i] = mix(pa[i], pb[i], t);
    return r;
}
std::optional<gfx::Path> mix(const gfx::Path& a, const gfx::Path& b, double t) {
    const auto& ea = a.elements();
    const auto& eb = b.elements();
    if (ea.size() != eb.size()) return std::nullopt;
    gfx::Path out;
    for (std::size_t i = 0; i < ea.size(); ++i) {
        if (ea[i].verb != eb[i].verb) return std::nullopt;
        const auto& x = ea[i];
        const auto& y = eb[i];
        switch (x.verb) {
            case gfx::Path::Verb::move:
                out.moveTo(mix(x.points[0], y.points[0], t));
                break;
            case gfx::Path::Verb::line:
                out.lineTo(mix(x.points[0], y.points[0], t));
                break;
            case gfx::Path::Verb::cubic:
                out.curveTo(mix(x.points[0], y.points[0], t), mix(x.points[1], y.points[1], t),
                            mix(x.points[2], y.points[2], t));
                break;
            case gfx::Path::Verb::close:
                out.close();
                break;
        }
    }
    return out;
}
template <class T>
std::optional<std::vector<T>> mix(const std::vector<T>& a, const std::vector<T>& b, double t) {
    if (a.size() != b.size()) return std::nullopt;
    std::vector<T> out(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) out[i] = mix(a[i], b[i], t);
    return out;
}

}  // namespace

LayerValue interpolate(const LayerValue& from, const LayerValue& to, double t) {
    if (from.index() != to.index()) return t < 1 ? from : to;
    return std::visit(
        [&](const auto& a) -> LayerValue {
            using T = std::decay_t<decltype(a)>;
            const T& b = std::get<T>(to);
            if constexpr (std::is_same_v<T, gfx::Path> || std::is_same_v<T, std::vector<gfx::Color>> ||
                          std::is_same_v<T, std::vector<double>>) {
                auto m = mix(a, b, t);
                if (m) return *m;
                return t < 1 ? a : b;
            } else {
                return mix(a, b, t);
            }
        },
        from);
}

LayerValue add(const LayerValue& base, const LayerValue& by) {
    if (base.index() != by.index()) return base;
    return std::visit(
        [&](const auto& a) -> LayerValue {
            using T = std::decay_t<decltype(a)>;
            const T& b = std::get<T>(by);
            if constexpr (std::is_same_v<T, double>)
                return a + b;
            else if constexpr (std::is_same_v<T, gfx::Point>)
                return a + b;
            else if constexpr (std::is_same_v<T, gfx::Size>)
                return gfx::Size{a.width + b.width, a.height + b.height};
            else if constexpr (std::is_same_v<T, gfx::Rect>)
                return gfx::Rect{a.origin + b.origin, {a.width() + b.width(), a.height() + b.height()}};
            else if constexpr (std::is_same_v<T, gfx::Color>)
                return gfx::Color{a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
            else if constexpr (std::is_same_v<T, CATransform3D>)
                return b.concatenating(a);
            else
                return a;
        },
        base);
}

}  // namespace platform::ui
