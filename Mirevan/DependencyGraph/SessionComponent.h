#pragma once

#include <Mirevan/DependencyGraph/Component.h>
#include <Mirevan/GeneralEntities/Flows/UserAuthInfo.h>

#include <Runtime/Task.h>

#include <memory>

namespace mirevan::Database {
class Storage;
}
namespace mirevan::ChatSuggestion {
class SuggestionService;
}

namespace mirevan {

class ApiClientProtocol;
class AppComponent;
class AppCoordinatorComponent;
class FeatureFlagsService;
class FeatureStateService;
class FirstMeetMaintenanceService;
class KeyValueStoring;
class PersonalDefaultsStorage;
class QZBotOperationsService;
class QZEntityStorageService;
class QZPersistenceService;
class QZPostmanService;
class QZRouter;
class QZSyncService;
class SessionCoordinatorComponent;

struct SessionDependency {
    AppComponent* appComponent;
};

// One login: the services that live exactly as long as the signed-in session, each built on its
// first read. `prepare` opens the session, `cleanUp` empties this user's own stores at its end.
class SessionComponent final : public Component, public std::enable_shared_from_this<SessionComponent> {
public:
    SessionComponent(std::shared_ptr<AppCoordinatorComponent> parent, SessionDependency dependency,
                     UserAuthInfo userInfo);
    ~SessionComponent() override;

    const UserAuthInfo& userInfo() const { return userInfo_; }
    const SessionDependency& dependency() const { return dependency_; }

    // Loads this user's feature flags and hands them to feature availability. Main thread; never fails.
    platform::Task<void> prepare();
    // Starts emptying the user's "personal.secure." and "personal.defaults." stores and returns.
    void cleanUp();

    // The only child: a new coordinator component under this session.
    std::shared_ptr<SessionCoordinatorComponent> makeSessionCoordinatorComponent();

    // Signs requests as this session's user, only while the identity service holds that user.
    std::shared_ptr<ApiClientProtocol> apiClient() const;
    std::shared_ptr<KeyValueStoring> personalSecureStorage() const;
    std::shared_ptr<KeyValueStoring> personalDefaultsStorageNew() const;
    std::shared_ptr<PersonalDefaultsStorage> personalDefaultsStorage() const;
    std::shared_ptr<Database::Storage> databaseStorage() const;
    std::shared_ptr<QZPersistenceService> persistenceService() const;
    std::shared_ptr<QZEntityStorageService> entityStorageService() const;
    std::shared_ptr<QZSyncService> syncService() const;
    std::shared_ptr<QZPostmanService> postmanService() const;
    std::shared_ptr<QZBotOperationsService> botOperationService() const;
    std::shared_ptr<QZRouter> sessionRouter() const;
    std::shared_ptr<FeatureStateService> featureStateService() const;
    std::shared_ptr<FirstMeetMaintenanceService> meetMirevanService() const;
    std::shared_ptr<ChatSuggestion::SuggestionService> topicsService() const;

    // The flags `prepare` loaded; none before.
    const std::shared_ptr<FeatureFlagsService>& featureFlagsService() const { return featureFlagsService_; }

private:
    std::shared_ptr<AppCoordinatorComponent> parent_;
    SessionDependency dependency_;
    const UserAuthInfo userInfo_;
    std::shared_ptr<FeatureFlagsService> featureFlagsService_;

    Scoped<ApiClientProtocol> apiClient_;
    Scoped<KeyValueStoring> personalSecureStorage_;
    Scoped<KeyValueStoring> personalDefaultsStorageNew_;
    Scoped<PersonalDefaultsStorage> personalDefaultsStorage_;
    Scoped<Database::Storage> databaseStorage_;
    Scoped<QZPersistenceService> persistenceService_;
    Scoped<QZEntityStorageService> entityStorageService_;
    Scoped<QZSyncService> syncService_;
    Scoped<QZPostmanService> postmanService_;
    Scoped<QZBotOperationsService> botOperationService_;
    Scoped<QZRouter> sessionRouter_;
    Scoped<FeatureStateService> featureStateService_;
    Scoped<FirstMeetMaintenanceService> meetMirevanService_;
    Scoped<ChatSuggestion::SuggestionService> topicsService_;
};

}  // namespace mirevan
