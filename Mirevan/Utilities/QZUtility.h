#pragma once

#include <Core/Date.h>
#include <Core/DateFormatter.h>
#include <Core/URL.h>
#include <Reactive/Never.h>
#include <Reactive/SignalProducer.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gfx {
class Image;
}
namespace platform::media {
struct PhotoAsset;
}
namespace platform::ui {
class UIAlertController;
class UIViewController;
}  // namespace platform::ui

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
    // The backend's timestamps ("2024-01-01T00:00:00.123Z"): en_GB, UTC, whatever the device's zone
    // and region. Made once, shared by all threads.
    static const platform::DateFormatter& dateFormatter();
    // Birth dates as the backend takes them ("yyyy-MM-dd"): en_US_POSIX in the device's time zone.
    static const platform::DateFormatter& apiDateOfBirthFormatter();
    // A timestamp's date; nothing for a text without its milliseconds or "Z".
    static std::optional<platform::Date> dateFromString(std::string_view text);
    static std::string stringFromDate(platform::Date date);
    // "mm:ss" of whole seconds: 125 gives "02:05".
    static std::string minSecFromSec(long seconds);
    // A number grouped by threes with "," ("1,234,567"), whatever the device's region.
    static std::string groupedNumberString(double number);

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

    // System alerts, presented animated from `presenter`. The settings alert offers the localised
    // "cancel" and "Settings" (the cancel-style action), which opens the app's page of the settings.
    static void showNeedSettingsAmend(std::optional<std::string> title, std::optional<std::string> message,
                                      platform::ui::UIViewController& presenter);
    // Always answers the user's refusal: a finished signal of `false`.
    static platform::SignalProducer<bool, platform::Never> showNoContactsAccess(
        platform::ui::UIViewController& presenter);
    static void showNoPhotoAccess(platform::ui::UIViewController& presenter);
    static void showNoVoiceAccess(platform::ui::UIViewController& presenter);
    // "Invite <name> to Mirevan": cancel answers false, "Ok" true.
    static void askToInviteUser(const std::string& name, platform::ui::UIViewController& presenter,
                                std::function<void(bool)> completion);
    static void showInfoAlert(std::string title, std::string text, platform::ui::UIViewController& presenter,
                              std::string doneButton = "OK");
    // The localised "cancel", then the action button, which runs `callback` when given.
    static void showActionAlert(std::string title, std::string text,
                                platform::ui::UIViewController& presenter, std::string actionButton,
                                std::function<void()> callback);

    // Opens the review page. The review flag is set only when the page actually opened;
    // `completion` receives whether it did.
    static void goToAppstoreReview(const StoreReviewEnvironment& environment,
                                   std::function<void(bool)> completion);

    // The photo's full image (never a quick preview), fitted into 1334 × 750 pixels, or none when the
    // library has no picture for it; then the end. Started at once on a thread of its own, where it
    // also delivers; later starts replay it.
    static platform::SignalProducer<std::optional<platform::gfx::Image>, platform::Never>
    imageSignalFromAsset(const platform::media::PhotoAsset& asset);
};

}  // namespace mirevan
