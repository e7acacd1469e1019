#include <Mirevan/Utilities/DesignSystem/BagelLayer.h>

#include <UI/Kit/CAAnimation.h>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

BagelLayer::BagelLayer() {
    setMask(maskLayer_);
}

BagelLayer::BagelLayer(const BagelLayer& other) : CAShapeLayer(other) {}

void BagelLayer::setShape(Shape shape) {
    if (shape == shape_) return;
    shape_ = std::move(shape);
    updatePath();
}

void BagelLayer::setOpacity(double opacity) {
    double old = this->opacity();
    CAShapeLayer::setOpacity(opacity);
    if (opacity > 0 && opacity != old) updatePath();
}

void BagelLayer::layoutSublayers() {
    CAShapeLayer::layoutSublayers();
    updatePath();
}

gfx::Path BagelLayer::outline() const {
    if (const auto* custom = std::get_if<Custom>(&shape_)) return custom->path;
    return gfx::Path::roundedRect(bounds(), std::get<RoundedRect>(shape_).cornerRadius);
}

void BagelLayer::updatePath() {
    // The outline is derived from the bounds, which change without animation here: it follows them
    // at once rather than animating on its own.
    ui::CATransaction::perform([&] {
        ui::CATransaction::setDisableActions(true);
        setFillColor(gfx::Color::clear());
        auto path = outline();
        setPath(path);
        setShadowPath(
            path.stroked(shadowRadius(), gfx::StrokeStyle::Cap::butt, gfx::StrokeStyle::Join::round, 0));
        maskLayer_->setPath(std::move(path));
    });
}

}  // namespace mirevan
