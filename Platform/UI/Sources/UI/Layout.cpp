#include <UI/Layout.h>

#include <limits>

namespace platform::ui {

ProposedSize ProposedSize::infinity() {
    constexpr double inf = std::numeric_limits<double>::infinity();
    return {inf, inf};
}

Point Alignment::place(Size size, const Rect& c) const {
    double x = horizontal == HorizontalAlignment::leading  ? c.minX()
               : horizontal == HorizontalAlignment::center ? c.minX() + (c.width() - size.width) / 2
                                                           : c.maxX() - size.width;
    double y = vertical == VerticalAlignment::top      ? c.minY()
               : vertical == VerticalAlignment::center ? c.minY() + (c.height() - size.height) / 2
                                                       : c.maxY() - size.height;
    return {x, y};
}

}  // namespace platform::ui
