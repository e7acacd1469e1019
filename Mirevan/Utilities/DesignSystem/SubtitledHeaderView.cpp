#include <Mirevan/Utilities/DesignSystem/SubtitledHeaderView.h>

#include <Mirevan/Utilities/DesignSystem/QZFont.h>

#include <UI/Kit/Layout/ConstraintMaker.h>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

gfx::Font headerFont(int type, double size) {
    return QZFont::fontWithType(type, size).value_or(gfx::Font::system(size));
}

std::shared_ptr<ui::UIButton> headerButton(std::function<void()> SubtitledHeaderView::*block) {
    auto button = std::make_shared<ui::UIButton>(gfx::Rect{}, ui::UIButton::ButtonType::custom);
    button->titleLabel()->setFont(headerFont(7, 16));
    // The bar owns its buttons, so a button's superview is the bar while it can be tapped.
    button->addTarget(ui::UIControlEvents::touchUpInside, [block](ui::UIControl& sender) {
        auto* bar = dynamic_cast<SubtitledHeaderView*>(sender.superview());
        if (bar && bar->*block) (bar->*block)();
    });
    return button;
}

std::shared_ptr<ui::UILabel> headerLabel(gfx::Font font) {
    auto label = std::make_shared<ui::UILabel>();
    label->setFont(std::move(font));
    return label;
}

}  // namespace

SubtitledHeaderView::SubtitledHeaderView(gfx::Rect frame)
    : UIView(frame),
      leftButton_(headerButton(&SubtitledHeaderView::leftButtonBlock)),
      rightButton_(headerButton(&SubtitledHeaderView::rightButtonBlock)),
      titleLabel_(headerLabel(headerFont(7, 20))),
      subtitleLabel_(headerLabel(headerFont(4, 15))) {
    setTintColor(defaultTintColor);
    addSubview(leftButton_);
    addSubview(rightButton_);
    addSubview(titleLabel_);
    addSubview(subtitleLabel_);
    makeConstraints();
    applyTintColors();
}

void SubtitledHeaderView::applyTintColors() {
    const auto tint = tintColor();
    for (const auto& button : {leftButton_, rightButton_}) {
        button->setTintColor(tint);
        button->setTitleColor(tint, ui::UIControlState::normal);
    }
    titleLabel_->setTextColor(tint);
    subtitleLabel_->setTextColor(subtitleColor);
}

void SubtitledHeaderView::makeConstraints() {
    const double left = leftButtonOffset, right = rightButtonOffset, bottom = bottomContentOffset;
    ui::updateConstraints(*leftButton_, [&](ui::ConstraintMaker& make) {
        make.size().equalTo(gfx::Size{44, 44});
        make.left().equalToSuperview().offset(left);
        make.bottom().equalToSuperview().offset(-bottom);
    });
    const auto leftAnchors = ui::anchors(*leftButton_);
    ui::updateConstraints(*rightButton_, [&](ui::ConstraintMaker& make) {
        make.right().equalToSuperview().offset(-right);
        make.centerY().equalTo(leftAnchors.centerY);
    });
    ui::updateConstraints(*titleLabel_, [&](ui::ConstraintMaker& make) {
        make.centerX().equalToSuperview();
        make.centerY().equalTo(leftAnchors.centerY);
    });
    const auto title = ui::anchors(*titleLabel_);
    ui::updateConstraints(*subtitleLabel_, [&](ui::ConstraintMaker& make) {
        make.centerX().equalToSuperview();
        make.top().equalTo(title.bottom).offset(2);
    });
}

}  // namespace mirevan
