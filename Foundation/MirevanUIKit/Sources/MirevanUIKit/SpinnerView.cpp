#include <MirevanUIKit/SpinnerView.h>

#include <UI/Kit/CAAnimation.h>

#include <algorithm>
#include <limits>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {
constexpr double kPi = 3.14159265358979323846;
}

SpinnerView::SpinnerView(gfx::Color color, std::optional<gfx::Color> backingColor) : UIView(gfx::Rect{}) {
    backingArcLayer_->setStrokeColor(backingColor.value_or(color.opacity(0.1)));
    backingArcLayer_->setFillColor(gfx::Color::clear());
    backingArcLayer_->setStrokeEnd(1);
    spinnerArcLayer_->setStrokeColor(color);
    spinnerArcLayer_->setFillColor(gfx::Color::clear());
    spinnerArcLayer_->setStrokeEnd(0.25);
    layer().addSublayer(backingArcLayer_);
    layer().addSublayer(spinnerArcLayer_);
}

SpinnerView::SpinnerView(Spinner::Style style) : SpinnerView(Spinner::color(style)) {}

double SpinnerView::lineWidth(double side) {
    if (side <= 12) return 1.2;
    if (side <= 18) return 1.7;
    if (side <= 24) return 3;
    return 4;
}

void SpinnerView::configure(ui::CAShapeLayer& layer) const {
    auto b = bounds();
    double side = std::min(b.width(), b.height());
    double width = lineWidth(side);
    gfx::Path path;
    // Clockwise on screen from twelve o'clock round to twelve o'clock.
    path.addArc({b.width() / 2, b.height() / 2}, (side - width) / 2, -kPi / 2, 3 * kPi / 2, true);
    layer.setPath(path);
    layer.setFillColor(gfx::Color::clear());
    layer.setLineWidth(width);
}

void SpinnerView::layoutSubviews() {
    UIView::layoutSubviews();
    ui::CATransaction::begin();
    ui::CATransaction::setDisableActions(true);
    layer().setCornerRadius(bounds().width() / 2);
    // Paths are rebuilt only for a new size.
    if (spinnerArcLayer_->frame() != bounds()) {
        configure(*spinnerArcLayer_);
        configure(*backingArcLayer_);
    }
    backingArcLayer_->setFrame(bounds());
    spinnerArcLayer_->setFrame(bounds());
    ui::CATransaction::commit();
}

void SpinnerView::addRotation() {
    auto rotation = std::make_shared<ui::CABasicAnimation>("transform.rotation.z");
    rotation->fromValue = 0.0;
    rotation->toValue = 2 * kPi;
    rotation->duration = kTurnDuration;
    rotation->repeatCount = std::numeric_limits<double>::infinity();
    rotation->isAdditive = true;
    spinnerArcLayer_->addAnimation(rotation, kRotationAnimationKey);
}

void SpinnerView::startAnimating() {
    if (isCycling_) return;
    isCycling_ = true;
    addRotation();
}

void SpinnerView::stopAnimating() {
    isCycling_ = false;
    spinnerArcLayer_->removeAnimation(kRotationAnimationKey);
}

void SpinnerView::didMoveToWindow() {
    UIView::didMoveToWindow();
    if (window() && isCycling_) {
        spinnerArcLayer_->removeAnimation(kRotationAnimationKey);
        addRotation();
    }
}

}  // namespace mirevan
