#pragma once

#include <Graphics/Rect.h>

namespace platform::ui {

// A display: its bounds in points (origin at zero) and how many pixels make a point.
class UIScreen {
public:
    UIScreen(gfx::Size size, double scale) : bounds_{{0, 0}, size}, scale_(scale) {}

    gfx::Rect bounds() const { return bounds_; }
    double scale() const { return scale_; }

private:
    gfx::Rect bounds_;
    double scale_;
};

}  // namespace platform::ui
