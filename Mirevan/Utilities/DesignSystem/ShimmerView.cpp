#include <Mirevan/Utilities/DesignSystem/ShimmerView.h>

#include <UI/Kit/CAAnimation.h>
#include <UI/Kit/CAGradientLayer.h>

#include <limits>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

ShimmerView::ShimmerView(gfx::Rect frame) : UIView(frame) {
    setClipsToBounds(true);
    setBackgroundColor(mainColor);
}

ShimmerView::~ShimmerView() = default;

void ShimmerView::start() {
    if (isAnimating) return;
    isAnimating = true;
    setupGradientLayer();
    startAnimating();
}

void ShimmerView::stop() {
    if (!isAnimating) return;
    isAnimating = false;
    if (gradientLayer_) gradientLayer_->removeAnimation(kShimmerAnimationKey);
}

void ShimmerView::setupGradientLayer() {
    if (gradientLayer_) return;
    gradientLayer_ = ui::CAGradientLayer::layer();
    gradientLayer_->setFrame(bounds());
    gradientLayer_->setStartPoint({-1, 0.5});
    gradientLayer_->setEndPoint({0, 0.5});
    gradientLayer_->setLocations(std::vector<double>{0, 0.5, 1});
    layer().addSublayer(gradientLayer_);
}

void ShimmerView::startAnimating() {
    const double width = bounds().width();
    if (!gradientLayer_ || width <= 4) return;
    const double g = glintWidth / width;
    gradientLayer_->setColors({mainColor, glintColor, mainColor});
    auto start = std::make_shared<ui::CABasicAnimation>("startPoint");
    start->fromValue = gfx::Point{-g, 0.5};
    start->toValue = gfx::Point{1, 0.5};
    auto end = std::make_shared<ui::CABasicAnimation>("endPoint");
    end->fromValue = gfx::Point{0, 0.5};
    end->toValue = gfx::Point{1 + g, 0.5};
    auto slide = std::make_shared<ui::CAAnimationGroup>();
    slide->animations = {start, end};
    slide->duration = slideDuration;
    slide->timingFunction = ui::CAMediaTimingFunction::easeIn();
    slide->repeatCount = std::numeric_limits<double>::infinity();
    slide->isRemovedOnCompletion = false;
    gradientLayer_->addAnimation(slide, kShimmerAnimationKey);
}

void ShimmerView::layoutSubviews() {
    UIView::layoutSubviews();
    if (!gradientLayer_ || gradientLayer_->bounds().size == bounds().size) return;
    ui::CATransaction::perform([&] {
        ui::CATransaction::setDisableActions(true);
        gradientLayer_->setFrame(bounds());
    });
    if (!isAnimating) return;
    // The band keeps its width in points at the new size.
    gradientLayer_->removeAnimation(kShimmerAnimationKey);
    startAnimating();
}

}  // namespace mirevan
