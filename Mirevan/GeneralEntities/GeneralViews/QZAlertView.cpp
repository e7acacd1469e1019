#include <Mirevan/GeneralEntities/GeneralViews/QZAlertView.h>

#include <Mirevan/GeneralEntities/Routing/ApplicationRouter.h>
#include <Mirevan/Utilities/Categories/AttributedTextExtras.h>
#include <Mirevan/Utilities/DesignSystem/QZFont.h>
#include <Mirevan/Utilities/DesignSystem/UnderlineButton.h>

#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/Layout/ViewLayout.h>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

constexpr double kAlertCardWidth = 280;
constexpr double kAlertSideInset = 36;

gfx::Font alertFont(int type, double size) {
    return QZFont::fontWithType(type, size).value_or(gfx::Font::system(size));
}

std::shared_ptr<ui::UILabel> alertLabel(const std::string& text, gfx::Font font, double spacing) {
    auto label = std::make_shared<ui::UILabel>();
    label->setText(text);
    label->setNumberOfLines(0);
    label->setTextColor(gfx::Color::black());
    label->setFont(std::move(font));
    label->setTextAlignment(ui::NSTextAlignment::center);
    qz_setSpacing(*label, spacing);
    label->translatesAutoresizingMaskIntoConstraints = false;
    return label;
}

}  // namespace

QZAlertView::QZAlertView(std::optional<std::string> title, std::optional<std::string> descriptionText,
                         std::vector<std::string> buttonTitles, std::optional<platform::URL> readMoreURL,
                         OnClick onClick, bool plainLastButton)
    : UIView(gfx::Rect{}), onClickBlock(std::move(onClick)), buttonTitles_(std::move(buttonTitles)) {
    buildLayout(title, descriptionText, readMoreURL, plainLastButton);
}

void QZAlertView::buildLayout(const std::optional<std::string>& title,
                              const std::optional<std::string>& descriptionText,
                              const std::optional<platform::URL>& readMoreURL, bool plainLastButton) {
    setBackgroundColor(gfx::Color::white());
    layer().setCornerRadius(10);
    const auto card = ui::anchors(*this);
    std::vector<ui::LayoutConstraintPtr> constraints{card.width.equalToConstant(kAlertCardWidth)};
    ui::LayoutAnchor anchor = card.top;
    double gap = 36;

    const auto placeText = [&](const std::shared_ptr<ui::UILabel>& label) {
        addSubview(label);
        const auto l = ui::anchors(*label);
        constraints.push_back(l.top.equalTo(anchor, gap));
        constraints.push_back(l.left.equalTo(card.left, kAlertSideInset));
        constraints.push_back(l.right.equalTo(card.right, -kAlertSideInset));
        anchor = l.bottom;
        gap = 16;
    };
    if (title) placeText(alertLabel(*title, alertFont(6, 20), 4));
    if (descriptionText) placeText(alertLabel(*descriptionText, alertFont(4, 16), 5));

    if (readMoreURL) {
        auto link = std::make_shared<UnderlineButton>();
        link->setTintColor(gfx::Color::black());
        link->setAlwaysUnderlined(true);
        link->setLineWidth(1);
        const ui::NSAttributedString readMore("Read more",
                                              {{ui::NSAttributedStringKey::font, alertFont(4, 14)}});
        link->setAttributedTitle(readMore, ui::UIControlState::normal);
        link->setAttributedTitle(readMore, ui::UIControlState::highlighted);
        link->translatesAutoresizingMaskIntoConstraints = false;
        addSubview(link);
        const auto l = ui::anchors(*link);
        constraints.push_back(l.top.equalTo(anchor, 12));
        constraints.push_back(l.centerX.equalTo(card.centerX));
        constraints.push_back(l.height.equalToConstant(20));
        anchor = l.bottom;
        link->addTarget(ui::UIControlEvents::touchUpInside, [url = *readMoreURL](ui::UIControl& sender) {
            auto* card = dynamic_cast<QZAlertView*>(sender.superview());
            if (!card) return;
            ApplicationRouter::shared()->presentWebVCFor(url);
            if (auto holder = card->closeDelegate.lock()) holder->close();
        });
        readMore_ = std::move(link);
    }
    gap = 30;  // before the first button, whatever precedes it

    for (std::size_t i = 0; i < buttonTitles_.size(); ++i) {
        const bool last = i + 1 == buttonTitles_.size();
        const bool plain = last && plainLastButton;
        auto button = std::make_shared<ui::UIButton>();
        button->contentEdgeInsets = {0, 32, 0, 32};
        button->setTitle(buttonTitles_[i], ui::UIControlState::normal);
        button->titleLabel()->setFont(alertFont(6, 15));
        if (plain) {
            button->setTitleColor(gfx::Color::black(), ui::UIControlState::normal);
        } else {
            button->setTitleColor(gfx::Color::white(), ui::UIControlState::normal);
            button->setBackgroundColor(gfx::Color::black());
            button->layer().setCornerRadius(24);
        }
        button->translatesAutoresizingMaskIntoConstraints = false;
        addSubview(button);
        const auto b = ui::anchors(*button);
        const double buttonGap = plain ? 6 : i == 0 ? gap : 20;
        constraints.push_back(b.height.equalToConstant(48));
        constraints.push_back(b.centerX.equalTo(card.centerX));
        constraints.push_back(b.top.equalTo(anchor, buttonGap));
        if (last) constraints.push_back(b.bottom.equalTo(card.bottom, -20));
        anchor = b.bottom;
        // The card owns its buttons, so a button's superview is the card for as long as it can be tapped.
        button->addTarget(ui::UIControlEvents::touchUpInside, [i](ui::UIControl& sender) {
            if (auto* card = dynamic_cast<QZAlertView*>(sender.superview())) card->buttonTapped(i);
        });
        buttons_.push_back(std::move(button));
    }
    ui::LayoutConstraint::activate(constraints);
}

void QZAlertView::buttonTapped(std::size_t index) {
    if (onClickBlock) onClickBlock(int(index));
    if (auto holder = closeDelegate.lock()) holder->close();
}

}  // namespace mirevan
