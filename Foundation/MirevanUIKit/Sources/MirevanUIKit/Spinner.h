#pragma once

#include <UI/Shapes.h>
#include <UI/State.h>

#include <optional>

namespace mirevan {

// Part of a circle around the rectangle's centre, radius half the larger side. `clockwise` is
// counted with y upwards, as the declarative layer's arcs are: false turns clockwise on screen.
// Filled, the arc is closed by the chord between its ends.
struct Arc final : platform::ui::ShapeBase<Arc> {
    Arc(double startAngle, double endAngle, bool clockwise)
        : startAngle(startAngle), endAngle(endAngle), clockwise(clockwise) {}
    double startAngle;  // radians
    double endAngle;
    bool clockwise;
    platform::gfx::Path path(const platform::gfx::Rect& rect) const override;
};

// The kit's activity indicator: a ring fading from nearly clear to full colour with a rounded
// bright end at twelve o'clock, turning once every 1.5 s while it is shown.
struct Spinner {
    enum class Style { dark, light };
    struct Size {
        std::optional<double> value;
        static Size xSmall() { return {14}; }
        static Size small() { return {20}; }
        static Size medium() { return {24}; }
        static Size large() { return {34}; }
        static Size xLarge() { return {48}; }
        friend bool operator==(const Size&, const Size&) = default;
    };
    static constexpr double kTurnDuration = 1.5;

    explicit Spinner(Style style = Style::dark, std::optional<Size> size = std::nullopt);

    static platform::gfx::Color color(Style style);
    // The ring's thickness for the side of the square it is drawn in.
    static double lineWidth(std::optional<platform::gfx::Size> measured);

    platform::gfx::Color color_;
    std::optional<Size> size;
    platform::ui::State<double> lineWidth_{0};
    platform::ui::State<double> rotationAngle{0};

    platform::ui::AnyView body() const;
};

}  // namespace mirevan
