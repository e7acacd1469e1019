#include <Mirevan/Utilities/DesignSystem/PrimaryButton.h>

#include <Mirevan/Utilities/DesignSystem/ControlHaptics.h>
#include <Mirevan/Utilities/DesignSystem/DesignSystem.h>
#include <Mirevan/Utilities/DesignSystem/QZFont.h>
#include <MirevanUIKit/SpinnerView.h>

#include <CommonAssets/FontFactory.h>
#include <Runtime/Guard.h>
#include <UI/Kit/CAAnimation.h>
#include <UI/Kit/CAGradientLayer.h>
#include <UI/Kit/Layout/ConstraintMaker.h>

#include <algorithm>

namespace mirevan::DesignSystem::Components {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

constexpr double kLoadingSide = 54;
constexpr double kLoadingAnimation = 0.1;

Typography::TextStyle primaryTitleStyle() {
    return {QZFont::fontWithType(4, 16).value_or(gfx::Font::system(16)), gfx::Color::black(),
            ui::NSTextAlignment::left, 1};
}

}  // namespace

PrimaryButton::PrimaryButton(gfx::Rect frame)
    : UIButton(frame), titleTextStyle(primaryTitleStyle()), gradient_(ui::CAGradientLayer::layer()) {
    // The gradient lies under the title and the spinner, filling the button (layoutSubviews).
    layer().insertSublayer(gradient_, 0);
    gradient_->setMasksToBounds(true);
    contentEdgeInsets = {0, 25, 0, 25};
    adjustsImageWhenHighlighted = false;
    layer().setShadowOffset({0, 0});
    layer().setShadowRadius(7);
    titleLabel()->setFont(titleTextStyle.font);
    setTitleColor(titleTextStyle.color, ui::UIControlState::normal);
    updateGradient();
}

PrimaryButton::~PrimaryButton() = default;

std::shared_ptr<PrimaryButton> PrimaryButton::makeDefault(HapticEvent haptic) {
    auto button = std::make_shared<PrimaryButton>();
    button->titleTextStyle = {FontFactory::font(FontFactory::FontType::panagram, 16),
                              gfx::Color::hex(0x5E5E5E), ui::NSTextAlignment::left, 1};
    button->titleLabel()->setFont(button->titleTextStyle.font);
    button->setTitleColor(button->titleTextStyle.color, ui::UIControlState::normal);
    button->layer().setShadowColor(gfx::Color::white());
    button->gradientColors[ui::UIControlState::normal] = {gfx::Color::white(), gfx::Color::hex(0xD9D9D9)};
    button->gradientColors[ui::UIControlState::highlighted] = {gfx::Color::hex(0xF2F2F2),
                                                               gfx::Color::hex(0xCCCCCC)};
    button->updateGradient();
    addHaptic(*button, std::move(haptic));
    return button;
}

void PrimaryButton::setShadowVisible(bool visible) {
    isShadowVisible_ = visible;
    layer().setShadowOpacity(visible ? 1 : 0);
}

void PrimaryButton::updateGradient() {
    // A backing layer changes at once: the gradient layer stands in for one, so no implicit animation.
    ui::CATransaction::perform([&] {
        ui::CATransaction::setDisableActions(true);
        applyGradient();
    });
}

void PrimaryButton::applyGradient() {
    gradient_->setStartPoint({0, 0});
    gradient_->setEndPoint({0, 1});
    gradient_->setLocations(std::vector<double>{0, 1});
    GradientPair pair{gfx::Color::white(), gfx::Color::white()};
    if (auto it = gradientColors.find(state()); it != gradientColors.end())
        pair = it->second;
    else if (auto normal = gradientColors.find(ui::UIControlState::normal); normal != gradientColors.end())
        pair = normal->second;
    gradient_->setColors({pair.top, pair.bottom});
    gradient_->setNeedsDisplay();
}

void PrimaryButton::setHighlighted(bool highlighted) {
    UIButton::setHighlighted(highlighted);
    updateGradient();
}

void PrimaryButton::setEnabled(bool enabled) {
    UIButton::setEnabled(enabled);
    setAlpha(enabled ? 1 : 0.2);
}

void PrimaryButton::layoutSubviews() {
    UIButton::layoutSubviews();
    const auto b = bounds();
    const double radius = DesignSystem::cornerRadius(b.height());
    ui::CATransaction::perform([&] {
        ui::CATransaction::setDisableActions(true);
        gradient_->setFrame(b);
        gradient_->setCornerRadius(radius);
    });
    layer().setShadowPath(gfx::Path::roundedRect(b, radius));
    layer().setCornerRadius(radius);
}

gfx::Size PrimaryButton::intrinsicContentSize() const {
    if (loadingAnimationActive_) return {kLoadingSide, kLoadingSide};
    const auto size = UIButton::intrinsicContentSize();
    return {std::max(size.width, 90.0), std::max(size.height, 54.0)};
}

const std::shared_ptr<SpinnerView>& PrimaryButton::spinnerView() {
    if (!spinnerView_) spinnerView_ = std::make_shared<SpinnerView>(gfx::Color::hex(0x5E5E5E));
    return spinnerView_;
}

void PrimaryButton::setLoading(bool loading) {
    if (loading == loadingAnimationActive_) return;
    isUserInteractionEnabled = !loading;
    loadingAnimationActive_ = loading;
    const auto& spinner = spinnerView();
    if (loading) {
        if (!spinner->superview()) {
            spinner->isUserInteractionEnabled = false;
            addSubview(spinner);
            ui::makeConstraints(*spinner, [](ui::ConstraintMaker& make) {
                make.center().equalToSuperview();
                make.size().equalTo(gfx::Size{18, 18});
            });
        }
        spinner->startAnimating();
    } else {
        spinner->stopAnimating();
    }
    if (auto* parent = superview()) parent->layoutIfNeeded();
    invalidateIntrinsicContentSize();
    layer().setShadowOpacity(0);
    UIView::animate(kLoadingAnimation,
                    platform::guard(weak_from_this(),
                                    [loading](ui::UIView& self) {
                                        auto& button = static_cast<PrimaryButton&>(self);
                                        button.titleLabel()->setAlpha(loading ? 0 : 1);
                                        button.spinnerView()->setAlpha(loading ? 1 : 0);
                                        if (auto* parent = button.superview()) parent->layoutIfNeeded();
                                    }),
                    platform::guard(weak_from_this(), [](ui::UIView& self, bool) {
                        auto& button = static_cast<PrimaryButton&>(self);
                        button.layer().setShadowOpacity(button.isShadowVisible_ ? 1 : 0);
                    }));
}

}  // namespace mirevan::DesignSystem::Components
