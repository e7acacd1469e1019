#include <MirevanUIKit/Shapes.h>

#include <UI/GeometryReader.h>
#include <UI/Stacks.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
using ui::AnyView;
using ui::Modifier;

namespace {
using ShapeFunction = std::function<gfx::Path(const gfx::Rect&)>;
}  // namespace

// ---- corners

double CustomRoundedRect::radius(UIRectCorner corner) const {
    if (auto it = rounds.find(corner); it != rounds.end()) return it->second;
    for (const auto& [corners, radius] : rounds)
        if (corners.contains(corner)) return radius;
    return 0;
}

gfx::Path CustomRoundedRect::bezierPath(const gfx::Rect& r) const {
    double tl = radius(UIRectCorner::topLeft()), tr = radius(UIRectCorner::topRight());
    double bl = radius(UIRectCorner::bottomLeft()), br = radius(UIRectCorner::bottomRight());
    gfx::Path p;
    p.moveTo({r.minX() + tl, r.minY()});
    p.lineTo({r.maxX() - tr, r.minY()});
    p.addArc({r.maxX() - tr, r.minY() + tr}, tr, 3 * std::numbers::pi / 2, 0, true);
    p.lineTo({r.maxX(), r.maxY() - br});
    p.addArc({r.maxX() - br, r.maxY() - br}, br, 0, std::numbers::pi / 2, true);
    p.lineTo({r.minX() + bl, r.maxY()});
    p.addArc({r.minX() + bl, r.maxY() - bl}, bl, std::numbers::pi / 2, std::numbers::pi, true);
    p.lineTo({r.minX(), r.minY() + tl});
    p.addArc({r.minX() + tl, r.minY() + tl}, tl, std::numbers::pi, 3 * std::numbers::pi / 2, true);
    p.close();
    return p;
}

Modifier cornerRadius(double radius, UIRectCorner corners) {
    return cornerRadii({{corners, radius}});
}

Modifier cornerRadii(std::map<UIRectCorner, double> rounds) {
    CustomRoundedRect shape(std::move(rounds));
    return ui::clipShape([shape](const gfx::Rect& r) { return shape.bezierPath(r); });
}

// ---- faded edge

namespace {
using Stop = FadedEdgeMask::OpacityGradientStop;
std::vector<Stop> defaultGradient() {
    return {{1.0, Stop::Relative{0}}, {0.0, Stop::Relative{1}}};
}
}  // namespace

FadedEdgeMask::Configuration::Configuration(double id, std::function<double(const Geometry&)> length,
                                            std::function<double(const Geometry&)> offset)
    : Configuration(id, defaultGradient(), std::move(length), std::move(offset)) {}

FadedEdgeMask::Configuration::Configuration(double id, std::vector<OpacityGradientStop> gradient,
                                            std::function<double(const Geometry&)> length,
                                            std::function<double(const Geometry&)> offset)
    : id(id), gradient(std::move(gradient)), length(std::move(length)), offset(std::move(offset)) {}

FadedEdgeMask::Configuration FadedEdgeMask::Configuration::gradual(double length) {
    return Configuration(
        length,
        {{1.0, Stop::Relative{0}},
         {0.3, Stop::Absolute{length, true}},
         {0.05, Stop::Absolute{length + 30, true}},
         {0.0, Stop::Relative{1}}},
        [length](const Geometry& g) { return length + g.safeAreaInset; },
        [](const Geometry&) { return 0.0; });
}

std::vector<gfx::GradientStop> FadedEdgeMask::gradientStops(const Configuration& configuration,
                                                            double length) {
    std::vector<gfx::GradientStop> stops;
    for (const auto& stop : configuration.gradient) {
        double location = 0;
        if (const auto* relative = std::get_if<Stop::Relative>(&stop.location)) {
            location = relative->fraction;
        } else if (length > 0) {
            const auto& absolute = std::get<Stop::Absolute>(stop.location);
            location = absolute.fromStart ? absolute.distance / length : 1 - absolute.distance / length;
        }
        // Where the strip is opaque it cuts the content away, so its alpha is the content's hiding.
        stops.push_back({gfx::Color::black().opacity(1 - stop.opacity), std::clamp(location, 0.0, 1.0)});
    }
    return stops;
}

namespace {
// The faded edge's alignment, and the strip's direction from its inner side to the edge.
ui::Alignment alignment(ui::Edge edge) {
    switch (edge) {
        case ui::Edge::top:
            return ui::Alignment::top();
        case ui::Edge::leading:
            return ui::Alignment::leading();
        case ui::Edge::bottom:
            return ui::Alignment::bottom();
        case ui::Edge::trailing:
            break;
    }
    return ui::Alignment::trailing();
}

std::pair<gfx::Point, gfx::Point> direction(ui::Edge edge) {
    switch (edge) {
        case ui::Edge::top:
            return {{0.5, 1}, {0.5, 0}};
        case ui::Edge::leading:
            return {{1, 0.5}, {0, 0.5}};
        case ui::Edge::bottom:
            return {{0.5, 0}, {0.5, 1}};
        case ui::Edge::trailing:
            break;
    }
    return {{0, 0.5}, {1, 0.5}};
}

bool isVertical(ui::Edge edge) {
    return edge == ui::Edge::top || edge == ui::Edge::bottom;
}
}  // namespace

AnyView FadedEdgeMask::body() const {
    return ui::GeometryReader([edge = edge, configuration = configuration](const ui::GeometryProxy& proxy) {
        const auto& insets = proxy.safeAreaInsets;
        Geometry geometry{isVertical(edge) ? proxy.size.height : proxy.size.width, 0};
        switch (edge) {
            case ui::Edge::top:
                geometry.safeAreaInset = insets.top;
                break;
            case ui::Edge::leading:
                geometry.safeAreaInset = insets.leading;
                break;
            case ui::Edge::bottom:
                geometry.safeAreaInset = insets.bottom;
                break;
            case ui::Edge::trailing:
                geometry.safeAreaInset = insets.trailing;
                break;
        }
        // The base is opaque far beyond every edge but the faded one.
        ui::EdgeSet others = ui::EdgeSet(std::uint8_t(ui::EdgeSet::all().bits & ~ui::EdgeSet(edge).bits));
        AnyView base = ui::Color::black() | ui::padding(others, -10000);
        AnyView layers = base;
        double offset = 0;
        if (configuration) {
            double length = configuration->length(geometry);
            offset = configuration->offset(geometry);
            auto [start, end] = direction(edge);
            AnyView strip =
                ui::LinearGradientView(
                    gfx::LinearGradient{gfx::Gradient(gradientStops(*configuration, length)), start, end}) |
                (isVertical(edge) ? ui::frame(ui::FlexibleFrame{.maxHeight = std::max(0.0, length)})
                                  : ui::frame(ui::FlexibleFrame{.maxWidth = std::max(0.0, length)})) |
                ui::frame(ui::FlexibleFrame{.maxWidth = std::numeric_limits<double>::infinity(),
                                            .maxHeight = std::numeric_limits<double>::infinity(),
                                            .alignment = alignment(edge)}) |
                ui::blendMode(gfx::BlendMode::destinationOut);
            layers = ui::ZStack(ui::Alignment::center(), {base, strip});
        }
        return layers | ui::padding(ui::EdgeSet(edge), offset) | ui::ignoresSafeArea();
    });
    // The reader itself keeps the safe area, so it reads the insets of the frame it masks.
}

Modifier fadedEdgeMask(ui::Edge edge, std::optional<FadedEdgeMask::Configuration> configuration) {
    return ui::mask(FadedEdgeMask{edge, std::move(configuration)});
}

Modifier fadedEdge(ui::Edge edge, double length) {
    return fadedEdgeMask(edge, FadedEdgeMask::Configuration(
                                   length, [length](const FadedEdgeMask::Geometry&) { return length; },
                                   [](const FadedEdgeMask::Geometry& g) { return g.safeAreaInset; }));
}

// ---- glow and inner shadow

Modifier glowBorder(ShapeFunction shape, bool isVisible, gfx::Color color, ui::Transition transition) {
    AnyView glow;
    if (isVisible) {
        glow =
            ui::ZStack(ui::Alignment::center(), {ui::CustomShape(shape).stroke(color, 1.0),
                                                 ui::CustomShape(shape).stroke(color, 2.0) | ui::blur(1.2)}) |
            ui::transition(std::move(transition));
    }
    return ui::overlay(glow);
}

AnyView InnerShadow::body() const {
    return ui::CustomShape(shape).stroke(color, radius) | ui::blur(radius) |
           ui::offset(offset.width, offset.height) |
           ui::mask(ui::CustomShape(shape).fill(gfx::Color::black()));
}

Modifier innerShadow(ShapeFunction shape, gfx::Color color, double radius, gfx::Size offset) {
    return ui::overlay(InnerShadow{std::move(shape), color, radius, offset});
}

AnyView glassFill(ShapeFunction shape, gfx::Color color) {
    return ui::CustomShape(shape).fill(color.opacity(0.25)) | innerShadow(shape, color, 3) |
           ui::shadow(gfx::Shadow{color.opacity(0.2), 5, 0, 0});
}

}  // namespace mirevan
