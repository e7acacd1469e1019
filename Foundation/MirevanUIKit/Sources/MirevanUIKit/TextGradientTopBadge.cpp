#include <MirevanUIKit/TextGradientTopBadge.h>

#include <MirevanUIKit/Shapes.h>
#include <MirevanUIKit/StyleModifiers.h>

#include <UI/Modifiers.h>
#include <UI/Shapes.h>
#include <UI/Text.h>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {
constexpr double kStartRadius = -10;
constexpr double kEndRadius = 90;
}  // namespace

TextGradientTopBadge::ShapeOutline TextGradientTopBadge::standardShape() {
    CustomRoundedRect shape({{UIRectCorner::top(), 4}, {UIRectCorner::bottom(), 20}});
    return [shape](const gfx::Rect& rect) { return shape.bezierPath(rect); };
}

std::vector<gfx::Color> TextGradientTopBadge::defaultColors() {
    return {gfx::Color{214 / 255.0, 165 / 255.0, 253 / 255.0, 1},
            gfx::Color{137 / 255.0, 99 / 255.0, 245 / 255.0, 1}};
}

gfx::RadialGradient TextGradientTopBadge::background(const std::vector<gfx::Color>& colors) {
    // A negative start radius only moves the stops: the colour at radius 0 is the one a tenth of the
    // way along, and each stop sits at its radius over the end radius.
    auto spread = gfx::Gradient::evenly(colors);
    auto atRadius = [](double location) {
        return (kStartRadius + location * (kEndRadius - kStartRadius)) / kEndRadius;
    };
    std::vector<gfx::GradientStop> stops;
    if (!spread.stops.empty())
        stops.push_back({spread.colorAt(-kStartRadius / (kEndRadius - kStartRadius)), 0});
    for (const auto& stop : spread.stops)
        if (atRadius(stop.location) > 0) stops.push_back({stop.color, atRadius(stop.location)});
    return gfx::RadialGradient{gfx::Gradient(std::move(stops)), {0, 0.5}, 0, kEndRadius};
}

ui::AnyView TextGradientTopBadge::body() const {
    double k = hideInnerShadows ? 0 : 1;
    auto backdrop = ui::Rectangle().fill(background(colors)) | ui::clipShape(shape);
    return ui::Text(text) | fontStyle(FontFactory::FontType::panagram, 12, 16) |
           foregroundColorStyle(gfx::Color::white()) |
           ui::padding(ui::EdgeInsets{5, horizontalContentPadding, 5, horizontalContentPadding}) |
           ui::background(std::move(backdrop), ui::Alignment::center()) |
           innerShadow(shape, gfx::Color::white().opacity(0.7), 3 * k) |
           innerShadow(shape, gfx::Color::black().opacity(0.15), 0.5 * k) |
           innerShadow(shape, gfx::Color::black().opacity(0.15), 0.25 * k) |
           ui::padding(ui::EdgeInsets{-1, 0, 0, 0});
}

}  // namespace mirevan
