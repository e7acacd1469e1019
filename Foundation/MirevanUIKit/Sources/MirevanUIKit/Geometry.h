#pragma once

#include <Graphics/Color.h>
#include <Graphics/EdgeInsets.h>
#include <Graphics/Point.h>
#include <Graphics/Rect.h>
#include <Graphics/Size.h>
#include <UI/Animation.h>
#include <UI/Layout.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace mirevan {

// The house timing curves: cubic Béziers of the given duration.
platform::ui::Animation snappyEaseOut(double duration);       // (0.3, 0.9) (0.5, 1): fast start, soft landing
platform::ui::Animation smoothEaseInOut(double duration);     // (0.7, 0) (0.5, 1): slow start, soft landing
platform::ui::Animation acceleratingEaseIn(double duration);  // (0.5, 0) (0.7, 0): speeds up to the end
platform::ui::Animation lateEaseInOut(double duration);       // (0.9, 0) (0.6, 1): long hold, quick move

// Points, sizes and unit points share their arithmetic through their two components.
template <class V>
struct Vector2Traits;
template <>
struct Vector2Traits<platform::gfx::Point> {
    static double x(const platform::gfx::Point& p) { return p.x; }
    static double y(const platform::gfx::Point& p) { return p.y; }
    static platform::gfx::Point make(double x, double y) { return {x, y}; }
};
template <>
struct Vector2Traits<platform::gfx::Size> {
    static double x(const platform::gfx::Size& s) { return s.width; }
    static double y(const platform::gfx::Size& s) { return s.height; }
    static platform::gfx::Size make(double x, double y) { return {x, y}; }
};
template <class V>
concept Vector2 = requires(const V& v) {
    { Vector2Traits<V>::x(v) } -> std::convertible_to<double>;
    { Vector2Traits<V>::make(0.0, 0.0) } -> std::same_as<V>;
};
template <Vector2 V>
V plus(const V& a, const V& b) {
    using T = Vector2Traits<V>;
    return T::make(T::x(a) + T::x(b), T::y(a) + T::y(b));
}
template <Vector2 V>
V minus(const V& a, const V& b) {
    using T = Vector2Traits<V>;
    return T::make(T::x(a) - T::x(b), T::y(a) - T::y(b));
}
template <Vector2 V>
V scaled(const V& v, double k) {
    using T = Vector2Traits<V>;
    return T::make(T::x(v) * k, T::y(v) * k);
}
template <Vector2 V>
double dot(const V& a, const V& b) {
    using T = Vector2Traits<V>;
    return T::x(a) * T::x(b) + T::y(a) * T::y(b);
}
template <Vector2 V>
double lengthSquared(const V& v) {
    return dot(v, v);
}

// Geometry.
inline platform::gfx::Point divided(platform::gfx::Point p, double k) {
    return {p.x / k, p.y / k};
}
// Each component to the nearest whole value, halves away from zero.
platform::gfx::Point rounded(platform::gfx::Point p);
// The point's place in `rect` as fractions of its size.
platform::gfx::Point unitPosition(platform::gfx::Point p, const platform::gfx::Rect& rect);
inline platform::gfx::Point center(const platform::gfx::Rect& r) {
    return {r.midX(), r.midY()};
}
// The point at fractions (u, v) of `rect`, from its stored origin.
platform::gfx::Point pointAt(const platform::gfx::Rect& rect, platform::gfx::Point unit);
inline double aspectRatio(platform::gfx::Size s) {
    return s.width / s.height;
}
enum class AspectContentMode { fit, fill };
// The size with `content`'s ratio that fits inside (or covers) `bounds`.
platform::gfx::Size aspectSize(platform::gfx::Size content, AspectContentMode mode,
                               platform::gfx::Size bounds);

// Edges and insets.
enum class VerticalEdge { top, bottom };
enum class HorizontalEdge { leading, trailing };
using EdgeType = std::variant<VerticalEdge, HorizontalEdge>;
EdgeType edgeType(platform::ui::Edge edge);
platform::ui::Edge edge(VerticalEdge e);
platform::ui::Edge edge(HorizontalEdge e);
// `length` on every edge of `edges`, 0 on the others.
platform::gfx::EdgeInsets edgeInsets(platform::ui::EdgeSet edges, double length);
// A copy with every edge of `edges` holding `length`.
platform::gfx::EdgeInsets replacing(platform::gfx::EdgeInsets insets, platform::ui::EdgeSet edges,
                                    double length);
double inset(const platform::gfx::EdgeInsets& insets, platform::ui::Edge edge);

// Ranges.
template <class T>
T clamped(const T& value, const T& lower, const T& upper) {
    return std::min(std::max(value, lower), upper);
}
// `index` limited to lower…upper − 1; none for an empty range.
std::optional<long> clampedIndex(long lower, long upperExclusive, long index);
// `count` elements made by `builder(i)` for i = 0…count − 1, in order.
template <class F>
auto makeArray(std::size_t count, F builder) {
    std::vector<decltype(builder(std::size_t{}))> result;
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i) result.push_back(builder(i));
    return result;
}

// A value kept in a closed range on every write; the initial value is kept as given.
template <class T>
class Clamped {
public:
    Clamped(std::optional<T> initial, T lower, T upper)
        : value_(initial.value_or(lower)), lower_(lower), upper_(upper) {}
    const T& get() const { return value_; }
    Clamped& operator=(const T& value) {
        value_ = clamped(value, lower_, upper_);
        return *this;
    }
    operator const T&() const { return value_; }  // NOLINT: reads as the value
    // Changes the value in place, clamping once when the change is done.
    template <class F>
    void modify(F change) {
        T copy = value_;
        change(copy);
        *this = copy;
    }

private:
    T value_;
    T lower_;
    T upper_;
};

// Colours.
inline platform::gfx::Color colorHex(std::uint32_t rrggbb, double opacity = 1) {
    return platform::gfx::Color::hex(rrggbb & 0xFFFFFF, opacity);
}
// 0xRRGGBB of the colour, each component truncated after scaling to 0…255 (limited to that range).
std::uint32_t hexValue(const platform::gfx::Color& color);
// An opaque colour from "#RRGGBB", "0xRRGGBB" or "RRGGBB"; none for empty or non-hexadecimal text.
std::optional<platform::gfx::Color> colorHexString(std::string_view text);
inline platform::gfx::Color placeholderColor() {
    return {0.7, 0.7, 0.7, 1};
}

}  // namespace mirevan
