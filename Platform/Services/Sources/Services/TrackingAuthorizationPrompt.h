#pragma once

#include <UI/Kit/PermissionQuestion.h>
#include <UI/Kit/UIWindow.h>

#include <memory>
#include <string>

namespace platform::services {

class TrackingAuthorization;

// The platform's tracking question drawn over a window: a dimmed screen with a panel asking
// whether the app may track, "Don't Allow" on the left and "Allow" on the right. Installed as the
// authorization's prompt while it lives. Main thread.
class TrackingAuthorizationPrompt : public std::enable_shared_from_this<TrackingAuthorizationPrompt> {
public:
    static constexpr const char* kAllowTitle = ui::PermissionQuestion::kAllowTitle;
    static constexpr const char* kDontAllowTitle = ui::PermissionQuestion::kDontAllowTitle;
    static constexpr const char* kAccessibilityIdentifier = "tracking-prompt";

    static std::shared_ptr<TrackingAuthorizationPrompt> install(TrackingAuthorization& authorization,
                                                                std::shared_ptr<ui::UIWindow> window,
                                                                std::string appName);
    ~TrackingAuthorizationPrompt();

    static std::string title(const std::string& appName);

private:
    TrackingAuthorizationPrompt(TrackingAuthorization& authorization, std::shared_ptr<ui::UIWindow> window,
                                std::string appName);
    void ask(std::function<void(bool)> answer);
    void answer(bool allowed);

    TrackingAuthorization& authorization_;
    std::weak_ptr<ui::UIWindow> window_;
    std::string appName_;
    std::function<void(bool)> pending_;
    std::shared_ptr<ui::UIView> shown_;
};

}  // namespace platform::services
