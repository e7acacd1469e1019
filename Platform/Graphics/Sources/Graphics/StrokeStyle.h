#pragma once

#include <vector>

namespace platform::gfx {

// How an outline is stroked: the band's width, the shape of its open ends and of its corners.
struct StrokeStyle {
    double lineWidth = 1;
    enum class Cap { butt, round, square } cap = Cap::butt;
    enum class Join { miter, round, bevel } join = Join::miter;
    std::vector<double> dash;
    // A miter join longer than this many half line widths (1 / sin of half the angle) is bevelled.
    double miterLimit = 10;
};

}  // namespace platform::gfx
