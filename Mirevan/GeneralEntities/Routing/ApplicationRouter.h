#pragma once

#include <Mirevan/GeneralEntities/Popups/MailModel.h>
#include <Mirevan/Services/Entities/QZAppUpdateInfo.h>
#include <MirevanUIKit/Alert.h>

#include <Core/URL.h>

#include <functional>
#include <memory>
#include <optional>

namespace mirevan {

// The app-level router: it presents nothing itself but hands requests (a page in the in-app browser,
// a mail, an alert shown or hidden) to the root coordinator through `output`; nothing happens while
// no output is set. Main thread only.
class ApplicationRouter : public std::enable_shared_from_this<ApplicationRouter> {
public:
    struct Output {
        std::function<void(const platform::URL&)> onOpenURLEmbedded;
        std::function<void(const MailModel&)> onSendMail;
        std::function<void(std::shared_ptr<AlertVM>)> onShowAlert;
        std::function<void()> onHideAlert;
    };

    static const std::shared_ptr<ApplicationRouter>& shared();

    std::optional<Output> output;

    void presentWebVCFor(const platform::URL& url);
    void presentPrivacyPolicy();
    void presentFAQ();
    void presentTermsOfUse();
    void presentCredits();
    void presentContactUs();
    // The alert of an update notice: the update button, and a cancel button unless it is forced.
    void showUpdateAlert(const QZAppUpdateInfo& info);

    // What the update button does: opens the app's store page. Replaceable for tests.
    std::function<void(const platform::URL&)> openExternalURL;
};

using QZApplicationRouter = ApplicationRouter;

}  // namespace mirevan
