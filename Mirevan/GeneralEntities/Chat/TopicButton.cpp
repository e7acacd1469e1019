#include <Mirevan/GeneralEntities/Chat/TopicButton.h>

#include <CommonAssets/FontFactory.h>
#include <Mirevan/Utilities/DesignSystem/BagelLayer.h>
#include <UI/Kit/CAAnimation.h>
#include <UI/Kit/CAGradientLayer.h>

namespace mirevan::ChatSuggestion {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {
const gfx::Color kBackground = gfx::Color::hex(0xAF99FF);
const gfx::Color kGradientTop = gfx::Color::hex(0xD6A5FD);
const gfx::Color kGradientBottom = gfx::Color::hex(0x8963F5);
}  // namespace

TopicButton::TopicButton(gfx::Rect frame)
    : UIButton(frame),
      verticalGradientLayer_(ui::CAGradientLayer::layer()),
      lightInnerShadow_(std::make_shared<BagelLayer>()) {
    setup();
}

TopicButton::~TopicButton() = default;

void TopicButton::setup() {
    setTitleColor(gfx::Color::white(), ui::UIControlState::normal);
    auto& label = *titleLabel();
    label.setFont(FontFactory::font(FontFactory::FontType::panagram, 14));
    label.setNumberOfLines(2);
    label.setAdjustsFontSizeToFitWidth(true);
    label.setMinimumScaleFactor(0.5);
    label.setTextAlignment(ui::NSTextAlignment::center);

    isExclusiveTouch = true;

    layer().setCornerRadius(cornerRadius);
    setBackgroundColor(kBackground);

    auto& gradient = *verticalGradientLayer_;
    gradient.setColors({kGradientTop, kGradientBottom});
    gradient.setStartPoint({0.5, 0});
    gradient.setEndPoint({0.5, 1});
    // The bottom colour is solid over the lowest 17 %.
    gradient.setLocations(std::vector<double>{0, 0.83});
    gradient.setCornerRadius(cornerRadius);
    layer().insertSublayer(verticalGradientLayer_, 0);

    // The rim is the inward half of a white glow along the pill's edge.
    auto& rim = *lightInnerShadow_;
    layer().addSublayer(lightInnerShadow_);
    rim.setShadowColor(gfx::Color::white());
    rim.setShadowRadius(2);
    rim.setShadowOpacity(0.6);
    rim.setShadowOffset({0, 0});
    rim.setLineWidth(1);
    rim.setOpacity(0.6);
    rim.setMasksToBounds(true);
    rim.setShape(BagelLayer::RoundedRect{cornerRadius});

    contentEdgeInsets = {0, 15, 0, 15};
}

void TopicButton::layoutSubviews() {
    UIButton::layoutSubviews();
    // The layers follow the button at once instead of animating after it.
    ui::CATransaction::perform([&] {
        ui::CATransaction::setDisableActions(true);
        verticalGradientLayer_->setFrame(bounds());
        lightInnerShadow_->setFrame(bounds());
    });
}

void TopicButton::setHighlighted(bool highlighted) {
    bool changed = highlighted != isHighlighted();
    UIButton::setHighlighted(highlighted);
    // A button that has not been laid out yet has nothing to show.
    if (!changed || bounds().size == gfx::Size{}) return;
    verticalGradientLayer_->setOpacity(highlighted ? 0 : 1);
}

}  // namespace mirevan::ChatSuggestion
