#pragma once

#include <Mirevan/Utilities/DesignSystem/DialogButton.h>

#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/UIControls.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

class BlurredCloseButton;

// Text whose lines are all exactly `lineHeight` high, cut with an ellipsis at the end.
platform::ui::NSAttributedString makeFixedLineHeightText(const std::string& text, double lineHeight);

// A white sheet with rounded top corners asking one question: a title, a text, a close cross, a
// call to action and, when it has a title, a cancel button beside it. It lays out and reports taps;
// its owner presents and dismisses it.
class BottomAlertViewController : public platform::ui::UIViewController {
public:
    BottomAlertViewController();
    ~BottomAlertViewController() override;

    const std::shared_ptr<platform::ui::UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::ui::UILabel>& textLabel() const { return textLabel_; }
    const std::shared_ptr<BlurredCloseButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<DialogButton>& ctaButton() const { return ctaButton_; }
    const std::shared_ptr<DialogButton>& cancelButton() const { return cancelButton_; }

    std::function<void()> closeButtonAction;
    std::function<void()> ctaButtonAction;
    std::function<void()> cancelButtonAction;

    // The title label's text, set with a 32-point line height; the controller's own title is left.
    std::optional<std::string> title() const;
    void setTitle(std::optional<std::string> title);

    void loadView() override;
    void viewDidLoad() override;

private:
    void buildLayout();

    std::shared_ptr<platform::ui::UILabel> titleLabel_;
    std::shared_ptr<platform::ui::UILabel> textLabel_;
    std::shared_ptr<BlurredCloseButton> closeButton_;
    std::shared_ptr<DialogButton> ctaButton_;
    std::shared_ptr<DialogButton> cancelButton_;
};

}  // namespace mirevan
