#pragma once

#include <compare>
#include <cstdint>

namespace platform::ui {

// A set of rectangle corners as bit flags (top-left 1, top-right 2, bottom-left 4, bottom-right 8).
struct UIRectCorner {
    std::uint8_t rawValue = 0;
    static constexpr std::uint8_t kTopLeft = 1, kTopRight = 2, kBottomLeft = 4, kBottomRight = 8;
    static constexpr UIRectCorner topLeft() { return {kTopLeft}; }
    static constexpr UIRectCorner topRight() { return {kTopRight}; }
    static constexpr UIRectCorner bottomLeft() { return {kBottomLeft}; }
    static constexpr UIRectCorner bottomRight() { return {kBottomRight}; }
    static constexpr UIRectCorner top() { return {kTopLeft | kTopRight}; }
    static constexpr UIRectCorner bottom() { return {kBottomLeft | kBottomRight}; }
    static constexpr UIRectCorner left() { return {kTopLeft | kBottomLeft}; }
    static constexpr UIRectCorner right() { return {kTopRight | kBottomRight}; }
    static constexpr UIRectCorner allCorners() { return {15}; }
    constexpr bool contains(UIRectCorner other) const {
        return (rawValue & other.rawValue) == other.rawValue;
    }
    friend constexpr UIRectCorner operator|(UIRectCorner a, UIRectCorner b) {
        return {std::uint8_t(a.rawValue | b.rawValue)};
    }
    friend constexpr auto operator<=>(const UIRectCorner&, const UIRectCorner&) = default;
};

}  // namespace platform::ui
