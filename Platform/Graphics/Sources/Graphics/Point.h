#pragma once

#include <cmath>

namespace platform::gfx {

// A position or a displacement in points; y grows downward.
struct Point {
    double x = 0;
    double y = 0;

    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend Point operator*(Point a, double k) { return {a.x * k, a.y * k}; }
    friend bool operator==(Point, Point) = default;

    double distance(Point other) const { return std::hypot(x - other.x, y - other.y); }
};

}  // namespace platform::gfx
