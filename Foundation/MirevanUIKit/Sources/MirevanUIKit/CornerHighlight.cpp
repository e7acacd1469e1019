#include <MirevanUIKit/CornerHighlight.h>

#include <UI/Layout.h>
#include <UI/Modifiers.h>
#include <UI/Shapes.h>

#include <cmath>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

gfx::Point RadialCornerHighlight::gradientCenter(RectCorner corner) {
    switch (corner) {
        case RectCorner::topLeading:
            return {1, 1};
        case RectCorner::topTrailing:
            return {0, 1};
        case RectCorner::bottomLeading:
            return {1, 0};
        case RectCorner::bottomTrailing:
            return {0, 0};
    }
    return {1, 1};
}

ui::AnyView RadialCornerHighlight::body() const {
    gfx::RadialGradient glint{
        gfx::Gradient({{color.opacity(0), 0.783}, {color, 0.9632}, {color.opacity(0), 1.0}}),
        gradientCenter(corner), 0, radius};
    double side = std::sqrt(radius * radius * 0.5);
    return ui::Rectangle().fill(std::move(glint)) | ui::frame(side, side);
}

ui::AnyView GradientBadge::body() const {
    return ui::Circle().fill(gfx::LinearGradient{gradient, {0.5, 0}, {0.5, 1}}) | ui::frame(10, 10) |
           ui::shadow(gfx::Shadow{shadowColor, 5, 0, 0});
}

}  // namespace mirevan
