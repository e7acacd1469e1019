#include <Mirevan/GeneralEntities/GeneralViews/BlurredButton.h>

namespace mirevan {

using platform::gfx::Color;

BlurredButton::BlurredButton(BlurStyle style, platform::gfx::Rect frame)
    : UIButton(frame), blurView_(std::make_shared<BlurView>(platform::gfx::Rect{}, style, 1)) {
    blurView_->isUserInteractionEnabled = false;
    const Color foreground =
        style.colorScheme == BlurStyle::ColorScheme::dark ? Color::white() : Color::black();
    setTitleColor(foreground, platform::ui::UIControlState::normal);
    setTintColor(foreground);
    isExclusiveTouch = true;
    addSubview(blurView_);
}

void BlurredButton::layoutSubviews() {
    UIButton::layoutSubviews();
    blurView_->setFrame(bounds());
    if (blurView_->superview() == this) sendSubviewToBack(*blurView_);
    if (roundCorners) layer().setCornerRadius(bounds().size.height / 2);
}

bool BlurredButton::pointInside(platform::gfx::Point point, const platform::ui::UIEvent*) const {
    return bounds().inset(hitTestInsets).contains(point);
}

platform::ui::UIView* BlurredButton::hitTest(platform::gfx::Point point, const platform::ui::UIEvent* event) {
    if (isHidden() || !isUserInteractionEnabled || !isEnabled() || alpha() <= 0.01) return nullptr;
    return pointInside(point, event) ? this : nullptr;
}

}  // namespace mirevan
