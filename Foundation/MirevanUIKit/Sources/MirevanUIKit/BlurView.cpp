#include <MirevanUIKit/BlurView.h>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
using ui::UIAccessibility;

// ---- partial intensity

CustomIntensityVisualEffectView::~CustomIntensityVisualEffectView() {
    if (animator_) animator_->stopAnimation(true);
}

void CustomIntensityVisualEffectView::setCustomizedEffect(std::optional<Style> effect) {
    customizedEffect_ = effect;
    reapply();
}

void CustomIntensityVisualEffectView::setIntensity(double intensity) {
    intensity_ = intensity;
    reapply();
}

void CustomIntensityVisualEffectView::setEffect(std::optional<Style> effect) {
    setCustomizedEffect(effect);
}

void CustomIntensityVisualEffectView::reapply() {
    UIVisualEffectView::setEffect(std::nullopt);
    if (animator_) {
        animator_->stopAnimation(false);
        animator_->finishAnimation(ui::UIViewPropertyAnimator::Position::current);
        animator_.reset();
    }
    if (customizedEffect_ && intensity_ < 1) {
        animator_ = std::make_shared<ui::UIViewPropertyAnimator>(1.0, ui::CAMediaTimingFunction::linear());
        std::weak_ptr<UIView> weak = weak_from_this();
        animator_->addAnimations([weak, effect = customizedEffect_] {
            if (auto view = std::static_pointer_cast<CustomIntensityVisualEffectView>(weak.lock()))
                view->UIVisualEffectView::setEffect(effect);
        });
        animator_->setFractionComplete(std::max(0.0, intensity_));
        setNeedsDisplay();
        return;
    }
    UIVisualEffectView::setEffect(customizedEffect_);
}

// ---- blur view

BlurView::BlurView(gfx::Rect frame, BlurStyle style, double intensity)
    : UIView(frame), style_(std::move(style)), intensity_(intensity) {
    addSubview(blurView());
    updateAppearance();
    // The observation ends with the view, so the block never outlives it.
    reduceTransparencyObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
        UIAccessibility::kReduceTransparencyStatusDidChangeNotification, nullptr,
        [this](const platform::Notification&) { updateAppearance(); });
}

void BlurView::setOpaqueColor(std::optional<gfx::Color> color) {
    if (color == opaqueColor_) return;
    opaqueColor_ = color;
    updateAppearance();
}

void BlurView::setStyle(BlurStyle style) {
    if (style == style_) return;
    style_ = std::move(style);
    updateAppearance();
}

const std::shared_ptr<ui::UIVisualEffectView>& BlurView::blurView() {
    if (blurView_) return blurView_;
    if (intensity_ >= 1) {
        blurView_ = std::make_shared<ui::UIVisualEffectView>(style_.blurEffect, bounds());
    } else {
        auto partial = std::make_shared<CustomIntensityVisualEffectView>();
        partial->setFrame(bounds());
        partial->setCustomizedEffect(style_.blurEffect);
        partial->setIntensity(intensity_);
        blurView_ = partial;
    }
    return blurView_;
}

const std::shared_ptr<ui::CAGradientLayer>& BlurView::gradient() {
    if (!gradient_) gradient_ = std::make_shared<ui::CAGradientLayer>();
    return gradient_;
}

void BlurView::layoutSubviews() {
    UIView::layoutSubviews();
    blurView()->setFrame(bounds());
    ui::CATransaction::begin();
    ui::CATransaction::setDisableActions(true);
    gradient()->setFrame(bounds());
    ui::CATransaction::commit();
}

void BlurView::updateAppearance() {
    auto& effectView = *blurView();
    effectView.setHidden(true);
    if (gradient_) gradient_->removeFromSuperlayer();
    setBackgroundColor(std::nullopt);

    if (opaqueColor_) {
        setBackgroundColor(*opaqueColor_);
        return;
    }
    using Reduced = BlurStyle::ReducedTransparencyStyle;
    if (UIAccessibility::isReduceTransparencyEnabled()) {
        const auto& reduced = style_.reducedTransparencyStyle.value;
        if (const auto* fill = std::get_if<Reduced::Color>(&reduced)) {
            setBackgroundColor(fill->color);
            return;
        }
        if (const auto* g = std::get_if<Reduced::Gradient>(&reduced)) {
            std::vector<gfx::Color> colors;
            std::vector<double> locations;
            for (const auto& stop : g->stops) {
                colors.push_back(stop.color);
                locations.push_back(stop.location);
            }
            auto& layer = *gradient();
            layer.setColors(std::move(colors));
            layer.setLocations(std::move(locations));
            layer.setStartPoint(g->startPoint);
            layer.setEndPoint(g->endPoint);
            this->layer().addSublayer(gradient_);
            return;
        }
        const auto& blur = std::get<Reduced::BlurDefault>(reduced);
        effectView.setHidden(false);
        effectView.setEffect(blur.style.value_or(style_.blurEffect));
        setBackgroundColor(blur.tint ? blur.tint : style_.blurTint);
        return;
    }
    effectView.setHidden(false);
    setBackgroundColor(style_.blurTint);
    effectView.setEffect(style_.blurEffect);
}

}  // namespace mirevan
