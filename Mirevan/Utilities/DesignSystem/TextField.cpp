#include <Mirevan/Utilities/DesignSystem/TextField.h>

#include <Mirevan/Utilities/DesignSystem/DesignSystem.h>
#include <MirevanUIKit/BlurView.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <Runtime/Guard.h>
#include <UI/Kit/Layout/ViewLayout.h>

namespace mirevan::DesignSystem::Components {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

constexpr double kTextFieldAnimation = 0.1;
constexpr double kPlaceholderMiddleTop = 21;
constexpr double kPlaceholderRaisedTop = 10;

std::optional<ui::UIImage> textFieldImage(std::string_view name) {
    return ui::UIImage::named(name, commonAssets());
}

}  // namespace

TextField::TextField(bool useSecureTextEntry, Stylesheet stylesheet)
    : UIView(gfx::Rect{}),
      useSecureTextEntry_(useSecureTextEntry),
      stylesheet_(std::move(stylesheet)),
      blurView_(std::make_shared<BlurView>(gfx::Rect{}, BlurStyle::defaultStyle(), 1)),
      placeholderLabel_(std::make_shared<ui::UILabel>()),
      textField_(std::make_shared<ui::UITextField>()),
      borderImageView_(std::make_shared<ui::UIImageView>()),
      normalBorderImage_(textFieldImage("onboarding_items_border")),
      errorBorderImage_(textFieldImage("onboarding_items_border_err")),
      eyeButton_(std::make_shared<ui::UIButton>()) {
    setupViews();
}

TextField::~TextField() {
    // The owner may keep the text field longer than the box.
    if (textField_->delegate == this) textField_->delegate = nullptr;
}

void TextField::setupViews() {
    isExclusiveTouch = true;
    blurView_->setClipsToBounds(true);
    addSubview(blurView_);
    if (useSecureTextEntry_) {
        eyeButton_->setImage(textFieldImage("onboarding_signin_eye"), ui::UIControlState::normal);
        eyeButton_->setImage(textFieldImage("onboarding_signin_eye_hide"), ui::UIControlState::selected);
        // The box owns the button, so the button's superview is the box while it can be tapped.
        eyeButton_->addTarget(ui::UIControlEvents::touchUpInside, [](ui::UIControl& sender) {
            if (auto* box = dynamic_cast<TextField*>(sender.superview())) box->toggleSecureEntry();
        });
        addSubview(eyeButton_);
    }
    configureTextField();
    addSubview(textField_);
    addSubview(placeholderLabel_);
    borderImageView_->setAlpha(0);
    borderImageView_->setImage(normalBorderImage_);
    addSubview(borderImageView_);
    makeConstraints();
}

void TextField::configureTextField() {
    textField_->delegate = this;
    textField_->addTarget(ui::UIControlEvents::editingChanged, [](ui::UIControl& sender) {
        if (auto* box = dynamic_cast<TextField*>(sender.superview())) box->textFieldDidChange();
    });
    textField_->setTintColor(stylesheet_.text.color);
    textField_->isSecureTextEntry = useSecureTextEntry_;
    updateTextFont();
}

void TextField::updateTextFont() {
    if (textField_->isSecureTextEntry) {
        textField_->setFont(gfx::Font::system(stylesheet_.text.font.size));
        return;
    }
    textField_->setFont(stylesheet_.text.font);
    textField_->setTextColor(stylesheet_.text.color);
    textField_->setTextAlignment(stylesheet_.text.alignment);
}

void TextField::makeConstraints() {
    const auto box = ui::anchors(*this);
    std::vector<ui::LayoutConstraintPtr> constraints;
    const auto pinEdges = [&](ui::UIView& view, double outset) {
        view.translatesAutoresizingMaskIntoConstraints = false;
        const auto v = ui::anchors(view);
        constraints.push_back(v.top.equalTo(box.top, -outset));
        constraints.push_back(v.left.equalTo(box.left, -outset));
        constraints.push_back(v.bottom.equalTo(box.bottom, outset));
        constraints.push_back(v.right.equalTo(box.right, outset));
    };
    pinEdges(*blurView_, 0);

    textField_->translatesAutoresizingMaskIntoConstraints = false;
    const auto field = ui::anchors(*textField_);
    constraints.push_back(field.left.equalTo(box.left, 15));
    constraints.push_back(field.bottom.equalTo(box.bottom, -14));
    constraints.push_back(field.height.equalToConstant(22));
    if (useSecureTextEntry_) {
        eyeButton_->translatesAutoresizingMaskIntoConstraints = false;
        const auto eye = ui::anchors(*eyeButton_);
        constraints.push_back(eye.width.equalToConstant(44));
        constraints.push_back(eye.height.equalToConstant(44));
        constraints.push_back(eye.centerY.equalTo(box.centerY));
        constraints.push_back(eye.right.equalTo(box.right, -10));
        constraints.push_back(field.right.equalTo(eye.left, -4));
    } else {
        constraints.push_back(field.right.equalTo(box.right, -15));
    }

    placeholderLabel_->translatesAutoresizingMaskIntoConstraints = false;
    const auto placeholder = ui::anchors(*placeholderLabel_);
    constraints.push_back(placeholder.left.equalTo(field.left));
    constraints.push_back(placeholder.right.equalTo(field.right));
    topPlaceholderConstraint_ = placeholder.top.equalTo(box.top, kPlaceholderMiddleTop);
    constraints.push_back(topPlaceholderConstraint_);
    applyPlaceholderStyle(*placeholderLabel_, stylesheet_.placeholderText);

    pinEdges(*borderImageView_, 5);
    ui::LayoutConstraint::activate(constraints);
}

void TextField::applyPlaceholderStyle(ui::UILabel& label, const Typography::TextStyle& style) {
    label.setFont(style.font);
    label.setTextColor(style.color);
    label.setTextAlignment(style.alignment);
}

void TextField::setText(std::optional<std::string> text) {
    const std::string shown = textField_->text();
    if (text.value_or("") == shown) return;
    textField_->setText(text.value_or(""));
    setPlaceholderRaised(!text.value_or("").empty());
}

void TextField::setPlaceholderRaised(bool raised) {
    applyPlaceholderStyle(*placeholderLabel_,
                          raised ? stylesheet_.placeholderCompactText : stylesheet_.placeholderText);
    UIView::animate(kTextFieldAnimation, platform::guard(weak_from_this(), [raised](ui::UIView& self) {
                        auto& box = static_cast<TextField&>(self);
                        box.topPlaceholderConstraint_->setConstant(raised ? kPlaceholderRaisedTop
                                                                          : kPlaceholderMiddleTop);
                        box.layoutIfNeeded();
                    }));
}

void TextField::updateBorder(bool forceVisible, bool animated) {
    const double alpha = forceVisible || shouldShowErrorBorder ? 1 : 0;
    const auto image = shouldShowErrorBorder ? errorBorderImage_ : normalBorderImage_;
    const bool sameImage = borderImageView_->image() == image;
    const auto apply = [border = std::weak_ptr(borderImageView_), image, alpha, sameImage] {
        const auto view = border.lock();
        if (!view) return;
        if (!sameImage) view->setImage(image);
        view->setAlpha(alpha);
    };
    if (!animated) {
        apply();
    } else if (sameImage && image) {
        UIView::animate(kTextFieldAnimation, 0, ui::UIViewAnimationOptions::beginFromCurrentState,
                        [border = std::weak_ptr(borderImageView_), alpha] {
                            if (auto view = border.lock()) view->setAlpha(alpha);
                        });
    } else {
        UIView::transition(*borderImageView_, kTextFieldAnimation,
                           ui::UIViewAnimationOptions::transitionCrossDissolve, apply);
    }
}

bool TextField::becomeFirstResponder() {
    return textField_->becomeFirstResponder();
}

void TextField::touchesEnded(const ui::TouchSet& touches, const ui::UIEvent& event) {
    UIView::touchesEnded(touches, event);
    if (touches.empty()) return;
    const auto& touch = **touches.begin();
    if (bounds().contains(touch.location(this))) textField_->becomeFirstResponder();
}

gfx::Size TextField::intrinsicContentSize() const {
    auto size = UIView::intrinsicContentSize();
    return {std::max(size.width, 90.0), std::max(size.height, 64.0)};
}

void TextField::layoutSubviews() {
    UIView::layoutSubviews();
    blurView_->layer().setCornerRadius(DesignSystem::cornerRadius(bounds().height()));
}

bool TextField::textFieldShouldBeginEditing(ui::UITextField&) {
    setPlaceholderRaised(true);
    updateBorder(true, true);
    return true;
}

void TextField::textFieldDidBeginEditing(ui::UITextField& field) {
    if (auto told = delegate.lock()) told->textFieldDidBeginEditing(field);
}

void TextField::textFieldDidChange() {
    shouldShowErrorBorder = false;
    updateBorder(true, true);
    if (onTextChanged) onTextChanged(textField_->text());
}

void TextField::textFieldDidEndEditing(ui::UITextField&) {
    setPlaceholderRaised(!textField_->text().empty());
    updateBorder(false, true);
}

bool TextField::textFieldShouldReturn(ui::UITextField& field) {
    if (shouldReturn) return shouldReturn();
    if (auto asked = delegate.lock()) return asked->textFieldShouldReturn(field);
    return true;
}

void TextField::toggleSecureEntry() {
    textField_->isSecureTextEntry = !textField_->isSecureTextEntry;
    updateTextFont();
    eyeButton_->setSelected(!textField_->isSecureTextEntry);
}

}  // namespace mirevan::DesignSystem::Components
