#pragma once

#include <UI/Kit/Controllers/UIViewController.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class UIAlertAction;
class UIButton;

// One choice of an alert: a title, a style, and what runs once the alert has gone.
class UIAlertAction {
public:
    enum class Style { defaultStyle, cancel, destructive };
    using Handler = std::function<void(UIAlertAction&)>;

    UIAlertAction(std::string title, Style style, Handler handler = {})
        : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}

    const std::string& title() const { return title_; }
    Style style() const { return style_; }
    const Handler& handler() const { return handler_; }

private:
    std::string title_;
    Style style_;
    Handler handler_;
};

// The system alert: a dimmed screen with a card of a title, a message and one row per action, in
// the order they were added. Presented over the full screen; a tap on a row dismisses the alert,
// then runs that action's handler. Rows carry the accessibility ids "alert.action.<index>".
class UIAlertController : public UIViewController {
public:
    enum class Style { alert, actionSheet };

    UIAlertController(std::optional<std::string> title, std::optional<std::string> message,
                      Style preferredStyle = Style::alert);

    const std::optional<std::string>& alertTitle() const { return title_; }
    const std::optional<std::string>& message() const { return message_; }
    Style preferredStyle() const { return style_; }
    void addAction(std::shared_ptr<UIAlertAction> action);
    const std::vector<std::shared_ptr<UIAlertAction>>& actions() const { return actions_; }

    // Chooses an action as its row's tap does.
    void choose(const std::shared_ptr<UIAlertAction>& action);

    void loadView() override;

private:
    void addRow(std::size_t index);

    std::optional<std::string> title_, message_;
    Style style_;
    std::vector<std::shared_ptr<UIAlertAction>> actions_;
    bool chosen_ = false;
};

}  // namespace platform::ui
