#include <Mirevan/DependencyGraph/SessionCoordinatorComponent.h>

#include <Mirevan/DependencyGraph/APNServiceInjectorComponent.h>
#include <Mirevan/DependencyGraph/AppComponent.h>
#include <Mirevan/DependencyGraph/MainSceneCoordinatorComponent.h>
#include <Mirevan/DependencyGraph/OnboardingComponent.h>
#include <Mirevan/DependencyGraph/SessionComponent.h>
#include <Mirevan/DependencyGraph/SessionDaemonsHolderComponent.h>
#include <Mirevan/DependencyGraph/SessionRootInjectiorComponent.h>
#include <Mirevan/DependencyGraph/SessionRouterInjectorComponent.h>
#include <Mirevan/GeneralEntities/Onboarding/OnboardingCoordinator.h>
#include <Mirevan/GeneralEntities/Onboarding/OnboardingInteractor.h>
#include <Mirevan/GeneralEntities/Session/SessionDaemonsHolder.h>
#include <Mirevan/GeneralEntities/Session/SessionInteractor.h>
#include <Mirevan/GeneralEntities/Session/SessionRootDependencyInjector.h>
#include <Mirevan/Services/Session/QZIdentityService.h>

#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <Runtime/DispatchQueue.h>
#include <UI/Kit/Controllers/UIViewController.h>

#include <optional>

namespace mirevan {

namespace {

// What the session's start and finish share: the injectors, the daemons and the run that waits to
// build them. It lives in the setup's closures, as long as the session coordinator.
struct SessionEdges {
    std::shared_ptr<SessionRootDependencyInjector> rootInjector;
    std::shared_ptr<SessionDaemonsHolder> daemonsHolder;
    std::optional<platform::Task<void>> daemonsRun;

    ~SessionEdges() {
        if (daemonsRun) daemonsRun->cancel();
    }
};

platform::Task<void> startSession(std::function<platform::Task<void>()> prepareSession,
                                  std::shared_ptr<SessionComponent> session,
                                  std::shared_ptr<SessionEdges> edges) {
    auto preparation = prepareSession();
    co_await std::move(preparation);
    co_await platform::switchTo(platform::DispatchQueue::main());
    if (session->userInfo().source == UserAuthInfo::Source::signUp)
        OnboardingInteractor(session->personalDefaultsStorage()).setOnboardingNeeded(true);
    edges->rootInjector->start();
    // The handle is kept so that the session's end can cancel a run still waiting for the start:
    // left running, it would build this session's daemons inside the next one.
    auto run = edges->daemonsHolder->run();
    run.start(platform::DispatchQueue::main());
    edges->daemonsRun = std::move(run);
}

}  // namespace

SessionCoordinatorComponent::SessionCoordinatorComponent(std::shared_ptr<SessionComponent> parent,
                                                         SessionCoordinatorDependency dependency)
    : Component(*parent, "SessionCoordinatorComponent"),
      parent_(std::move(parent)),
      dependency_(dependency) {}

SessionCoordinatorComponent::~SessionCoordinatorComponent() = default;

std::shared_ptr<SessionInteractor> SessionCoordinatorComponent::makeSessionInteractor() const {
    auto* session = dependency_.sessionComponent;
    return std::make_shared<SessionInteractor>(session->databaseStorage(), session->userInfo().userId);
}

SessionCoordinator::Setup SessionCoordinatorComponent::makeSessionSetup(
    std::function<platform::Task<void>()> prepareSession, std::function<void()> cleanUpSession) {
    auto rootInjectorComponent = std::make_shared<SessionRootInjectiorComponent>(shared_from_this());
    std::vector<std::shared_ptr<SessionInjectorFactory>> factories{
        rootInjectorComponent->makeAPNServiceInjectorComponent(),
        rootInjectorComponent->makeSessionRouterInjectorComponent()};
    auto edges = std::make_shared<SessionEdges>();
    edges->rootInjector = std::make_shared<SessionRootDependencyInjector>(std::move(factories));
    edges->daemonsHolder = SessionDaemonsHolderComponent(
                               shared_from_this(), {dependency_.appComponent, dependency_.sessionComponent})
                               .daemonsHolder();
    // The injectors' components hold this component and the session's up to the root.
    auto onStart = [prepareSession = std::move(prepareSession), session = parent_, edges] {
        return startSession(prepareSession, session, edges);
    };
    auto onFinish = [edges, cleanUpSession = std::move(cleanUpSession)] {
        edges->rootInjector->finish();
        if (edges->daemonsRun) edges->daemonsRun->cancel();
        cleanUpSession();
    };
    return {std::move(onStart), std::move(onFinish)};
}

std::shared_ptr<SessionCoordinator> SessionCoordinatorComponent::makeCoordinator(
    std::function<platform::Task<void>()> prepareSession, std::function<void()> cleanUpSession) {
    auto* app = dependency_.appComponent;
    auto* session = dependency_.sessionComponent;
    auto sessionInteractor = makeSessionInteractor();
    auto onboardingInteractor = std::make_shared<OnboardingInteractor>(session->personalDefaultsStorage());
    // The identity service is the passcode lock's controller.
    std::shared_ptr<PinLockControlling> pinLockController = app->identityService();
    auto setup = makeSessionSetup(std::move(prepareSession), std::move(cleanUpSession));
    return std::make_shared<SessionCoordinator>(std::move(sessionInteractor), shared_from_this(),
                                                std::move(onboardingInteractor), std::move(pinLockController),
                                                app->usersInteractor(), std::move(setup));
}

std::shared_ptr<OnboardingCoordinating> SessionCoordinatorComponent::makeOnboardingCoordinator() {
    return std::make_shared<OnboardingComponent>(
               shared_from_this(),
               OnboardingDependency{dependency_.appComponent, dependency_.sessionComponent})
        ->makeOnboardingCoordinator();
}

std::shared_ptr<MainSceneCoordinating> SessionCoordinatorComponent::makeMainSceneCoordinator(
    const MainSceneModel& model) {
    return std::make_shared<MainSceneCoordinatorComponent>(
               shared_from_this(),
               MainSceneCoordinatorDependency{dependency_.appComponent, dependency_.sessionComponent}, model)
        ->makeMainSceneCoordinator();
}

std::shared_ptr<platform::ui::UIViewController> SessionCoordinatorComponent::makeMainSceneLoadingScreen() {
    return std::make_shared<platform::ui::UIViewController>();
}

std::shared_ptr<platform::ui::UIViewController> SessionCoordinatorComponent::makePinLockScreen(
    std::function<void(bool)> callback) {
    (void)callback;
    return std::make_shared<platform::ui::UIViewController>();
}

std::shared_ptr<platform::ui::UIViewController> SessionCoordinatorComponent::makeSessionDevSettingsScreen() {
    return std::make_shared<platform::ui::UIViewController>();
}

}  // namespace mirevan
