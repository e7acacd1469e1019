#include <MirevanUIKit/Geometry.h>

#include <CommonTypes/HexValue.h>

#include <cmath>

namespace mirevan {

using platform::gfx::EdgeInsets;
using platform::gfx::Point;
using platform::gfx::Rect;
using platform::gfx::Size;
using platform::ui::Animation;
using platform::ui::Edge;

Animation snappyEaseOut(double duration) {
    return Animation::timingCurve(0.3, 0.9, 0.5, 1.0, duration);
}
Animation smoothEaseInOut(double duration) {
    return Animation::timingCurve(0.7, 0.0, 0.5, 1.0, duration);
}
Animation acceleratingEaseIn(double duration) {
    return Animation::timingCurve(0.5, 0.0, 0.7, 0.0, duration);
}
Animation lateEaseInOut(double duration) {
    return Animation::timingCurve(0.9, 0.0, 0.6, 1.0, duration);
}

Point rounded(Point p) {
    return {std::round(p.x), std::round(p.y)};
}

Point unitPosition(Point p, const Rect& r) {
    return {(p.x - r.minX()) / r.width(), (p.y - r.minY()) / r.height()};
}

Point pointAt(const Rect& r, Point unit) {
    return {r.origin.x + r.width() * unit.x, r.origin.y + r.height() * unit.y};
}

Size aspectSize(Size content, AspectContentMode mode, Size bounds) {
    double r = content.width / content.height;
    double R = bounds.width / bounds.height;
    bool heightLimited = mode == AspectContentMode::fit ? R > r : !(r <= R);
    if (heightLimited) return {r * bounds.height, bounds.height};
    return {bounds.width, bounds.width / r};
}

EdgeType edgeType(Edge e) {
    switch (e) {
        case Edge::top:
            return VerticalEdge::top;
        case Edge::bottom:
            return VerticalEdge::bottom;
        case Edge::leading:
            return HorizontalEdge::leading;
        case Edge::trailing:
            break;
    }
    return HorizontalEdge::trailing;
}

Edge edge(VerticalEdge e) {
    return e == VerticalEdge::top ? Edge::top : Edge::bottom;
}
Edge edge(HorizontalEdge e) {
    return e == HorizontalEdge::leading ? Edge::leading : Edge::trailing;
}

EdgeInsets edgeInsets(platform::ui::EdgeSet edges, double length) {
    return replacing({}, edges, length);
}

EdgeInsets replacing(EdgeInsets insets, platform::ui::EdgeSet edges, double length) {
    if (edges.contains(Edge::top)) insets.top = length;
    if (edges.contains(Edge::leading)) insets.leading = length;
    if (edges.contains(Edge::bottom)) insets.bottom = length;
    if (edges.contains(Edge::trailing)) insets.trailing = length;
    return insets;
}

double inset(const EdgeInsets& insets, Edge e) {
    switch (e) {
        case Edge::top:
            return insets.top;
        case Edge::leading:
            return insets.leading;
        case Edge::bottom:
            return insets.bottom;
        case Edge::trailing:
            break;
    }
    return insets.trailing;
}

std::optional<long> clampedIndex(long lower, long upperExclusive, long index) {
    if (lower == upperExclusive) return std::nullopt;
    return std::min(upperExclusive - 1, std::max(index, lower));
}

std::uint32_t hexValue(const platform::gfx::Color& color) {
    auto byte = [](double c) { return std::uint32_t(std::clamp(c * 255, 0.0, 255.0)); };
    return byte(color.r) << 16 | byte(color.g) << 8 | byte(color.b);
}

std::optional<platform::gfx::Color> colorHexString(std::string_view text) {
    auto value = HexValue::parse(text);
    if (!value) return std::nullopt;
    return colorHex(std::uint32_t(*value));
}

}  // namespace mirevan
