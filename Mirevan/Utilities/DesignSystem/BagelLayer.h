#pragma once

#include <UI/Kit/CAShapeLayer.h>

#include <memory>
#include <variant>

namespace mirevan {

// A shape layer that draws only inside its own outline: the inner half of its stroke (a ring along
// the edge) and the part of its shadow that falls inside the edge (an inner shadow), over a clear
// middle. The outline is a rounded rectangle of the bounds or any path, and follows the bounds on
// every layout pass.
class BagelLayer : public platform::ui::CAShapeLayer {
public:
    struct RoundedRect {
        double cornerRadius = 0;
        friend bool operator==(const RoundedRect&, const RoundedRect&) = default;
    };
    struct Custom {
        platform::gfx::Path path;
        friend bool operator==(const Custom&, const Custom&) = default;
    };
    using Shape = std::variant<RoundedRect, Custom>;

    BagelLayer();
    // A presentation copy: the values of `other`, a rounded rectangle of radius 0 and a mask of its own.
    BagelLayer(const BagelLayer& other);

    const Shape& shape() const { return shape_; }
    // Recomputes the path only when the shape differs from the current one.
    void setShape(Shape shape);
    // Recomputes the path when the layer becomes more visible than before (the outline may have
    // been skipped while it was transparent).
    void setOpacity(double opacity) override;
    const std::shared_ptr<platform::ui::CAShapeLayer>& maskLayer() const { return maskLayer_; }

    void layoutSublayers() override;
    // Sets the path and the mask to the outline, and the shadow path to a band along the outline as
    // wide as the shadow radius; the fill is cleared.
    virtual void updatePath();

protected:
    std::shared_ptr<platform::ui::CALayer> clone() const override {
        return std::make_shared<BagelLayer>(*this);
    }

private:
    platform::gfx::Path outline() const;

    Shape shape_ = RoundedRect{0};
    std::shared_ptr<platform::ui::CAShapeLayer> maskLayer_ = platform::ui::CAShapeLayer::layer();
};

}  // namespace mirevan
