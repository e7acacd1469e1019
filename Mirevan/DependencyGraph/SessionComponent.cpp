#include <Mirevan/DependencyGraph/SessionComponent.h>

#include <Mirevan/DependencyGraph/AppComponent.h>
#include <Mirevan/DependencyGraph/AppCoordinatorComponent.h>
#include <Mirevan/DependencyGraph/Resolve.h>
#include <Mirevan/DependencyGraph/SessionCoordinatorComponent.h>
#include <Mirevan/GeneralEntities/Routing/QZRouter.h>
#include <Mirevan/Model/Entities/QZChatEntity.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Networking/Socket/QZSyncService.h>
#include <Mirevan/Services/Chat/ChatRepository.h>
#include <Mirevan/Services/Chat/QZBotOperationsService.h>
#include <Mirevan/Services/ChatSuggestion/SuggestionService.h>
#include <Mirevan/Services/DatabaseStorage/DatabaseStorage.h>
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <Mirevan/Services/Entities/QZPersistenceService.h>
#include <Mirevan/Services/FeatureState/FeatureStateService.h>
#include <Mirevan/Services/FirstMeet/FirstMeetMaintenanceService.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>
#include <Mirevan/Services/RemoteConfig/FeatureFlagsService.h>
#include <Mirevan/Services/RemoteConfig/RemoteConfigAdapter.h>
#include <Mirevan/Services/RemoteConfig/RemoteConfigService.h>
#include <Mirevan/Services/Session/QZIdentityService.h>
#include <Mirevan/Services/Session/QZSessionService.h>
#include <Mirevan/Services/Session/SessionDataWipe.h>
#include <Mirevan/Services/Sync/SendingMessage/QZPostmanService.h>

#include <Core/FileManager.h>
#include <Experiments/FileExperimentsConfigStorage.h>
#include <KeyValueStorage/DistributionEnvironment.h>
#include <KeyValueStorage/KeyValueStorageFactory.h>
#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <MirevanApi/ApiClientFactory.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>

namespace mirevan {

namespace {

constexpr const char* kCacheLifetimeKey = "backend_experiments_config_cache_ttl";
constexpr double kDefaultCacheLifetime = 28'800;

// The identity's token while it still holds `userId`; none once another user (or nobody) is there.
platform::Task<std::optional<std::string>> tokenWhileSignedIn(std::shared_ptr<QZIdentityService> identity,
                                                              std::string userId) {
    if (identity->userId() != userId) co_return std::nullopt;
    co_return identity->authToken();
}

}  // namespace

SessionComponent::SessionComponent(std::shared_ptr<AppCoordinatorComponent> parent,
                                   SessionDependency dependency, UserAuthInfo userInfo)
    : Component(*parent, "SessionComponent"),
      parent_(std::move(parent)),
      dependency_(dependency),
      userInfo_(std::move(userInfo)) {}

SessionComponent::~SessionComponent() = default;

std::shared_ptr<SessionCoordinatorComponent> SessionComponent::makeSessionCoordinatorComponent() {
    return std::make_shared<SessionCoordinatorComponent>(
        shared_from_this(), SessionCoordinatorDependency{dependency_.appComponent, this});
}

std::shared_ptr<ApiClientProtocol> SessionComponent::apiClient() const {
    return apiClient_.get([this] {
        auto* app = dependency_.appComponent;
        // Both closures outlive a logout: the client is still held by whatever was built from this
        // session. They act only while the identity service still holds this session's user, so an
        // old session's request neither signs as the next user nor logs the next user out on 401.
        UserAuthIdentity identity{userInfo_.userId,
                                  [identityService = app->identityService(), userId = userInfo_.userId] {
                                      return tokenWhileSignedIn(identityService, userId);
                                  }};
        // The client outlives the session (feature availability keeps the last session's flags, and
        // with them this client, until the next login): it must not keep the session's services
        // alive with it.
        auto logout =
            platform::guard(std::weak_ptr(app->identityService()), std::weak_ptr(app->sessionService()),
                            [userId = userInfo_.userId](QZIdentityService& identityService,
                                                        QZSessionService& sessionService) {
                                if (identityService.userId() == userId) sessionService.innerLogout();
                            });
        return app->apiClientFactory()->makeAuthorizedClient(std::move(identity), std::move(logout));
    });
}

std::shared_ptr<KeyValueStoring> SessionComponent::personalSecureStorage() const {
    return personalSecureStorage_.get(
        [this] { return KeyValueStorageFactory().makePersonalSecureStorage(userInfo_.userId); });
}

std::shared_ptr<KeyValueStoring> SessionComponent::personalDefaultsStorageNew() const {
    return personalDefaultsStorageNew_.get(
        [this] { return KeyValueStorageFactory().makePersonalDefaultsStorage(userInfo_.userId); });
}

std::shared_ptr<PersonalDefaultsStorage> SessionComponent::personalDefaultsStorage() const {
    return personalDefaultsStorage_.get([] { return PersonalDefaultsStorage::shared(); });
}

std::shared_ptr<Database::Storage> SessionComponent::databaseStorage() const {
    // The process-wide storage, as the object module binds it.
    return databaseStorage_.get(
        [this] { return resolve<Database::Storage>(dependency_.appComponent->injector()); });
}

std::shared_ptr<QZPersistenceService> SessionComponent::persistenceService() const {
    return persistenceService_.get(
        [this] { return resolve<QZPersistenceService>(dependency_.appComponent->injector()); });
}

std::shared_ptr<QZEntityStorageService> SessionComponent::entityStorageService() const {
    return entityStorageService_.get(
        [this] { return resolve<QZEntityStorageService>(dependency_.appComponent->injector()); });
}

std::shared_ptr<QZSyncService> SessionComponent::syncService() const {
    return syncService_.get([this] { return resolve<QZSyncService>(dependency_.appComponent->injector()); });
}

std::shared_ptr<QZPostmanService> SessionComponent::postmanService() const {
    return postmanService_.get(
        [this] { return resolve<QZPostmanService>(dependency_.appComponent->injector()); });
}

std::shared_ptr<QZBotOperationsService> SessionComponent::botOperationService() const {
    return botOperationService_.get(
        [this] { return resolve<QZBotOperationsService>(dependency_.appComponent->injector()); });
}

std::shared_ptr<QZRouter> SessionComponent::sessionRouter() const {
    return sessionRouter_.get([this] { return resolve<QZRouter>(dependency_.appComponent->injector()); });
}

std::shared_ptr<FeatureStateService> SessionComponent::featureStateService() const {
    return featureStateService_.get([] { return FeatureStateService::shared(); });
}

std::shared_ptr<FirstMeetMaintenanceService> SessionComponent::meetMirevanService() const {
    return meetMirevanService_.get(
        [this] { return resolve<FirstMeetMaintenanceService>(dependency_.appComponent->injector()); });
}

std::shared_ptr<ChatSuggestion::SuggestionService> SessionComponent::topicsService() const {
    return topicsService_.get([this] {
        return std::make_shared<ChatSuggestion::SuggestionService>(dependency_.appComponent->socketClient(),
                                                                   personalDefaultsStorage());
    });
}

std::shared_ptr<ChatIdProviding> SessionComponent::chatIdProvider() const {
    return chatIdProvider_.get([]() -> std::shared_ptr<ChatIdProviding> {
        const auto chat = QZChatEntity::myChat();
        return std::make_shared<ChatRepository>(chat ? chat->id : std::string());
    });
}

platform::Task<void> SessionComponent::prepare() {
    const auto self = shared_from_this();
    co_await platform::switchTo(platform::DispatchQueue::main());
    auto* app = dependency_.appComponent;
    const auto cache = backendExperimentsFolder();
    auto store = std::make_shared<FileExperimentsConfigStorage>(userInfo_.userId, cache);
    std::optional<double> remoteLifetime;
    if (const auto config = app->remoteConfigService()->config())
        remoteLifetime = config->numberValue(kCacheLifetimeKey);
    FeatureFlagsService::ForcedValue forced;
    if (currentDistributionEnvironment() != DistributionEnvironment::store)
        forced = FeatureFlagsService::developerForcedValue();
    featureFlagsService_ = std::make_shared<FeatureFlagsService>(
        apiClient(), std::move(store), remoteLifetime.value_or(kDefaultCacheLifetime), std::move(forced));
    auto loading = featureFlagsService_->loadInitialConfiguration();
    co_await std::move(loading);
    co_await platform::switchTo(platform::DispatchQueue::main());
    app->featureAvailabilityService()->featureFlagsService = featureFlagsService_;
}

void SessionComponent::cleanUp() {
    // The stores are read here, on the caller's thread, and emptied on the pool: a store nobody read
    // during the session is made just to be emptied.
    [](std::shared_ptr<KeyValueStoring> secure,
       std::shared_ptr<KeyValueStoring> defaults) -> platform::Task<void> {
        secure->removeAll();
        defaults->removeAll();
        co_return;
    }(personalSecureStorage(), personalDefaultsStorageNew())
                                                         .detach(platform::DispatchQueue::global());
}

}  // namespace mirevan
