#pragma once

#include <Mirevan/Utilities/DesignSystem/Typography.h>

#include <UI/Kit/Layout/LayoutConstraint.h>
#include <UI/Kit/UIControls.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {
class BlurView;
}

namespace mirevan::DesignSystem::Components {

// The credential box of the sign-in and sign-up screens: a rounded blurred box around one text field,
// a placeholder that sits in the middle while the box is empty and idle and rises into a caption
// while editing or once there is text, a border that fades in while editing (the error border while
// an error is flagged, until the next keystroke), and for passwords an eye that shows the characters.
class TextField : public platform::ui::UIView, public platform::ui::UITextFieldDelegate {
public:
    struct Stylesheet {
        Typography::TextStyle text;
        Typography::TextStyle placeholderText;
        Typography::TextStyle placeholderCompactText;
    };

    TextField(bool useSecureTextEntry, Stylesheet stylesheet);
    ~TextField() override;

    // Told when editing begins and asked about the return key (after `shouldReturn`).
    std::weak_ptr<platform::ui::UITextFieldDelegate> delegate;
    std::function<void(std::optional<std::string>)> onTextChanged;
    std::function<bool()> shouldReturn;
    // The error border instead of the normal one, shown at the next border update.
    bool shouldShowErrorBorder = false;

    bool useSecureTextEntry() const { return useSecureTextEntry_; }
    const Stylesheet& stylesheet() const { return stylesheet_; }
    const std::shared_ptr<BlurView>& blurView() const { return blurView_; }
    const std::shared_ptr<platform::ui::UILabel>& placeholderLabel() const { return placeholderLabel_; }
    const std::shared_ptr<platform::ui::UITextField>& textField() const { return textField_; }
    const std::shared_ptr<platform::ui::UIImageView>& borderImageView() const { return borderImageView_; }
    const std::shared_ptr<platform::ui::UIButton>& eyeButton() const { return eyeButton_; }
    const platform::ui::LayoutConstraintPtr& topPlaceholderConstraint() const {
        return topPlaceholderConstraint_;
    }

    // Text from outside (the owner's bound value); the same text again changes nothing.
    void setText(std::optional<std::string> text);

    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    void touchesEnded(const platform::ui::TouchSet& touches, const platform::ui::UIEvent& event) override;
    platform::gfx::Size intrinsicContentSize() const override;
    void layoutSubviews() override;

    bool textFieldShouldBeginEditing(platform::ui::UITextField& field) override;
    void textFieldDidBeginEditing(platform::ui::UITextField& field) override;
    void textFieldDidEndEditing(platform::ui::UITextField& field) override;
    bool textFieldShouldReturn(platform::ui::UITextField& field) override;

protected:
    virtual void updateTextFont();
    virtual void setupViews();
    virtual void configureTextField();
    virtual void makeConstraints();
    virtual void updateBorder(bool forceVisible, bool animated);

private:
    void textFieldDidChange();
    void toggleSecureEntry();
    void setPlaceholderRaised(bool raised);
    static void applyPlaceholderStyle(platform::ui::UILabel& label, const Typography::TextStyle& style);

    bool useSecureTextEntry_;
    Stylesheet stylesheet_;
    std::shared_ptr<BlurView> blurView_;
    std::shared_ptr<platform::ui::UILabel> placeholderLabel_;
    platform::ui::LayoutConstraintPtr topPlaceholderConstraint_;
    std::shared_ptr<platform::ui::UITextField> textField_;
    std::shared_ptr<platform::ui::UIImageView> borderImageView_;
    std::optional<platform::ui::UIImage> normalBorderImage_;
    std::optional<platform::ui::UIImage> errorBorderImage_;
    std::shared_ptr<platform::ui::UIButton> eyeButton_;
};

}  // namespace mirevan::DesignSystem::Components
