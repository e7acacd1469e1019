#include <Mirevan/GeneralEntities/UpdateChecker/UpdateChecker.h>

#include <Mirevan/GeneralEntities/Routing/ApplicationRouter.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Networking/QZResponseJSON.h>
#include <Mirevan/Services/Application/AppStateObserver.h>
#include <Mirevan/Services/Session/QZSettingsService.h>

#include <Core/Bundle.h>
#include <Core/JSONDecoder.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <Runtime/RunLoop.h>

namespace mirevan {

std::shared_ptr<UpdateChecker> UpdateChecker::make(std::shared_ptr<ApplicationRouter> applicationRouter,
                                                   std::shared_ptr<QZSettingsService> settingsService,
                                                   std::shared_ptr<QZHTTPClient> httpClient,
                                                   std::shared_ptr<AppStateObserver> appStateObserver) {
    auto checker = std::make_shared<UpdateChecker>(std::move(applicationRouter), std::move(settingsService),
                                                   std::move(httpClient), std::move(appStateObserver));
    checker->observeAppState();
    return checker;
}

UpdateChecker::UpdateChecker(std::shared_ptr<ApplicationRouter> applicationRouter,
                             std::shared_ptr<QZSettingsService> settingsService,
                             std::shared_ptr<QZHTTPClient> httpClient,
                             std::shared_ptr<AppStateObserver> appStateObserver)
    : applicationRouter_(std::move(applicationRouter)),
      settingsService_(std::move(settingsService)),
      httpClient_(std::move(httpClient)),
      appStateObserver_(std::move(appStateObserver)) {}

UpdateChecker::~UpdateChecker() {
    for (const auto& observing : observings_) observing->dispose();
}

void UpdateChecker::observeAppState() {
    // The state current at subscription is not a change: only later activations show the notice.
    auto isCurrent = std::make_shared<bool>(true);
    observings_.push_back(
        appStateObserver_->state.producer()
            .filter([isCurrent](AppStateObserver::State state) {
                return !std::exchange(*isCurrent, false) && state == AppStateObserver::State::active;
            })
            .startWithValues(platform::guard(weak_from_this(), [](UpdateChecker& checker, auto) {
                if (checker.persistedAppUpdateInfo_) checker.showOnMain(*checker.persistedAppUpdateInfo_);
            })));
}

void UpdateChecker::check() {
    const auto version =
        platform::Bundle::main().infoValue(platform::kBundleShortVersionStringKey).value_or("");
    observings_.push_back(
        responseJSON(httpClient_->checkVersion(version))
            .take(1)
            .startWithValues(platform::guard(
                weak_from_this(), [](UpdateChecker& checker, const platform::JSONValue& answer) {
                    if (!answer.is_object()) return;
                    QZAppUpdateInfo info;
                    try {
                        info = platform::JSONDecoder().decodeValue<QZAppUpdateInfo>(answer);
                    } catch (const std::exception&) {
                        return;
                    }
                    checker.didReceive(info);
                })));
}

void UpdateChecker::didReceive(const QZAppUpdateInfo& info) {
    if (info.forced) {
        persistedAppUpdateInfo_ = info;
        settingsService_->connectionForbiddenDueToForceUpdate.setValue(true);
    }
    showOnMain(info);
}

void UpdateChecker::showOnMain(const QZAppUpdateInfo& info) {
    if (platform::RunLoop::isMainThread()) {
        applicationRouter_->showUpdateAlert(info);
        return;
    }
    platform::DispatchQueue::main()->async(
        [router = applicationRouter_, info] { router->showUpdateAlert(info); });
}

}  // namespace mirevan
