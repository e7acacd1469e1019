#pragma once

#include <Mirevan/DependencyGraph/Component.h>
#include <Mirevan/Utilities/QZSingletonInjectorBase.h>

#include <Reactive/AnyCancellable.h>
#include <Runtime/Task.h>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class UserDefaults;
}

namespace mirevan {

class APNService;
class ApiClientFactory;
class AppEventsService;
class AppStateObserver;
class AppURLHandler;
class AppWindowsManager;
class ApplicationRouter;
class AttributionService;
class DeviceIdentityService;
class ExperimentsService;
class FeatureAvailabilityService;
class LanguageService;
class NetworkConfigurationService;
class NetworkLoader;
class QZHTTPClient;
class QZIdentityService;
class QZSessionService;
class QZSettingsService;
class QZSocketClient;
class Reachability;
class RemoteConfigService;
class UpdateChecker;
class UsersInteracting;

// The root of the tree: the services of the whole run, each built or taken on its first read and
// then the same for the run, and the start-up that runs before the first screen is chosen. The
// object-layer services come from `injector` (the default one at launch).
class AppComponent final : public Component, public std::enable_shared_from_this<AppComponent> {
public:
    explicit AppComponent(std::shared_ptr<QZObjectInjector> injector);
    ~AppComponent() override;

    // Logging, analytics, then the remote configuration and the app-data migrations side by side
    // (both awaited), then the shared services and the update check; returns on the main thread.
    platform::Task<void> startUp();
    // The same, then `completion` on the main thread.
    platform::Task<void> setUp(std::function<void()> completion);

    QZObjectInjector& injector() const { return *injector_; }

    // Object-layer singletons.
    std::shared_ptr<QZIdentityService> identityService() const;
    std::shared_ptr<QZSessionService> sessionService() const;
    std::shared_ptr<QZSettingsService> settingsService() const;
    std::shared_ptr<QZHTTPClient> httpClient() const;
    std::shared_ptr<QZSocketClient> socketClient() const;
    std::shared_ptr<AppEventsService> appEventsService() const;

    // The process's shared instances, handed out as the tree's own.
    std::shared_ptr<APNService> apnService() const;
    std::shared_ptr<DeviceIdentityService> deviceIdProvider() const;
    std::shared_ptr<ApplicationRouter> applicationRouter() const;
    std::shared_ptr<AttributionService> attributionService() const;
    std::shared_ptr<RemoteConfigService> remoteConfigService() const;
    std::shared_ptr<AppStateObserver> appStateObserver() const;
    std::shared_ptr<platform::UserDefaults> defaultsService() const;
    std::shared_ptr<ExperimentsService> experimentsService() const;
    std::shared_ptr<Reachability> reachability() const;
    std::shared_ptr<LanguageService> languageService() const;
    std::shared_ptr<AppWindowsManager> appWindowsManager() const;
    std::shared_ptr<FeatureAvailabilityService> featureAvailabilityService() const;
    std::shared_ptr<AppURLHandler> appURLHandler() const;

    // Built here, once.
    std::shared_ptr<NetworkLoader> networkLoader() const;
    std::shared_ptr<NetworkConfigurationService> networkConfigurationService() const;
    std::shared_ptr<UpdateChecker> updateChecker() const;
    std::shared_ptr<UsersInteracting> usersInteractor() const;

    // A new factory on every read, so the environment follows the current host and language.
    std::shared_ptr<ApiClientFactory> apiClientFactory() const;

private:
    // The app's language as the experiments allow it, and again at every new user.
    void configureLanguage();

    std::shared_ptr<QZObjectInjector> injector_;
    std::optional<platform::AnyCancellable> languageSwitchSubscription_;

    Scoped<QZIdentityService> identityService_;
    Scoped<QZSessionService> sessionService_;
    Scoped<QZSettingsService> settingsService_;
    Scoped<QZHTTPClient> httpClient_;
    Scoped<QZSocketClient> socketClient_;
    Scoped<AppEventsService> appEventsService_;
    Scoped<APNService> apnService_;
    Scoped<DeviceIdentityService> deviceIdProvider_;
    Scoped<ApplicationRouter> applicationRouter_;
    Scoped<AttributionService> attributionService_;
    Scoped<RemoteConfigService> remoteConfigService_;
    Scoped<AppStateObserver> appStateObserver_;
    Scoped<platform::UserDefaults> defaultsService_;
    Scoped<ExperimentsService> experimentsService_;
    Scoped<Reachability> reachability_;
    Scoped<LanguageService> languageService_;
    Scoped<AppWindowsManager> appWindowsManager_;
    Scoped<FeatureAvailabilityService> featureAvailabilityService_;
    Scoped<AppURLHandler> appURLHandler_;
    Scoped<NetworkLoader> networkLoader_;
    Scoped<NetworkConfigurationService> networkConfigurationService_;
    Scoped<UpdateChecker> updateChecker_;
    Scoped<UsersInteracting> usersInteractor_;
};

}  // namespace mirevan
