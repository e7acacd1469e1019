#include <Mirevan/GeneralEntities/GeneralViews/InfoPopupVC.h>

#include <Mirevan/Utilities/ActionKit/ClosureStorage.h>
#include <Mirevan/Utilities/DesignSystem/DesignSystem.h>

#include <CommonAssets/FontFactory.h>
#include <Runtime/Guard.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/Layout/ViewLayout.h>
#include <UI/Kit/UIGestureRecognizer.h>
#include <UI/Kit/UIViewPropertyAnimator.h>

namespace mirevan::DesignSystem::Components {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

std::shared_ptr<StyledUILabel> makePopupLabel(FontFactory::FontType type, double size) {
    auto label = std::make_shared<StyledUILabel>();
    label->setTextStyle(Typography::TextStyle{FontFactory::font(type, size), gfx::Color::white(),
                                              ui::NSTextAlignment::center, 1});
    return label;
}

}  // namespace

InfoPopupVC::InfoPopupVC() {
    modalPresentationStyle = ui::UIModalPresentationStyle::overFullScreen;
}

const std::shared_ptr<ui::UIView>& InfoPopupVC::contentView() {
    if (!contentView_) contentView_ = std::make_shared<ui::UIView>();
    return contentView_;
}

void InfoPopupVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setupContentView();
}

void InfoPopupVC::setupContentView() {
    auto& root = *view();
    auto card = contentView();
    card->layer().setMasksToBounds(true);
    root.addSubview(card);
    const auto safeArea = ui::anchors(ui::safeAreaLayoutGuide(root));
    ui::makeConstraints(*card, [&](ui::ConstraintMaker& make) {
        make.left().right().equalToSuperview().inset(15);
        make.centerY().equalToSuperview();
        make.top().greaterThanOrEqualTo(safeArea.top);
        make.bottom().lessThanOrEqualTo(safeArea.bottom);
        make.height().equalTo(616).priority(250);
    });
    // Taps on the card are its own: they never count as outside.
    ActionKit::addGestureClosure(card, std::make_shared<ui::UITapGestureRecognizer>(),
                                 [](ui::UIGestureRecognizer&) {});
    ActionKit::addGestureClosure(
        view(), std::make_shared<ui::UITapGestureRecognizer>(),
        platform::guard(weak_from_this(), [](ui::UIViewController& self, ui::UIGestureRecognizer&) {
            auto& popup = static_cast<InfoPopupVC&>(self);
            if (popup.onTapOutside) popup.onTapOutside();
        }));
}

void InfoPopupVC::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (!isFirstAppear) return;
    applyHiddenState();
    isFirstAppear = false;
    if (!animated) {
        applyShownState();
        return;
    }
    auto animator = std::make_shared<ui::UIViewPropertyAnimator>(showAnimationDuration(),
                                                                 ui::CAMediaTimingFunction{0.9, 0, 0.6, 1});
    animator->addAnimations(platform::guard(weak_from_this(), [](ui::UIViewController& self) {
        static_cast<InfoPopupVC&>(self).applyShownState();
    }));
    animator->startAnimation();
}

void InfoPopupVC::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    contentView()->layer().setCornerRadius(DesignSystem::cornerRadius(contentView()->bounds().height()));
}

void InfoPopupVC::applyHiddenState() {
    contentView()->setTransform(gfx::AffineTransform::translation(0, 35));
    view()->setBackgroundColor(gfx::Color::clear());
}

void InfoPopupVC::applyShownState() {
    contentView()->setTransform(gfx::AffineTransform::identity());
    if (presentingViewController())
        view()->setBackgroundColor(isBackgroundDimmed ? gfx::Color::black().opacity(0.6)
                                                      : gfx::Color::clear());
}

std::shared_ptr<StyledUILabel> InfoPopupVC::makeTitleLabel() {
    return makePopupLabel(FontFactory::FontType::panagram, 20);
}

std::shared_ptr<StyledUILabel> InfoPopupVC::makeSubtitleLabel() {
    return makePopupLabel(FontFactory::FontType::moderat, 16);
}

}  // namespace mirevan::DesignSystem::Components
