#pragma once

#include <Graphics/Rect.h>

#include <cstdint>
#include <optional>

namespace platform::ui {

using gfx::EdgeInsets;
using gfx::Point;
using gfx::Rect;
using gfx::Size;

// A parent's offer to a child: a dimension left unspecified asks for the child's ideal size.
struct ProposedSize {
    std::optional<double> width;
    std::optional<double> height;

    static ProposedSize unspecified() { return {}; }
    static ProposedSize zero() { return {0.0, 0.0}; }
    static ProposedSize infinity();
    ProposedSize(std::optional<double> w = std::nullopt, std::optional<double> h = std::nullopt)
        : width(w), height(h) {}
    ProposedSize(Size s) : width(s.width), height(s.height) {}  // NOLINT: a size is a full proposal
    Size replacingUnspecified(Size by) const {
        return {width.value_or(by.width), height.value_or(by.height)};
    }
    friend bool operator==(const ProposedSize&, const ProposedSize&) = default;
};

enum class Axis { horizontal, vertical };

enum class Edge { top, leading, bottom, trailing };
// A set of edges as bit flags.
struct EdgeSet {
    std::uint8_t bits = 0;
    static EdgeSet all() { return {0b1111}; }
    static EdgeSet none() { return {0}; }
    static EdgeSet horizontal() { return {0b1010}; }
    static EdgeSet vertical() { return {0b0101}; }
    EdgeSet() = default;
    EdgeSet(std::uint8_t b) : bits(b) {}                   // NOLINT
    EdgeSet(Edge e) : bits(std::uint8_t(1u << int(e))) {}  // NOLINT
    bool contains(Edge e) const { return bits & (1u << int(e)); }
    friend EdgeSet operator|(EdgeSet a, EdgeSet b) { return {std::uint8_t(a.bits | b.bits)}; }
    friend bool operator==(EdgeSet, EdgeSet) = default;
};

enum class HorizontalAlignment { leading, center, trailing };
enum class VerticalAlignment { top, center, bottom };

struct Alignment {
    HorizontalAlignment horizontal = HorizontalAlignment::center;
    VerticalAlignment vertical = VerticalAlignment::center;

    static Alignment center() { return {}; }
    static Alignment top() { return {HorizontalAlignment::center, VerticalAlignment::top}; }
    static Alignment bottom() { return {HorizontalAlignment::center, VerticalAlignment::bottom}; }
    static Alignment leading() { return {HorizontalAlignment::leading, VerticalAlignment::center}; }
    static Alignment trailing() { return {HorizontalAlignment::trailing, VerticalAlignment::center}; }
    static Alignment topLeading() { return {HorizontalAlignment::leading, VerticalAlignment::top}; }
    static Alignment topTrailing() { return {HorizontalAlignment::trailing, VerticalAlignment::top}; }
    static Alignment bottomLeading() { return {HorizontalAlignment::leading, VerticalAlignment::bottom}; }
    static Alignment bottomTrailing() { return {HorizontalAlignment::trailing, VerticalAlignment::bottom}; }

    // The origin of a child of `size` aligned in `container`.
    Point place(Size size, const Rect& container) const;
    friend bool operator==(const Alignment&, const Alignment&) = default;
};

// Regions of the safe area: the device's edges (and bars installed with safeAreaInset) and the keyboard.
enum class SafeAreaRegions : std::uint8_t { container = 1, keyboard = 2, all = 3 };
inline bool contains(SafeAreaRegions set, SafeAreaRegions r) {
    return (std::uint8_t(set) & std::uint8_t(r)) != 0;
}

}  // namespace platform::ui
