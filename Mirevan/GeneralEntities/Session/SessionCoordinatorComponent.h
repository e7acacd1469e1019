#pragma once

#include <Mirevan/GeneralEntities/Flows/UserAuthInfo.h>
#include <Mirevan/GeneralEntities/Session/SessionCoordinator.h>
#include <Mirevan/GeneralEntities/Session/SessionDaemonsHolder.h>
#include <Mirevan/GeneralEntities/Session/SessionDependencyInjector.h>

#include <functional>
#include <memory>
#include <vector>

namespace mirevan::Database {
class Storage;
}

namespace mirevan {

class APNService;
class FeatureAvailabilityService;
class PersonalDefaultsStorage;
class QZIdentityService;
class QZSessionService;
class QZSettingsService;
class QZSocketClient;
class SessionRootDependencyInjector;
class UsersInteracting;

// Builds the session coordinator of one signed-in session with its interactor, its injectors and
// its daemons, and is the coordinator's elements factory.
class SessionCoordinatorComponent : public SessionCoordinatorElementsFactory,
                                    public std::enable_shared_from_this<SessionCoordinatorComponent> {
public:
    using ScreenMaker = std::function<std::shared_ptr<platform::ui::UIViewController>()>;

    struct Dependencies {
        UserAuthInfo userInfo;
        std::shared_ptr<QZSessionService> sessionService;
        std::shared_ptr<QZSocketClient> socketClient;
        std::shared_ptr<QZIdentityService> identityService;
        std::shared_ptr<UsersInteracting> usersInteractor;
        std::shared_ptr<Database::Storage> databaseStorage;
        std::shared_ptr<APNService> apnService;
        std::shared_ptr<const FeatureAvailabilityService> featureAvailabilityService;
        std::shared_ptr<const QZSettingsService> settingsService;
        // The per-user defaults; the shared instance when none is given.
        std::shared_ptr<PersonalDefaultsStorage> personalDefaultsStorage;
        // Injectors run after the push service's, in this order (the router's screen factory).
        std::vector<std::shared_ptr<SessionInjectorFactory>> injectorFactories;
        SessionDaemonsHolder::Factories daemonFactories;
        // The session's own start step (experiments, feature flags, session services), awaited
        // before anything else of the coordinator's start; and its finish step, run last.
        std::function<platform::Task<void>()> sessionStart;
        std::function<void()> sessionFinish;
        // Screens of other flows; each has a plain stand-in when not given.
        std::function<std::shared_ptr<OnboardingCoordinating>()> onboardingCoordinator;
        std::function<std::shared_ptr<MainSceneCoordinating>(const MainSceneModel&)> mainSceneCoordinator;
        ScreenMaker mainSceneLoadingScreen;
        std::function<std::shared_ptr<platform::ui::UIViewController>(std::function<void(bool)>)>
            pinLockScreen;
        ScreenMaker devSettingsScreen;
    };

    explicit SessionCoordinatorComponent(Dependencies dependencies);
    ~SessionCoordinatorComponent() override;

    // A new coordinator for the session; its setup holds this component.
    std::shared_ptr<SessionCoordinator> makeSessionCoordinator();

    std::shared_ptr<OnboardingCoordinating> makeOnboardingCoordinator() override;
    std::shared_ptr<MainSceneCoordinating> makeMainSceneCoordinator(const MainSceneModel& model) override;
    std::shared_ptr<platform::ui::UIViewController> makeMainSceneLoadingScreen() override;
    std::shared_ptr<platform::ui::UIViewController> makePinLockScreen(
        std::function<void(bool)> callback) override;
    std::shared_ptr<platform::ui::UIViewController> makeSessionDevSettingsScreen() override;

    const std::shared_ptr<SessionRootDependencyInjector>& rootInjector() const { return rootInjector_; }
    const std::shared_ptr<SessionDaemonsHolder>& daemonsHolder() const { return daemonsHolder_; }

private:
    static platform::Task<void> start(std::shared_ptr<SessionCoordinatorComponent> self);
    void sessionDidStart();
    void finish();

    Dependencies deps_;
    std::shared_ptr<SessionRootDependencyInjector> rootInjector_;
    std::shared_ptr<SessionDaemonsHolder> daemonsHolder_;
    // The run waiting for the session's start; cancelled when the session ends first.
    std::optional<platform::Task<void>> daemonsRun_;
};

}  // namespace mirevan
