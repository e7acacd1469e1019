#include <Mirevan/Utilities/QZUtility.h>

#include <Core/Locale.h>
#include <Core/NumberFormatter.h>
#include <Core/TimeZone.h>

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

}  // namespace mirevan
