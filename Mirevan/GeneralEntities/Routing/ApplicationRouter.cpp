#include <Mirevan/GeneralEntities/Routing/ApplicationRouter.h>

#include <Mirevan/Services/Application/AppConfiguration.h>
#include <Mirevan/Services/Application/Localized.h>

#include <Logger/Logger.h>
#include <Runtime/Guard.h>

namespace mirevan {

const std::shared_ptr<ApplicationRouter>& ApplicationRouter::shared() {
    static const auto* instance =
        new std::shared_ptr<ApplicationRouter>(std::make_shared<ApplicationRouter>());
    return *instance;
}

void ApplicationRouter::presentWebVCFor(const platform::URL& url) {
    if (output && output->onOpenURLEmbedded) output->onOpenURLEmbedded(url);
}

namespace {
void presentIfValid(ApplicationRouter& router, const std::optional<platform::URL>& url) {
    if (url) router.presentWebVCFor(*url);
}
}  // namespace

void ApplicationRouter::presentPrivacyPolicy() {
    presentIfValid(*this, AppConfiguration::privacyPolicyURL());
}
void ApplicationRouter::presentFAQ() {
    presentIfValid(*this, AppConfiguration::supportPageURL());
}
void ApplicationRouter::presentTermsOfUse() {
    presentIfValid(*this, AppConfiguration::termsOfServiceURL());
}
void ApplicationRouter::presentCredits() {
    presentIfValid(*this, AppConfiguration::creditsURL());
}

void ApplicationRouter::presentContactUs() {
    if (output && output->onSendMail)
        output->onSendMail(MailModel{"Feedback", "", {AppConfiguration::supportMailAddress()}});
}

void ApplicationRouter::showUpdateAlert(const QZAppUpdateInfo& info) {
    std::vector<AlertVM::Action> actions;
    if (!info.forced) {
        actions.push_back({AlertVM::ActionStyle::cancel, localized("cancel"),
                           platform::guard(weak_from_this(), [](ApplicationRouter& router) {
                               if (router.output && router.output->onHideAlert) router.output->onHideAlert();
                           })});
    }
    actions.push_back({AlertVM::ActionStyle::primary, localized("app_needs_update_alert_action"),
                       platform::guard(weak_from_this(), [](ApplicationRouter& router) {
                           const auto& page = AppConfiguration::appStorePageURL();
                           if (page && router.openExternalURL) router.openExternalURL(*page);
                       })});
    auto alert = std::make_shared<AlertVM>(localized("app_needs_update_alert"), info.message,
                                           HapticEvent::error(), std::move(actions));
    if (output && output->onShowAlert) output->onShowAlert(std::move(alert));
}

}  // namespace mirevan
