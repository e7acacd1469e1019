#include <Mirevan/Utilities/QZUtility.h>

#include <Core/Locale.h>
#include <Core/NumberFormatter.h>
#include <Core/TimeZone.h>

#include <CommonAssets/L10n.h>
#include <Graphics/Image.h>
#include <Media/PhotoLibrary.h>
#include <Reactive/Scheduler.h>
#include <UI/Kit/Controllers/UIAlertController.h>
#include <UI/Kit/UIApplication.h>

#include <atomic>

#include <cstdio>

namespace mirevan {

const platform::DateFormatter& QZUtility::dateFormatter() {
    static const platform::DateFormatter formatter = [] {
        platform::DateFormatter f;
        f.setLocale(platform::Locale("en_GB"));
        f.setDateFormat("yyyy-MM-dd'T'HH:mm:ss.SSS'Z'");
        f.setTimeZone(platform::TimeZone::named("UTC"));
        return f;
    }();
    return formatter;
}

const platform::DateFormatter& QZUtility::apiDateOfBirthFormatter() {
    static const platform::DateFormatter formatter = [] {
        platform::DateFormatter f;
        f.setLocale(platform::Locale("en_US_POSIX"));
        f.setDateFormat("yyyy-MM-dd");
        return f;
    }();
    return formatter;
}

std::optional<platform::Date> QZUtility::dateFromString(std::string_view text) {
    return dateFormatter().date(text);
}

std::string QZUtility::stringFromDate(platform::Date date) {
    return dateFormatter().string(date);
}

std::string QZUtility::minSecFromSec(long seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%02ld:%02ld", seconds / 60, seconds % 60);
    return text;
}

std::string QZUtility::groupedNumberString(double number) {
    // A number formatter serves one thread at a time: each thread keeps its own.
    thread_local const platform::NumberFormatter formatter(platform::Locale("en_US"));
    return formatter.string(number);
}

FancyAlert QZUtility::makeFancyAlert(std::string title, std::string subtitle,
                                     std::vector<std::string> buttons,
                                     const std::optional<std::string>& readMore, bool isLastPlain,
                                     std::function<void(int)> callback) {
    FancyAlert alert;
    alert.title = std::move(title);
    alert.description = std::move(subtitle);
    alert.buttons = std::move(buttons);
    if (readMore && !readMore->empty()) alert.readMore = platform::URL::parse(*readMore);
    alert.callback = std::move(callback);
    alert.isLastPlain = isLastPlain;
    return alert;
}

void QZUtility::showFancyAlert(FancyAlertPresenting& presenter, std::string title, std::string subtitle,
                               std::vector<std::string> buttons, const std::optional<std::string>& readMore,
                               bool isLastPlain, std::function<void(int)> callback,
                               std::shared_ptr<platform::ui::UIViewController> parentViewController) {
    presenter.show(makeFancyAlert(std::move(title), std::move(subtitle), std::move(buttons), readMore,
                                  isLastPlain, std::move(callback)),
                   std::move(parentViewController));
}

void QZUtility::goToAppstoreReview(const StoreReviewEnvironment& environment,
                                   std::function<void(bool)> completion) {
    const auto finish = [completion](bool opened) {
        if (completion) completion(opened);
    };
    const auto link = environment.reviewPageLink ? environment.reviewPageLink() : std::nullopt;
    if (!link || !environment.opener || !environment.opener->canOpenURL(*link)) {
        finish(false);
        return;
    }
    environment.opener->open(*link, [mark = environment.markUserWentToReview, finish](bool opened) {
        if (opened && mark) mark();
        finish(opened);
    });
}

namespace ui = platform::ui;

namespace {

using SystemAlertStyle = ui::UIAlertAction::Style;

std::shared_ptr<ui::UIAlertAction> systemAlertAction(std::string title, SystemAlertStyle style,
                                                     std::function<void()> run = {}) {
    return std::make_shared<ui::UIAlertAction>(std::move(title), style,
                                               [run = std::move(run)](ui::UIAlertAction&) {
                                                   if (run) run();
                                               });
}

void presentSystemAlert(ui::UIViewController& presenter, std::optional<std::string> title,
                        std::optional<std::string> message,
                        std::vector<std::shared_ptr<ui::UIAlertAction>> actions) {
    auto alert = std::make_shared<ui::UIAlertController>(std::move(title), std::move(message));
    for (auto& action : actions) alert->addAction(std::move(action));
    presenter.present(alert, true);
}

}  // namespace

void QZUtility::showNeedSettingsAmend(std::optional<std::string> title, std::optional<std::string> message,
                                      ui::UIViewController& presenter) {
    presentSystemAlert(presenter, std::move(title), std::move(message),
                       {systemAlertAction(L10n::current().cancel(), SystemAlertStyle::defaultStyle),
                        systemAlertAction("Settings", SystemAlertStyle::cancel, [] {
                            if (auto url = platform::URL::parse(ui::UIApplication::openSettingsURLString))
                                ui::UIApplication::shared().open(*url);
                        })});
}

platform::SignalProducer<bool, platform::Never> QZUtility::showNoContactsAccess(
    ui::UIViewController& presenter) {
    showNeedSettingsAmend("Please turn on access to contacts in Settings.", std::nullopt, presenter);
    return platform::SignalProducer<bool, platform::Never>::value(false);
}

void QZUtility::showNoPhotoAccess(ui::UIViewController& presenter) {
    showNeedSettingsAmend("Allow Mirevan to Access to Your Photos",
                          "Please turn on access to photo in Settings.", presenter);
}

void QZUtility::showNoVoiceAccess(ui::UIViewController& presenter) {
    showNeedSettingsAmend("Allow Mirevan to Access to Your Voice",
                          "Please turn on access to microphone and voice recognizer in Settings.", presenter);
}

void QZUtility::askToInviteUser(const std::string& name, ui::UIViewController& presenter,
                                std::function<void(bool)> completion) {
    presentSystemAlert(
        presenter, "Invite " + name + " to Mirevan",
        "When you tap \"Invite\", our server will send an SMS to your friend saying that you're "
        "inviting them to Mirevan. It is free of charge.",
        {systemAlertAction(L10n::current().cancel(), SystemAlertStyle::cancel,
                           [completion] {
                               if (completion) completion(false);
                           }),
         systemAlertAction("Ok", SystemAlertStyle::defaultStyle, [completion] {
             if (completion) completion(true);
         })});
}

void QZUtility::showInfoAlert(std::string title, std::string text, ui::UIViewController& presenter,
                              std::string doneButton) {
    presentSystemAlert(presenter, std::move(title), std::move(text),
                       {systemAlertAction(std::move(doneButton), SystemAlertStyle::defaultStyle)});
}

void QZUtility::showActionAlert(std::string title, std::string text, ui::UIViewController& presenter,
                                std::string actionButton, std::function<void()> callback) {
    presentSystemAlert(
        presenter, std::move(title), std::move(text),
        {systemAlertAction(L10n::current().cancel(), SystemAlertStyle::cancel),
         systemAlertAction(std::move(actionButton), SystemAlertStyle::defaultStyle, std::move(callback))});
}

platform::SignalProducer<std::optional<platform::gfx::Image>, platform::Never>
QZUtility::imageSignalFromAsset(const platform::media::PhotoAsset& asset) {
    using Producer = platform::SignalProducer<std::optional<platform::gfx::Image>, platform::Never>;
    using platform::media::PhotoLibrary;
    Producer request([asset](auto observer, platform::Lifetime lifetime) {
        auto library = PhotoLibrary::shared();
        auto answered = std::make_shared<std::atomic<bool>>(false);
        auto id = library->requestImage(
            asset, platform::gfx::Size{1334, 750}, platform::media::ImageDeliveryMode::opportunistic,
            [observer, answered](std::optional<platform::gfx::Image> image, bool isDegraded) {
                if (isDegraded || answered->exchange(true)) return;
                observer.send(std::move(image));
                observer.sendCompleted();
            });
        std::weak_ptr<PhotoLibrary> weakLibrary = library;
        lifetime.observeEnded([weakLibrary, id] {
            if (auto l = weakLibrary.lock()) l->cancelImageRequest(id);
        });
    });
    return request.startOn(platform::Scheduler::privateThread("app.mirevan.assetImage")).replay();
}

}  // namespace mirevan
