#include <Mirevan/GeneralEntities/GeneralViews/TopNavigationBar.h>

#include <Mirevan/Utilities/ActionKit/ClosureStorage.h>
#include <Mirevan/Utilities/DesignSystem/ControlHaptics.h>
#include <Mirevan/Utilities/DesignSystem/DesignSystem.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <CommonAssets/FontFactory.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/Layout/ViewLayout.h>

namespace mirevan::DesignSystem::Components {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

NavigationButton::NavigationButton() : BlurredButton(BlurStyle::defaultStyle(), gfx::Rect{}) {
    hitTestInsets = gfx::EdgeInsets::all(-5);
    layer().setMasksToBounds(true);
    loadImage();
}

void NavigationButton::setStyle(Style style) {
    if (style == style_) return;
    style_ = style;
    loadImage();
}

void NavigationButton::loadImage() {
    setImage(ui::UIImage::named(style_ == Style::closeBack ? "nav_bar_back_arrow" : "nav_bar_cross",
                                commonAssets()));
}

void NavigationButton::layoutSubviews() {
    BlurredButton::layoutSubviews();
    layer().setCornerRadius(DesignSystem::cornerRadius(bounds().height()));
}

gfx::Size NavigationButton::intrinsicContentSize() const {
    const auto shown = image(ui::UIControlState::normal);
    const gfx::Size size = shown ? shown->size() : gfx::Size{};
    if (size.height > 34 || size.width > 34) return size;
    return {34, 34};
}

TopNavigationBar::TopNavigationBar(double topInset)
    : UIView(gfx::Rect{}),
      titleLabel_(std::make_shared<StyledUILabel>()),
      leftButton_(std::make_shared<NavigationButton>()),
      rightButton_(std::make_shared<NavigationButton>()) {
    setupViews(topInset);
}

void TopNavigationBar::setupViews(double topInset) {
    addSubview(leftButton_);
    const auto safeArea = ui::anchors(ui::safeAreaLayoutGuide(*this));
    ui::makeConstraints(*leftButton_, [&](ui::ConstraintMaker& make) {
        make.top().equalTo(safeArea.top).offset(topInset);
        make.bottom().equalToSuperview().offset(-5);
        make.left().equalToSuperview().offset(15);
    });
    const auto left = ui::anchors(*leftButton_);
    addSubview(rightButton_);
    ui::makeConstraints(*rightButton_, [&](ui::ConstraintMaker& make) {
        make.right().equalToSuperview().offset(-15);
        make.bottom().equalTo(left.bottom);
    });
    const auto right = ui::anchors(*rightButton_);

    addSubview(titleLabel_);
    titleLabel_->setTextStyle(Typography::TextStyle{FontFactory::font(FontFactory::FontType::panagram, 16),
                                                    gfx::Color::white(), ui::NSTextAlignment::left, 1});
    titleLabel_->setNumberOfLines(1);
    ui::makeConstraints(*titleLabel_, [&](ui::ConstraintMaker& make) {
        make.centerX().equalToSuperview();
        make.centerY().equalTo(left.centerY);
        make.leading().greaterThanOrEqualTo(left.leading).offset(5);
        make.trailing().lessThanOrEqualTo(right.trailing).offset(-5);
    });
    // One haptic per button for good: our haptic registration is a target of the control, which
    // clearing the closure actions leaves in place, so adding one per item would stack them up.
    addHaptic(*leftButton_, HapticEvent::button());
    addHaptic(*rightButton_, HapticEvent::button());
    configureButton(leftButton_, leftButtonItem_);
    configureButton(rightButton_, rightButtonItem_);
}

void TopNavigationBar::setLeftButtonItem(std::optional<ButtonItem> item) {
    leftButtonItem_ = std::move(item);
    configureButton(leftButton_, leftButtonItem_);
}

void TopNavigationBar::setRightButtonItem(std::optional<ButtonItem> item) {
    rightButtonItem_ = std::move(item);
    configureButton(rightButton_, rightButtonItem_);
}

void TopNavigationBar::configureButton(const std::shared_ptr<NavigationButton>& button,
                                       const std::optional<ButtonItem>& item) {
    if (!item) {
        button->setHidden(true);
        return;
    }
    button->setStyle(item->style);
    // Exactly one tap action: an earlier item's never stays.
    ActionKit::clearActionKit(*button);
    ActionKit::addTapHandler(button, [action = item->action] {
        if (action) action();
    });
    button->setHidden(false);
}

}  // namespace mirevan::DesignSystem::Components
