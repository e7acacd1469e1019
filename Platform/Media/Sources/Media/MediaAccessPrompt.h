#pragma once

#include <Media/MediaAccess.h>

#include <UI/Kit/PermissionQuestion.h>
#include <UI/Kit/UIWindow.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace platform::media {

// The system's question about the camera or the photos, drawn over a window: a dimmed screen with
// a panel saying what the app would like to access, "Don't Allow" on the left and "Allow" on the
// right. Requests that come while one shows wait their turn. Installed as MediaAccess's prompt
// while it lives. Main thread.
class MediaAccessPrompt : public std::enable_shared_from_this<MediaAccessPrompt> {
public:
    static constexpr const char* kAllowTitle = ui::PermissionQuestion::kAllowTitle;
    static constexpr const char* kDontAllowTitle = ui::PermissionQuestion::kDontAllowTitle;
    static constexpr const char* kAccessibilityIdentifier = "media-access-prompt";

    // Shows its questions over `window`, naming the app `appName`.
    static std::shared_ptr<MediaAccessPrompt> install(std::shared_ptr<ui::UIWindow> window,
                                                      std::string appName);
    ~MediaAccessPrompt();

    // "“<app>” Would Like to Access the Camera" or "… Your Photos".
    static std::string title(MediaAccessKind kind, const std::string& appName);

private:
    struct Question {
        MediaAccessKind kind;
        std::function<void(bool)> answer;
    };
    MediaAccessPrompt(std::shared_ptr<ui::UIWindow> window, std::string appName);
    void ask(Question question);
    void showNext();
    void answer(bool allowed);

    std::weak_ptr<ui::UIWindow> window_;
    std::string appName_;
    std::deque<Question> waiting_;
    std::shared_ptr<ui::UIView> shown_;
};

}  // namespace platform::media
