#pragma once

#include <Graphics/Color.h>

namespace platform::gfx {

// A drop shadow: the shape's silhouette in `color`, blurred by `radius` points and moved by (x, y).
struct Shadow {
    Color color = Color::black().opacity(0.33);
    double radius = 0;
    double x = 0;
    double y = 0;
    friend bool operator==(const Shadow&, const Shadow&) = default;
};

}  // namespace platform::gfx
