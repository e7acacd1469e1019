#include <Mirevan/DependencyGraph/AppComponent.h>

#include <Mirevan/DependencyGraph/Resolve.h>
#include <Mirevan/GeneralEntities/Routing/ApplicationRouter.h>
#include <Mirevan/GeneralEntities/URLHandling/AppURLHandler.h>
#include <Mirevan/GeneralEntities/UpdateChecker/UpdateChecker.h>
#include <Mirevan/GeneralEntities/Windows/AppWindowsManager.h>
#include <Mirevan/Networking/NetworkLoader/NetworkLoader.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Services/APNs/APNService.h>
#include <Mirevan/Services/AppEvents/AppEventsService.h>
#include <Mirevan/Services/Application/AppStateObserver.h>
#include <Mirevan/Services/DatabaseStorage/MigrationService.h>
#include <Mirevan/Services/Language/LanguageService.h>
#include <Mirevan/Services/NetworkConfiguration/NetworkConfigurationService.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>
#include <Mirevan/Services/RemoteConfig/RemoteConfigService.h>
#include <Mirevan/Services/Session/DeviceIdentityService.h>
#include <Mirevan/Services/Session/QZIdentityService.h>
#include <Mirevan/Services/Session/QZSessionService.h>
#include <Mirevan/Services/Session/QZSettingsService.h>
#include <Mirevan/Services/Session/ServerHostProvider.h>
#include <Mirevan/Services/Users/UsersInteractor.h>
#include <Mirevan/Utilities/DefaultsStorage.h>
#include <Mirevan/Utilities/Logging/LoggingStartup.h>
#include <Mirevan/Utilities/Reachability.h>

#include <Analytics/Analytics.h>
#include <Analytics/AttributionService.h>
#include <CommonAssets/L10n.h>
#include <Experiments/ExperimentsService.h>
#include <KeyValueStorage/DevConfiguration.h>
#include <Logger/Logger.h>
#include <MirevanApi/ApiClientFactory.h>
#include <Reactive/MapOperators.h>
#include <Reactive/Sink.h>
#include <Runtime/Actor.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <Services/IdentityApp.h>

#include <cstdlib>

namespace mirevan {

AppComponent::AppComponent(std::shared_ptr<QZObjectInjector> injector)
    : Component("AppComponent"), injector_(std::move(injector)) {}
AppComponent::~AppComponent() = default;

std::shared_ptr<QZIdentityService> AppComponent::identityService() const {
    return identityService_.get([this] { return resolve<QZIdentityService>(*injector_); });
}
std::shared_ptr<QZSessionService> AppComponent::sessionService() const {
    return sessionService_.get([this] { return resolve<QZSessionService>(*injector_); });
}
std::shared_ptr<QZSettingsService> AppComponent::settingsService() const {
    return settingsService_.get([this] { return resolve<QZSettingsService>(*injector_); });
}
std::shared_ptr<QZHTTPClient> AppComponent::httpClient() const {
    return httpClient_.get([this] { return resolve<QZHTTPClient>(*injector_); });
}
std::shared_ptr<QZSocketClient> AppComponent::socketClient() const {
    return socketClient_.get([this] { return resolve<QZSocketClient>(*injector_); });
}
std::shared_ptr<AppEventsService> AppComponent::appEventsService() const {
    return appEventsService_.get([this] { return resolve<AppEventsService>(*injector_); });
}

std::shared_ptr<APNService> AppComponent::apnService() const {
    return apnService_.get([] { return APNService::shared(); });
}
std::shared_ptr<DeviceIdentityService> AppComponent::deviceIdProvider() const {
    return deviceIdProvider_.get([] { return DeviceIdentityService::shared(); });
}
std::shared_ptr<ApplicationRouter> AppComponent::applicationRouter() const {
    return applicationRouter_.get([] { return ApplicationRouter::shared(); });
}
std::shared_ptr<AttributionService> AppComponent::attributionService() const {
    return attributionService_.get([] { return AttributionService::shared(); });
}
std::shared_ptr<RemoteConfigService> AppComponent::remoteConfigService() const {
    return remoteConfigService_.get([] { return RemoteConfigService::shared(); });
}
std::shared_ptr<AppStateObserver> AppComponent::appStateObserver() const {
    return appStateObserver_.get([] { return AppStateObserver::shared(); });
}
std::shared_ptr<platform::UserDefaults> AppComponent::defaultsService() const {
    return defaultsService_.get([] { return Mirevan::DefaultsStorage::shared(); });
}
std::shared_ptr<ExperimentsService> AppComponent::experimentsService() const {
    return experimentsService_.get([] { return ExperimentsService::shared(); });
}
std::shared_ptr<Reachability> AppComponent::reachability() const {
    return reachability_.get([] { return Reachability::shared(); });
}
std::shared_ptr<LanguageService> AppComponent::languageService() const {
    return languageService_.get([] { return LanguageService::shared(); });
}
std::shared_ptr<AppWindowsManager> AppComponent::appWindowsManager() const {
    return appWindowsManager_.get([] { return AppWindowsManager::shared(); });
}
std::shared_ptr<FeatureAvailabilityService> AppComponent::featureAvailabilityService() const {
    return featureAvailabilityService_.get([] { return FeatureAvailabilityService::shared(); });
}
std::shared_ptr<AppURLHandler> AppComponent::appURLHandler() const {
    return appURLHandler_.get([] { return AppURLHandler::shared(); });
}

std::shared_ptr<NetworkLoader> AppComponent::networkLoader() const {
    return networkLoader_.get([this] { return std::make_shared<NetworkLoader>(httpClient()); });
}
std::shared_ptr<NetworkConfigurationService> AppComponent::networkConfigurationService() const {
    return networkConfigurationService_.get([this] {
        return NetworkConfigurationService::make(httpClient(), socketClient(), languageService());
    });
}
std::shared_ptr<UpdateChecker> AppComponent::updateChecker() const {
    return updateChecker_.get([this] {
        return UpdateChecker::make(applicationRouter(), settingsService(), httpClient(), appStateObserver());
    });
}
std::shared_ptr<UsersInteracting> AppComponent::usersInteractor() const {
    return usersInteractor_.get([this]() -> std::shared_ptr<UsersInteracting> {
        return std::make_shared<UsersInteractor>(identityService(), sessionService());
    });
}

std::shared_ptr<ApiClientFactory> AppComponent::apiClientFactory() const {
    // The custom host of a test installation, else the host of the current language.
    return std::make_shared<ApiClientFactory>(MirevanApiEnvironment(ServerHostProvider::shared()->host()),
                                              deviceIdProvider()->deviceId());
}

namespace {
platform::Task<void> runRemoteConfiguration(std::shared_ptr<RemoteConfigService> service) {
    co_await service->start();
}
platform::Task<void> runMigrations() {
    co_await MigrationService::shared().migrate();
}
}  // namespace

platform::Task<void> AppComponent::startUp() {
    const auto self = shared_from_this();
    co_await platform::switchTo(platform::DispatchQueue::main());
    startLogging(DevConfiguration::shared());
    Analytics::setUpAppOutputs();
    // The identity-service instance "auth" (Apple and Google sign-in), where the run names one.
    if (std::getenv("MIREVAN_IDENTITY_OPTIONS")) platform::services::IdentityApp::configureFromEnvironment();
    // The remote configuration and the migrations run side by side; both are awaited.
    auto remote = runRemoteConfiguration(remoteConfigService());
    remote.start(platform::DispatchQueue::main());
    auto migrations = runMigrations();
    migrations.start(platform::DispatchQueue::main());
    try {
        co_await std::move(remote);
    } catch (const std::exception& error) {
        LogError(std::string("The remote configuration did not start: ") + error.what());
    }
    co_await std::move(migrations);
    co_await platform::switchTo(platform::DispatchQueue::main());
    configureLanguage();
    networkConfigurationService();
    updateChecker()->check();
}

void AppComponent::configureLanguage() {
    auto language = languageService();
    auto experiments = experimentsService();
    if (experiments->isEnabled(ExperimentsService::ExperimentFeature::localization)) {
        language->setLanguage(language->currentLanguage());
    } else {
        L10n::update(L10n::baseLocale());
    }
    // Japanese stays only while the switch experiment allows it, checked again for every user.
    languageSwitchSubscription_ =
        usersInteractor()->userIdPublisher() |
        platform::filter([](const std::optional<std::string>& id) { return id.has_value(); }) |
        platform::removeDuplicates() |
        platform::sink(
            platform::guard(std::weak_ptr(language),
                            [experiments](LanguageService& service, const std::optional<std::string>&) {
                                service.applyLocalizationSwitch(*experiments);
                            }));
}

platform::Task<void> AppComponent::setUp(std::function<void()> completion) {
    const auto self = shared_from_this();
    co_await startUp();
    co_await platform::switchTo(platform::DispatchQueue::main());
    if (completion) completion();
}

}  // namespace mirevan
