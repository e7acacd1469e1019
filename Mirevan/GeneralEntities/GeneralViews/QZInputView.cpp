#include <Mirevan/GeneralEntities/GeneralViews/QZInputView.h>

#include <Mirevan/Utilities/DesignSystem/QZFont.h>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

gfx::Font regularFont(double size) {
    return QZFont::fontWithType(4, size).value_or(gfx::Font::system(size));
}

}  // namespace

QZInputView::QZInputView(gfx::Rect frame)
    : UIView(frame),
      placeholderLabel_(std::make_shared<ui::UILabel>()),
      textField_(std::make_shared<ui::UITextField>()),
      expandImageView_(std::make_shared<ui::UIImageView>()) {
    layer().setCornerRadius(4);
    setBackgroundColor(gfx::Color::white());
    placeholderLabel_->setTextColor(gfx::Color::hex(0x9B9B9B));
    placeholderLabel_->setFont(regularFont(kRestingFontSize));
    textField_->setTextColor(gfx::Color::black());
    textField_->setFont(regularFont(kRestingFontSize));
    textField_->delegate = this;

    // The box's inside: the placeholder over the field on the left, the indicator on the right.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::UIView>>{placeholderLabel_, textField_,
                                                                               expandImageView_}) {
        view->translatesAutoresizingMaskIntoConstraints = false;
        addSubview(view);
    }
    const auto box = ui::anchors(*this);
    const auto label = ui::anchors(*placeholderLabel_);
    const auto field = ui::anchors(*textField_);
    const auto expand = ui::anchors(*expandImageView_);
    topPlaceholderConstraint_ = label.top.equalTo(box.top, kRestingTop);
    ui::LayoutConstraint::activate({
        topPlaceholderConstraint_,
        label.left.equalTo(box.left, 16),
        label.right.equalTo(expand.left, -8),
        field.left.equalTo(box.left, 16),
        field.right.equalTo(expand.left, -8),
        field.bottom.equalTo(box.bottom, -6),
        field.height.equalToConstant(24),
        expand.right.equalTo(box.right, -16),
        expand.centerY.equalTo(box.centerY),
        expand.width.equalToConstant(16),
        expand.height.equalToConstant(16),
    });
}

void QZInputView::touchesEnded(const ui::TouchSet& touches, const ui::UIEvent& event) {
    UIView::touchesEnded(touches, event);
    textField_->becomeFirstResponder();
}

void QZInputView::invalidateLayouts() {
    placePlaceholder(!textField_->text().empty());
}

void QZInputView::placePlaceholder(bool floating) {
    topPlaceholderConstraint_->setConstant(floating ? kFloatingTop : kRestingTop);
    placeholderLabel_->setFont(regularFont(floating ? kFloatingFontSize : kRestingFontSize));
    UIView::animate(0.1, [this] { layoutIfNeeded(); });
}

bool QZInputView::textFieldShouldBeginEditing(ui::UITextField& field) {
    placePlaceholder(true);
    return !textFieldDelegate || textFieldDelegate->textFieldShouldBeginEditing(field);
}

void QZInputView::textFieldDidEndEditing(ui::UITextField& field) {
    if (field.text().empty()) placePlaceholder(false);
    if (textFieldDelegate) textFieldDelegate->textFieldDidEndEditing(field);
}

bool QZInputView::textFieldShouldReturn(ui::UITextField& field) {
    return !textFieldDelegate || textFieldDelegate->textFieldShouldReturn(field);
}

}  // namespace mirevan
