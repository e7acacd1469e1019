#include <Mirevan/Utilities/DesignSystem/DialogButton.h>

#include <Mirevan/Utilities/DesignSystem/QZFont.h>

#include <algorithm>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

gfx::Font dialogFont(int type, double size) {
    return QZFont::fontWithType(type, size).value_or(gfx::Font::system(size));
}

gfx::Size atLeast(gfx::Size size, double width, double height) {
    return {std::max(size.width, width), std::max(size.height, height)};
}

void roundAsCapsule(DialogButton& button) {
    button.layer().setCornerRadius(button.bounds().height() * 0.5);
}

}  // namespace

class DialogButton::CancelStylist : public DialogButtonStylist {
public:
    void setup(DialogButton& button) override {
        button.setBackgroundColor(gfx::Color::clear());
        button.titleLabel()->setBackgroundColor(gfx::Color::clear());
        button.titleLabel()->setFont(dialogFont(6, 16));
        button.setTitleColor(gfx::Color::black(), ui::UIControlState::normal);
        button.setTitleColor(gfx::Color::black().opacity(0.5), ui::UIControlState::highlighted);
    }
    void updateAppearance(DialogButton&) override {}
    void layout(DialogButton&) override {}
    gfx::Size intrinsicContentSize(const DialogButton&, gfx::Size superSize) override {
        return atLeast(superSize, 100, 46);
    }
};

class DialogButton::CallToActionStylist : public DialogButtonStylist {
public:
    void setup(DialogButton& button) override {
        button.setBackgroundColor(gfx::Color::black());
        button.titleLabel()->setBackgroundColor(gfx::Color::clear());
        button.titleLabel()->setFont(dialogFont(6, 16));
        button.setTitleColor(gfx::Color::white(), ui::UIControlState::normal);
        button.contentEdgeInsets = {0, 26, 0, 26};
    }
    void updateAppearance(DialogButton& button) override {
        button.setBackgroundColor(gfx::Color::black().opacity(button.isHighlighted() ? 0.5 : 1));
    }
    void layout(DialogButton& button) override { roundAsCapsule(button); }
    gfx::Size intrinsicContentSize(const DialogButton&, gfx::Size superSize) override {
        return atLeast(superSize, 112, 46);
    }
};

class DialogButton::CallToActionGreenStylist : public DialogButtonStylist {
public:
    explicit CallToActionGreenStylist(Metrics metrics) : metrics_(metrics) {}
    void setup(DialogButton& button) override {
        button.setBackgroundColor(gfx::Color::hex(0x40E991));
        button.titleLabel()->setBackgroundColor(gfx::Color::clear());
        button.layer().setBorderColor(gfx::Color::hex(0xE5E5E5));
        button.titleLabel()->setFont(dialogFont(4, metrics_.fontSize));
        button.setTitleColor(gfx::Color::black(), ui::UIControlState::normal);
        button.setTitleColor(gfx::Color::hex(0x959595), ui::UIControlState::disabled);
        button.contentEdgeInsets = metrics_.contentInsets;
    }
    void updateAppearance(DialogButton& button) override {
        if (button.isEnabled()) {
            button.layer().setBorderWidth(0);
            button.setBackgroundColor(gfx::Color::hex(0x40E991, button.isHighlighted() ? 0.5 : 1));
        } else {
            button.setBackgroundColor(gfx::Color::white());
            button.layer().setBorderWidth(1);
        }
    }
    void layout(DialogButton& button) override { roundAsCapsule(button); }
    gfx::Size intrinsicContentSize(const DialogButton&, gfx::Size superSize) override {
        return atLeast(superSize, metrics_.defaultWidth, metrics_.defaultHeight);
    }

private:
    Metrics metrics_;
};

class DialogButton::CallToActionGrayStylist : public DialogButtonStylist {
public:
    explicit CallToActionGrayStylist(Metrics metrics) : metrics_(metrics) {}
    void setup(DialogButton& button) override {
        button.setBackgroundColor(gfx::Color::hex(0xF8F8F8));
        button.titleLabel()->setBackgroundColor(gfx::Color::clear());
        button.titleLabel()->setFont(dialogFont(4, metrics_.fontSize));
        button.setTitleColor(gfx::Color::black(), ui::UIControlState::normal);
        button.contentEdgeInsets = metrics_.contentInsets;
    }
    void updateAppearance(DialogButton& button) override {
        button.setBackgroundColor(gfx::Color::hex(button.isHighlighted() ? 0xE8E8E8 : 0xF8F8F8));
    }
    void layout(DialogButton& button) override { roundAsCapsule(button); }
    gfx::Size intrinsicContentSize(const DialogButton&, gfx::Size superSize) override {
        return atLeast(superSize, metrics_.defaultWidth, metrics_.defaultHeight);
    }

private:
    Metrics metrics_;
};

std::unique_ptr<DialogButtonStylist> DialogButton::makeStylist(Style style) {
    const Metrics large{48, 90, 16, {0, 26, 0, 26}};
    switch (style) {
        case Style::cancel:
            return std::make_unique<CancelStylist>();
        case Style::callToAction:
            return std::make_unique<CallToActionStylist>();
        case Style::callToActionLargeGreen:
            return std::make_unique<CallToActionGreenStylist>(large);
        case Style::callToActionSmallGreen:
            return std::make_unique<CallToActionGreenStylist>(Metrics{36, 44, 13, {0, 16, 0, 16}});
        case Style::callToActionLargeGray:
            return std::make_unique<CallToActionGrayStylist>(large);
        case Style::callToActionGray:
            return std::make_unique<CallToActionGrayStylist>(Metrics{34, 80, 14, {0, 16, 0, 16}});
    }
    return std::make_unique<CancelStylist>();
}

DialogButton::DialogButton(Style style) : UIButton(gfx::Rect{}), style_(style), stylist_(makeStylist(style)) {
    isExclusiveTouch = true;
    stylist_->setup(*this);
    stylist_->updateAppearance(*this);
    invalidateIntrinsicContentSize();
}

void DialogButton::setHighlighted(bool highlighted) {
    UIButton::setHighlighted(highlighted);
    stylist_->updateAppearance(*this);
}

void DialogButton::setSelected(bool selected) {
    UIButton::setSelected(selected);
    stylist_->updateAppearance(*this);
}

void DialogButton::setEnabled(bool enabled) {
    UIButton::setEnabled(enabled);
    stylist_->updateAppearance(*this);
}

void DialogButton::layoutSubviews() {
    UIButton::layoutSubviews();
    stylist_->layout(*this);
}

gfx::Size DialogButton::intrinsicContentSize() const {
    return stylist_->intrinsicContentSize(*this, UIButton::intrinsicContentSize());
}

}  // namespace mirevan
