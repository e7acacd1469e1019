#include <Mirevan/GeneralEntities/Session/SessionCoordinatorComponent.h>

#include <Mirevan/GeneralEntities/MainScene/MainSceneCoordinator.h>
#include <Mirevan/GeneralEntities/Onboarding/OnboardingCoordinator.h>
#include <Mirevan/GeneralEntities/Onboarding/OnboardingInteractor.h>
#include <Mirevan/GeneralEntities/Session/APNServiceInjector.h>
#include <Mirevan/GeneralEntities/Session/SessionInteractor.h>
#include <Mirevan/GeneralEntities/Session/SessionRootDependencyInjector.h>
#include <Mirevan/Services/Session/QZIdentityService.h>

#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <UI/Kit/Controllers/UIViewController.h>

namespace mirevan {

namespace {}  // namespace

SessionCoordinatorComponent::SessionCoordinatorComponent(Dependencies dependencies)
    : deps_(std::move(dependencies)) {
    if (!deps_.personalDefaultsStorage) deps_.personalDefaultsStorage = PersonalDefaultsStorage::shared();
    std::vector<std::shared_ptr<SessionInjectorFactory>> factories{
        std::make_shared<APNServiceInjectorComponent>(deps_.apnService, deps_.sessionService,
                                                      deps_.socketClient)};
    factories.insert(factories.end(), deps_.injectorFactories.begin(), deps_.injectorFactories.end());
    rootInjector_ = std::make_shared<SessionRootDependencyInjector>(std::move(factories));
    daemonsHolder_ = std::make_shared<SessionDaemonsHolder>(
        deps_.sessionService,
        SessionDaemonsHolder::makeDaemonBuilders(deps_.featureAvailabilityService, deps_.settingsService,
                                                 deps_.daemonFactories));
}

SessionCoordinatorComponent::~SessionCoordinatorComponent() {
    if (daemonsRun_) daemonsRun_->cancel();
}

std::shared_ptr<SessionCoordinator> SessionCoordinatorComponent::makeSessionCoordinator() {
    auto self = shared_from_this();
    SessionCoordinator::Setup setup{
        [self] { return start(self); },
        [self] { self->finish(); },
    };
    return std::make_shared<SessionCoordinator>(
        std::make_shared<SessionInteractor>(deps_.databaseStorage, deps_.userInfo.userId), self,
        std::make_shared<OnboardingInteractor>(deps_.personalDefaultsStorage), deps_.identityService,
        deps_.usersInteractor, std::move(setup));
}

platform::Task<void> SessionCoordinatorComponent::start(std::shared_ptr<SessionCoordinatorComponent> self) {
    if (self->deps_.sessionStart) {
        auto own = self->deps_.sessionStart();
        co_await std::move(own);
    }
    co_await platform::switchTo(platform::DispatchQueue::main());
    self->sessionDidStart();
}

void SessionCoordinatorComponent::sessionDidStart() {
    if (deps_.userInfo.source == UserAuthInfo::Source::signUp)
        deps_.personalDefaultsStorage->onboardingNeeded.set(true);
    rootInjector_->start();
    // Its handle is kept only so that the session's end can cancel a run still waiting.
    auto run = daemonsHolder_->run();
    run.start(platform::DispatchQueue::main());
    daemonsRun_ = std::move(run);
}

void SessionCoordinatorComponent::finish() {
    rootInjector_->finish();
    // A run still waiting for the session's start would otherwise start this session's daemons in
    // the next one.
    if (daemonsRun_) daemonsRun_->cancel();
    if (deps_.sessionFinish) deps_.sessionFinish();
}

std::shared_ptr<OnboardingCoordinating> SessionCoordinatorComponent::makeOnboardingCoordinator() {
    if (deps_.onboardingCoordinator) return deps_.onboardingCoordinator();
    return std::make_shared<OnboardingCoordinator>();
}

std::shared_ptr<MainSceneCoordinating> SessionCoordinatorComponent::makeMainSceneCoordinator(
    const MainSceneModel& model) {
    if (deps_.mainSceneCoordinator) return deps_.mainSceneCoordinator(model);
    return std::make_shared<MainSceneCoordinator>(model, deps_.apnService);
}

std::shared_ptr<platform::ui::UIViewController> SessionCoordinatorComponent::makeMainSceneLoadingScreen() {
    if (deps_.mainSceneLoadingScreen) return deps_.mainSceneLoadingScreen();
    return std::make_shared<platform::ui::UIViewController>();
}

std::shared_ptr<platform::ui::UIViewController> SessionCoordinatorComponent::makePinLockScreen(
    std::function<void(bool)> callback) {
    if (deps_.pinLockScreen) return deps_.pinLockScreen(std::move(callback));
    return std::make_shared<platform::ui::UIViewController>();
}

std::shared_ptr<platform::ui::UIViewController> SessionCoordinatorComponent::makeSessionDevSettingsScreen() {
    if (deps_.devSettingsScreen) return deps_.devSettingsScreen();
    return std::make_shared<platform::ui::UIViewController>();
}

}  // namespace mirevan
