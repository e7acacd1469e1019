#include <Mirevan/DependencyGraph/AppComponent.h>

#include <Mirevan/GeneralEntities/Flows/PlaceholderFlows.h>
#include <Mirevan/GeneralEntities/Routing/ApplicationRouter.h>
#include <Mirevan/GeneralEntities/URLHandling/AppURLHandler.h>
#include <Mirevan/GeneralEntities/UpdateChecker/UpdateChecker.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Services/APNs/APNService.h>
#include <Mirevan/Services/Application/AppStateObserver.h>
#include <Mirevan/Services/DatabaseStorage/DatabaseStorage.h>
#include <Mirevan/Services/DatabaseStorage/MigrationService.h>
#include <Mirevan/Services/Language/LanguageService.h>
#include <Mirevan/Services/NetworkConfiguration/NetworkConfigurationService.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>
#include <Mirevan/Services/RemoteConfig/RemoteConfigService.h>
#include <Mirevan/Services/Session/QZIdentityService.h>
#include <Mirevan/Services/Session/QZSessionService.h>
#include <Mirevan/Services/Session/QZSettingsService.h>
#include <Mirevan/Services/Users/UsersInteractor.h>
#include <Mirevan/Utilities/Logging/LoggingStartup.h>

#include <Analytics/Analytics.h>
#include <KeyValueStorage/DevConfiguration.h>
#include <Logger/Logger.h>
#include <Runtime/Actor.h>
#include <Runtime/DispatchQueue.h>
#include <UI/UI.h>

namespace mirevan {

AppComponent::AppComponent(std::shared_ptr<QZObjectInjector> injector) : injector_(std::move(injector)) {}
AppComponent::~AppComponent() = default;

const std::shared_ptr<UsersInteracting>& AppComponent::usersInteractor() {
    if (!usersInteractor_)
        usersInteractor_ = std::make_shared<UsersInteractor>(injector_->instance<QZIdentityService>(),
                                                             injector_->instance<QZSessionService>());
    return usersInteractor_;
}

const std::shared_ptr<UpdateChecker>& AppComponent::updateChecker() {
    if (!updateChecker_)
        updateChecker_ =
            UpdateChecker::make(ApplicationRouter::shared(), injector_->instance<QZSettingsService>(),
                                injector_->instance<QZHTTPClient>(), AppStateObserver::shared());
    return updateChecker_;
}

namespace {
platform::Task<void> runRemoteConfiguration() {
    co_await RemoteConfigService::shared()->start();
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
    // The remote configuration and the migrations run side by side; both are awaited.
    auto remote = runRemoteConfiguration();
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
    usersInteractor();
    networkConfiguration_ =
        NetworkConfigurationService::make(injector_->instance<QZHTTPClient>(),
                                          injector_->instance<QZSocketClient>(), LanguageService::shared());
    updateChecker()->check();
}

AppCoordinatorComponent::AppCoordinatorComponent(std::shared_ptr<AppComponent> parent)
    : parent_(std::move(parent)) {}

std::shared_ptr<AppCoordinator> AppCoordinatorComponent::makeAppCoordinator(AppCoordinator::Setup setup) {
    AppCoordinator::Dependencies dependencies;
    dependencies.elementsFactory = shared_from_this();
    dependencies.usersInteractor = parent_->usersInteractor();
    dependencies.urlHandler = AppURLHandler::shared();
    dependencies.applicationRouter = ApplicationRouter::shared();
    dependencies.isOnetimeTokenAuthAvailable = [] {
        return FeatureAvailabilityService::shared()->isAvailable(AppFeature::onetimeTokenAuth);
    };
    dependencies.setup = std::move(setup);
    return AppCoordinator::make(std::move(dependencies));
}

std::shared_ptr<AuthCoordinating> AppCoordinatorComponent::makeAuthCoordinator() {
    return std::make_shared<PlaceholderAuthCoordinator>();
}

std::shared_ptr<SessionCoordinating> AppCoordinatorComponent::makeSessionCoordinator(
    const UserAuthInfo& info) {
    auto& injector = parent_->injector();
    SessionCoordinatorComponent::Dependencies deps;
    deps.userInfo = info;
    deps.sessionService = injector.instance<QZSessionService>();
    deps.socketClient = injector.instance<QZSocketClient>();
    deps.identityService = injector.instance<QZIdentityService>();
    deps.usersInteractor = parent_->usersInteractor();
    deps.databaseStorage = Database::Storage::shared();
    deps.apnService = APNService::shared();
    deps.featureAvailabilityService = FeatureAvailabilityService::shared();
    deps.settingsService = injector.instance<QZSettingsService>();
    if (parent_->customizeSession) parent_->customizeSession(deps);
    return std::make_shared<SessionCoordinatorComponent>(std::move(deps))->makeSessionCoordinator();
}

platform::ui::AnyView AppCoordinatorComponent::makeSendMailView(const MailModel& model,
                                                                std::function<void()> onFinish) {
    (void)model;
    return placeholderScreen("placeholder_mail", {}, "placeholder_close", std::move(onFinish));
}

platform::ui::AnyView AppCoordinatorComponent::makeBrowserView(const platform::URL& url,
                                                               std::function<void()> onDismiss) {
    (void)url;
    return placeholderScreen("placeholder_browser", {}, "placeholder_close", std::move(onDismiss));
}

std::shared_ptr<platform::ui::UIViewController> AppCoordinatorComponent::makeDevSettingsScreen() {
    return placeholderScreenController("placeholder_dev_settings");
}

}  // namespace mirevan
