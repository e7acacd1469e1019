#pragma once

#include <UI/Primitive.h>

#include <Graphics/Gradient.h>
#include <Graphics/Painter.h>
#include <Graphics/Path.h>

namespace platform::ui {

// A shape takes the whole space offered (10 points for an unspecified dimension) and fills it with
// the environment's foreground style unless it is given a fill or a stroke.
class Shape : public Primitive {
public:
    virtual gfx::Path path(const Rect& rect) const = 0;

    Size sizeThatFits(ProposedSize proposal, Element& element) const override;
    void place(const Rect&, ProposedSize, Element&) const override {}
    bool makesNode() const override { return true; }
    void configureNode(Node& node, Element& element) const override;

    std::optional<gfx::Paint> fillPaint;
    std::optional<gfx::Paint> strokePaint;
    gfx::StrokeStyle strokeStyle;
};

// Chainable fill and stroke: `Circle() | fill(Color::red())` is written `Circle().fill(red)`.
template <class S>
class ShapeBase : public Shape {
public:
    S fill(gfx::Paint paint) const {
        S copy = static_cast<const S&>(*this);
        copy.fillPaint = std::move(paint);
        return copy;
    }
    S stroke(gfx::Paint paint, double lineWidth = 1) const {
        S copy = static_cast<const S&>(*this);
        copy.strokePaint = std::move(paint);
        copy.strokeStyle.lineWidth = lineWidth;
        return copy;
    }
    S stroke(gfx::Paint paint, gfx::StrokeStyle style) const {
        S copy = static_cast<const S&>(*this);
        copy.strokePaint = std::move(paint);
        copy.strokeStyle = std::move(style);
        return copy;
    }
};

struct Rectangle final : ShapeBase<Rectangle> {
    gfx::Path path(const Rect& r) const override { return gfx::Path::rect(r); }
};

struct RoundedRectangle final : ShapeBase<RoundedRectangle> {
    explicit RoundedRectangle(double radius,
                              gfx::RoundedCornerStyle style = gfx::RoundedCornerStyle::circular)
        : radius(radius), style(style) {}
    double radius;
    gfx::RoundedCornerStyle style;
    gfx::Path path(const Rect& r) const override { return gfx::Path::roundedRect(r, radius, style); }
};

struct UnevenRoundedRectangle final : ShapeBase<UnevenRoundedRectangle> {
    explicit UnevenRoundedRectangle(gfx::RectangleCornerRadii radii,
                                    gfx::RoundedCornerStyle style = gfx::RoundedCornerStyle::circular)
        : radii(radii), style(style) {}
    gfx::RectangleCornerRadii radii;
    gfx::RoundedCornerStyle style;
    gfx::Path path(const Rect& r) const override { return gfx::Path::roundedRect(r, radii, style); }
};

struct Capsule final : ShapeBase<Capsule> {
    gfx::Path path(const Rect& r) const override { return gfx::Path::capsule(r); }
};

struct Circle final : ShapeBase<Circle> {
    gfx::Path path(const Rect& r) const override { return gfx::Path::circle(r); }
};

struct Ellipse final : ShapeBase<Ellipse> {
    gfx::Path path(const Rect& r) const override { return gfx::Path::ellipse(r); }
};

// A shape drawn by a function of the rectangle it is given.
struct CustomShape final : ShapeBase<CustomShape> {
    explicit CustomShape(std::function<gfx::Path(const Rect&)> make) : make(std::move(make)) {}
    std::function<gfx::Path(const Rect&)> make;
    gfx::Path path(const Rect& r) const override { return make(r); }
};

// A colour as a view: fills the space offered.
class Color final : public Primitive {
public:
    Color(gfx::Color color) : color_(color) {}  // NOLINT: a colour is a view
    static Color clear() { return gfx::Color::clear(); }
    static Color black() { return gfx::Color::black(); }
    static Color white() { return gfx::Color::white(); }
    static Color gray() { return gfx::Color::gray(); }
    static Color red() { return gfx::Color::red(); }
    static Color green() { return gfx::Color::green(); }
    static Color blue() { return gfx::Color::blue(); }
    static Color hex(std::uint32_t rrggbb, double opacity = 1) { return gfx::Color::hex(rrggbb, opacity); }

    operator gfx::Color() const { return color_; }  // NOLINT
    const gfx::Color& value() const { return color_; }
    Color opacity(double k) const { return color_.opacity(k); }

    Size sizeThatFits(ProposedSize proposal, Element& element) const override;
    void place(const Rect&, ProposedSize, Element&) const override {}
    bool makesNode() const override { return true; }
    void configureNode(Node& node, Element& element) const override;

private:
    gfx::Color color_;
};

// A linear gradient as a view.
class LinearGradientView final : public Primitive {
public:
    explicit LinearGradientView(gfx::LinearGradient gradient) : gradient_(std::move(gradient)) {}
    Size sizeThatFits(ProposedSize proposal, Element& element) const override;
    void place(const Rect&, ProposedSize, Element&) const override {}
    bool makesNode() const override { return true; }
    void configureNode(Node& node, Element& element) const override;

private:
    gfx::LinearGradient gradient_;
};

}  // namespace platform::ui
