#include <Mirevan/Utilities/QZUtility.h>

namespace mirevan {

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
