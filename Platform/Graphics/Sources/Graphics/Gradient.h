#pragma once

#include <Graphics/Color.h>
#include <Graphics/Point.h>

#include <variant>
#include <vector>

namespace platform::gfx {

struct GradientStop {
    Color color;
    double location = 0;  // 0…1 along the gradient
    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

// Ordered colour stops. Colours given without locations are spread evenly.
struct Gradient {
    std::vector<GradientStop> stops;

    Gradient() = default;
    explicit Gradient(std::vector<GradientStop> s) : stops(std::move(s)) {}
    static Gradient evenly(const std::vector<Color>& colors);

    // The colour at `t` (0…1), interpolated between the neighbouring stops.
    Color colorAt(double t) const;
    friend bool operator==(const Gradient&, const Gradient&) = default;
};

// Start and end points are unit points of the filled rectangle: (0, 0) top-leading, (1, 1) bottom-trailing.
struct LinearGradient {
    Gradient gradient;
    Point startPoint{0.5, 0};
    Point endPoint{0.5, 1};
    friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

// Radii in points; the centre is a unit point of the filled rectangle.
struct RadialGradient {
    Gradient gradient;
    Point center{0.5, 0.5};
    double startRadius = 0;
    double endRadius = 0;
    friend bool operator==(const RadialGradient&, const RadialGradient&) = default;
};

// Colours around a centre (a unit point of the filled rectangle): the gradient runs from `startAngle`
// to `endAngle` (radians, 0 at three o'clock, growing clockwise on screen). Outside that sweep each
// side keeps the colour of its nearer end.
struct AngularGradient {
    Gradient gradient;
    Point center{0.5, 0.5};
    double startAngle = 0;
    double endAngle = 6.283185307179586;
    friend bool operator==(const AngularGradient&, const AngularGradient&) = default;
};

// What a shape or a background is filled with.
using Paint = std::variant<Color, LinearGradient, RadialGradient, AngularGradient>;

// The paint `fraction` of the way from `from` to `to`: colours mix component by component, gradients
// stop by stop (on the stops of both) with their geometry, and a colour meets a gradient as that
// gradient in the one colour. Linear and radial gradients do not mix: the result is `to`.
Paint interpolate(const Paint& from, const Paint& to, double fraction);
Color interpolate(const Color& from, const Color& to, double fraction);

}  // namespace platform::gfx
