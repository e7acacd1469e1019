#pragma once

namespace platform::gfx {

// Distances in from each edge of a rectangle, in points. Negative insets grow the rectangle.
struct EdgeInsets {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;

    static EdgeInsets all(double v) { return {v, v, v, v}; }
    double horizontal() const { return leading + trailing; }
    double vertical() const { return top + bottom; }

    friend EdgeInsets operator+(EdgeInsets a, EdgeInsets b) {
        return {a.top + b.top, a.leading + b.leading, a.bottom + b.bottom, a.trailing + b.trailing};
    }
    friend bool operator==(EdgeInsets, EdgeInsets) = default;
};

}  // namespace platform::gfx
