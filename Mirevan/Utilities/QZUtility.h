#pragma once

#include <Core/URL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class UIViewController;
}

namespace mirevan {

// What the store review needs of the platform's application object.
class URLOpening {
public:
    virtual ~URLOpening() = default;
    virtual bool canOpenURL(const platform::URL& url) const = 0;
    // Opens the link; `completion` receives whether it opened.
    virtual void open(const platform::URL& url, std::function<void(bool)> completion) = 0;
};

// The content of the app's custom alert.
struct FancyAlert {
    std::string title;
    std::string description;
    std::vector<std::string> buttons;
    std::optional<platform::URL> readMore;
    std::function<void(int buttonIndex)> callback;
    bool isLastPlain = false;
};

// Shows the app's custom alert in its dimmed holder: over the parent controller's view when there
// is one, else over the application's window.
class FancyAlertPresenting {
public:
    virtual ~FancyAlertPresenting() = default;
    virtual void show(FancyAlert alert,
                      std::shared_ptr<platform::ui::UIViewController> parentViewController) = 0;
};

// The store's review page and the settings flag that remembers the user went there.
struct StoreReviewEnvironment {
    std::function<std::optional<platform::URL>()> reviewPageLink;
    std::shared_ptr<URLOpening> opener;
    std::function<void()> markUserWentToReview;
};

struct QZUtility {
    // A read-more text that is absent or not a usable link shows no link.
    static FancyAlert makeFancyAlert(std::string title, std::string subtitle,
                                     std::vector<std::string> buttons,
                                     const std::optional<std::string>& readMore, bool isLastPlain,
                                     std::function<void(int)> callback);
    static void showFancyAlert(
        FancyAlertPresenting& presenter, std::string title, std::string subtitle,
        std::vector<std::string> buttons, const std::optional<std::string>& readMore, bool isLastPlain,
        std::function<void(int)> callback,
        std::shared_ptr<platform::ui::UIViewController> parentViewController = nullptr);

    // Opens the review page. The review flag is set only when the page actually opened;
    // `completion` receives whether it did.
    static void goToAppstoreReview(const StoreReviewEnvironment& environment,
                                   std::function<void(bool)> completion);
};

}  // namespace mirevan
