#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {
class UIView;
}

namespace mirevan {
class ToastNotificationView;
}

namespace mirevan::Chat {

// One short text toast at a time on the chat screen, 12 points above the input area: confirmations
// of message actions and the connection-lost notice. A temporary toast fades out 3 s after it has
// faded in; a permanent one stays and comes back after any toast that replaced it, until withdrawn.
// Main thread only.
class ToastManager final : public std::enable_shared_from_this<ToastManager> {
public:
    struct Container {
        // Where the toasts go; held weakly.
        std::weak_ptr<platform::ui::UIView> view;
        // The top of the input area in the view; none puts the toast at the view's bottom.
        std::function<std::optional<double>()> inputAreaTop;
    };

    static constexpr double kFadeDuration = 0.25;
    static constexpr double kShownDuration = 3;

    void setContainer(Container container) { container_ = std::move(container); }

    // Shows `text`, replacing the toast on screen at once; it starts to fade in after `delay` seconds.
    void showToast(const std::string& text, bool permanent, double delay);
    // Withdraws the connection-lost toast; a permanent toast with another text stays.
    void hidePermanentToast();

    const std::shared_ptr<ToastNotificationView>& toastView() const { return toastView_; }

private:
    void hideToast(const std::shared_ptr<ToastNotificationView>& toast);

    Container container_;
    std::shared_ptr<ToastNotificationView> toastView_;
    std::optional<std::string> permanentToastText_;
};

}  // namespace mirevan::Chat
