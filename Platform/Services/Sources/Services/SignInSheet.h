#pragma once

#include <UI/Kit/UIControls.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::services {

// The small sheet the Apple and Google sign-in clients show over a window before they hand out a
// credential: who signs in (the account's e-mail), Continue and Cancel. Nothing leaves the machine;
// the e-mail names the provider account of the local identity service. Tests preset the answers
// instead of typing. Main thread.
class SignInSheet final : public ui::UIView {
public:
    // The e-mail to continue with; none: cancelled.
    using Answer = std::function<void(std::optional<std::string>)>;

    SignInSheet(std::string title, Answer answer);

    // Shows a sheet over `host` (the key window when null), unless an answer is preset: that one is
    // given on the main queue and nothing shows. Without a host or a key window the answer is
    // "cancelled".
    static void ask(std::string title, ui::UIView* host, Answer answer);
    // The next answers, first in first out: an e-mail, or none for Cancel.
    static void preset(std::optional<std::string> email);
    static void clearPresets();
    // The sheet showing now; null when none.
    static std::shared_ptr<SignInSheet> shown();

    ui::UITextField& emailField() { return *email_; }
    ui::UIButton& continueButton() { return *continue_; }
    ui::UIButton& cancelButton() { return *cancel_; }

    void layoutSubviews() override;

private:
    void finish(std::optional<std::string> email);

    Answer answer_;
    std::shared_ptr<ui::UIView> card_ = std::make_shared<ui::UIView>();
    std::shared_ptr<ui::UILabel> title_ = std::make_shared<ui::UILabel>();
    std::shared_ptr<ui::UITextField> email_ = std::make_shared<ui::UITextField>();
    std::shared_ptr<ui::UIButton> continue_ = std::make_shared<ui::UIButton>();
    std::shared_ptr<ui::UIButton> cancel_ = std::make_shared<ui::UIButton>();
};

}  // namespace platform::services
