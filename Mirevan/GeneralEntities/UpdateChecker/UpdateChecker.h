#pragma once

#include <Mirevan/Services/Entities/QZAppUpdateInfo.h>

#include <Reactive/Disposable.h>

#include <memory>
#include <optional>
#include <vector>

namespace mirevan {

class AppStateObserver;
class ApplicationRouter;
class QZHTTPClient;
class QZSettingsService;

// Asks the backend once per launch whether this version may still be used and shows its notice. A
// forced notice has no cancel button, keeps the chat socket from connecting for the run, and comes
// back each time the app becomes active. Failures are silent. Main thread only.
class UpdateChecker : public std::enable_shared_from_this<UpdateChecker> {
public:
    // Starts following the app's state.
    static std::shared_ptr<UpdateChecker> make(std::shared_ptr<ApplicationRouter> applicationRouter,
                                               std::shared_ptr<QZSettingsService> settingsService,
                                               std::shared_ptr<QZHTTPClient> httpClient,
                                               std::shared_ptr<AppStateObserver> appStateObserver);
    ~UpdateChecker();

    void check();
    // The name other packages know the check by.
    void start() { check(); }

    const std::optional<QZAppUpdateInfo>& persistedAppUpdateInfo() const { return persistedAppUpdateInfo_; }

    UpdateChecker(std::shared_ptr<ApplicationRouter> applicationRouter,
                  std::shared_ptr<QZSettingsService> settingsService,
                  std::shared_ptr<QZHTTPClient> httpClient,
                  std::shared_ptr<AppStateObserver> appStateObserver);

private:
    void observeAppState();
    void didReceive(const QZAppUpdateInfo& info);
    void showOnMain(const QZAppUpdateInfo& info);

    std::shared_ptr<ApplicationRouter> applicationRouter_;
    std::shared_ptr<QZSettingsService> settingsService_;
    std::shared_ptr<QZHTTPClient> httpClient_;
    std::shared_ptr<AppStateObserver> appStateObserver_;
    std::optional<QZAppUpdateInfo> persistedAppUpdateInfo_;
    std::vector<platform::DisposablePtr> observings_;
};

}  // namespace mirevan
