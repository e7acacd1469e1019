#pragma once

#include <UI/Kit/Layout/ViewLayout.h>
#include <UI/Kit/UIControls.h>

#include <memory>

namespace mirevan {

// The forms' one-line input: a white rounded box with a text field and a placeholder that rests in the
// middle while the field is empty and floats up, smaller, while editing or holding text.
class QZInputView : public platform::ui::UIView, public platform::ui::UITextFieldDelegate {
public:
    static constexpr double kRestingTop = 16, kFloatingTop = 3;
    static constexpr double kRestingFontSize = 16, kFloatingFontSize = 13;

    explicit QZInputView(platform::gfx::Rect frame = {});

    const std::shared_ptr<platform::ui::UILabel>& placeholderLabel() const { return placeholderLabel_; }
    const std::shared_ptr<platform::ui::UITextField>& textField() const { return textField_; }
    const std::shared_ptr<platform::ui::UIImageView>& expandImageView() const { return expandImageView_; }
    const std::shared_ptr<platform::ui::LayoutConstraint>& topPlaceholderConstraint() const {
        return topPlaceholderConstraint_;
    }
    // Receives the text field's calls the box forwards.
    platform::ui::UITextFieldDelegate* textFieldDelegate = nullptr;

    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override { return textField_->becomeFirstResponder(); }
    void touchesEnded(const platform::ui::TouchSet& touches, const platform::ui::UIEvent& event) override;
    // Places the placeholder for the text; call it after setting the text in code.
    void invalidateLayouts();

    bool textFieldShouldBeginEditing(platform::ui::UITextField& field) override;
    void textFieldDidEndEditing(platform::ui::UITextField& field) override;
    bool textFieldShouldReturn(platform::ui::UITextField& field) override;

private:
    void placePlaceholder(bool floating);

    std::shared_ptr<platform::ui::UILabel> placeholderLabel_;
    std::shared_ptr<platform::ui::UITextField> textField_;
    std::shared_ptr<platform::ui::UIImageView> expandImageView_;
    std::shared_ptr<platform::ui::LayoutConstraint> topPlaceholderConstraint_;
};

}  // namespace mirevan
