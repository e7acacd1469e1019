#pragma once

#include <UI/Kit/UIRectCorner.h>
#include <UI/Modifiers.h>
#include <UI/Shapes.h>
#include <UI/Transition.h>

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace mirevan {

using platform::ui::UIRectCorner;

// A rectangle whose corners take radii of their own. A corner takes the radius stored for exactly
// that corner, else the first entry (in key order) whose set holds it, else 0. Radii are not limited
// to half a side. A change of radii is drawn at once, never animated.
struct CustomRoundedRect final : platform::ui::ShapeBase<CustomRoundedRect> {
    std::map<UIRectCorner, double> rounds;

    explicit CustomRoundedRect(std::map<UIRectCorner, double> rounds) : rounds(std::move(rounds)) {}
    CustomRoundedRect(double radius, UIRectCorner corners) : rounds{{corners, radius}} {}

    double radius(UIRectCorner corner) const;
    // The outline, clockwise from the top edge, one arc per corner.
    platform::gfx::Path bezierPath(const platform::gfx::Rect& rect) const;
    platform::gfx::Path path(const platform::gfx::Rect& rect) const override { return bezierPath(rect); }
};

// Clips the view to a CustomRoundedRect of `radius` on `corners`.
platform::ui::Modifier cornerRadius(double radius, UIRectCorner corners);
platform::ui::Modifier cornerRadii(std::map<UIRectCorner, double> rounds);

// A mask that fades one edge of a view and hides the band of `offset` points at that edge.
struct FadedEdgeMask {
    struct Geometry {
        double contentLength = 0;  // the masked frame's size across the edge
        double safeAreaInset = 0;  // its safe-area inset at that edge
        friend bool operator==(const Geometry&, const Geometry&) = default;
    };
    struct OpacityGradientStop {
        struct Absolute {
            double distance = 0;
            bool fromStart = true;  // measured from the strip's inner side, else from the edge
            friend bool operator==(const Absolute&, const Absolute&) = default;
        };
        struct Relative {
            double fraction = 0;  // 0 the strip's inner side, 1 the edge
            friend bool operator==(const Relative&, const Relative&) = default;
        };
        using Location = std::variant<Absolute, Relative>;
        double opacity = 1;
        Location location;
        friend bool operator==(const OpacityGradientStop&, const OpacityGradientStop&) = default;
    };
    // Equal when the ids and stops are: a configuration whose functions change must change its id.
    struct Configuration {
        double id = 0;
        std::vector<OpacityGradientStop> gradient;
        std::function<double(const Geometry&)> length;
        std::function<double(const Geometry&)> offset;

        // The default gradient: fully visible at the inner side, hidden at the edge.
        Configuration(double id, std::function<double(const Geometry&)> length,
                      std::function<double(const Geometry&)> offset);
        Configuration(double id, std::vector<OpacityGradientStop> gradient,
                      std::function<double(const Geometry&)> length,
                      std::function<double(const Geometry&)> offset);
        // A stepped fade of `length` points up to the safe area, then to 0.05 over 30 points more,
        // then to 0 at the edge.
        static Configuration gradual(double length);

        friend bool operator==(const Configuration& a, const Configuration& b) {
            return a.id == b.id && a.gradient == b.gradient;
        }
    };

    platform::ui::Edge edge = platform::ui::Edge::top;
    std::optional<Configuration> configuration;

    platform::ui::AnyView body() const;
    // The stops of the strip for a length L, each placed in 0…1 from the inner side to the edge.
    static std::vector<platform::gfx::GradientStop> gradientStops(const Configuration& configuration,
                                                                  double length);
};

platform::ui::Modifier fadedEdgeMask(platform::ui::Edge edge,
                                     std::optional<FadedEdgeMask::Configuration> configuration);
// Fades `length` points at `edge`, starting at the safe-area boundary; what lies in the safe area
// at that edge is hidden.
platform::ui::Modifier fadedEdge(platform::ui::Edge edge, double length);

// While `isVisible`, a thin stroke of `shape` with a soft glow, entering and leaving with `transition`.
platform::ui::Modifier glowBorder(std::function<platform::gfx::Path(const platform::gfx::Rect&)> shape,
                                  bool isVisible, platform::gfx::Color color,
                                  platform::ui::Transition transition);

// A shadow inside a shape's outline: a blurred stroke of the shape, moved by `offset` and masked
// by the shape.
struct InnerShadow {
    std::function<platform::gfx::Path(const platform::gfx::Rect&)> shape;
    platform::gfx::Color color;
    double radius = 0;
    platform::gfx::Size offset;
    platform::ui::AnyView body() const;
};
platform::ui::Modifier innerShadow(std::function<platform::gfx::Path(const platform::gfx::Rect&)> shape,
                                   platform::gfx::Color color, double radius,
                                   platform::gfx::Size offset = {});

// A glassy fill of a shape in one colour: the colour at 25 % inside, an inner shadow of the colour
// (radius 3) along the outline, and an outer glow of the colour at 20 % (radius 5).
platform::ui::AnyView glassFill(std::function<platform::gfx::Path(const platform::gfx::Rect&)> shape,
                                platform::gfx::Color color);

}  // namespace mirevan
