#include <Mirevan/GeneralEntities/Session/SessionCoordinator.h>

#include <Mirevan/GeneralEntities/Onboarding/OnboardingInteractor.h>
#include <Mirevan/GeneralEntities/Session/SessionInteractor.h>
#include <Mirevan/Services/Session/QZLockSettings.h>
#include <Mirevan/Services/Users/UsersInteracting.h>

#include <Utilities/Publisher+Async/SingleValue.h>

#include <Logger/Logger.h>
#include <Reactive/FlowOperators.h>
#include <Reactive/MapOperators.h>
#include <Reactive/Sink.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>

namespace mirevan {

namespace {

platform::Task<void> nothingToStart() {
    co_return;
}

}  // namespace

SessionCoordinator::SessionCoordinator(std::shared_ptr<SessionInteractor> sessionInteractor,
                                       std::shared_ptr<SessionCoordinatorElementsFactory> elementsFactory,
                                       std::shared_ptr<OnboardingInteracting> onboardingInteractor,
                                       std::shared_ptr<PinLockControlling> pinLockController,
                                       std::shared_ptr<UsersInteracting> usersInteractor, Setup setup)
    : sessionInteractor_(std::move(sessionInteractor)),
      elementsFactory_(std::move(elementsFactory)),
      onboardingInteractor_(std::move(onboardingInteractor)),
      pinLockController_(std::move(pinLockController)),
      usersInteractor_(std::move(usersInteractor)),
      setup_(std::move(setup)) {}

SessionCoordinator::~SessionCoordinator() {
    if (mainScreenLoadingTask_) mainScreenLoadingTask_->cancel();
}

platform::Task<void> SessionCoordinator::onStart() {
    return setup_.onStart ? setup_.onStart() : nothingToStart();
}

void SessionCoordinator::start() {
    started_ = true;
    cancellables_.insert(usersInteractor_->userIdPublisher() |
                         platform::filter([](const std::optional<std::string>& id) { return !id; }) |
                         platform::first() |
                         platform::sink(platform::guard(
                             weak_from_this(), [](SessionCoordinator& self,
                                                  const std::optional<std::string>&) { self.finish(); })));
    foregroundObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
        kWillEnterForegroundNotification, nullptr, [weak = weak_from_this()](const platform::Notification&) {
            platform::DispatchQueue::main()->async(
                weak, [](SessionCoordinator& self) { self.showPinLockIfNeeded(); });
        });
    showPinLockIfNeeded(platform::guard(weak_from_this(), &SessionCoordinator::showInitialScreen));
}

void SessionCoordinator::showPinLockIfNeeded(std::function<void()> completion) {
    if (!pinLockController_->isPinLockNeeded()) {
        if (completion) completion();
        return;
    }
    // A lock laid over another takes over what the other still had to do once passed: at the
    // session's opening that is showing the first screen, which must not be lost.
    if (completion) lockCompletions_.push_back(std::move(completion));
    const auto lock = ++currentLock_;
    pinLockScreen = elementsFactory_->makePinLockScreen(platform::guard(
        weak_from_this(),
        [lock](SessionCoordinator& self, bool accepted) { self.lockCallback(lock, accepted); }));
}

void SessionCoordinator::lockCallback(std::uint64_t lock, bool accepted) {
    if (!accepted || lock != currentLock_ || !pinLockScreen.value()) return;
    pinLockScreen = nullptr;
    auto completions = std::exchange(lockCompletions_, {});
    if (completions.empty()) return;
    platform::DispatchQueue::main()->asyncAfter(kLockDismissDelay, [completions = std::move(completions)] {
        for (const auto& completion : completions) completion();
    });
}

void SessionCoordinator::setScreen(Screen newScreen) {
    if (mainScreenLoadingTask_) mainScreenLoadingTask_->cancel();
    screen = std::move(newScreen);
}

void SessionCoordinator::showInitialScreen() {
    if (onboardingInteractor_->onboardingNeeded())
        showOnboarding();
    else
        showMainScreen();
}

void SessionCoordinator::showOnboarding() {
    auto onboarding = elementsFactory_->makeOnboardingCoordinator();
    onboarding->setOutput({platform::guard(weak_from_this(), &SessionCoordinator::onboardingDidFinish),
                           platform::guard(weak_from_this(), &SessionCoordinator::onboardingDidCancel)});
    setScreen(Onboarding{std::move(onboarding)});
}

void SessionCoordinator::onboardingDidFinish() {
    onboardingInteractor_->setOnboardingNeeded(false);
    showMainScreen();
}

void SessionCoordinator::onboardingDidCancel() {
    usersInteractor_->logout();
    finish();
}

void SessionCoordinator::showMainScreen() {
    setScreen(MainLoading{});
    mainScreenLoadingTask_ = assembleMainScene(shared_from_this());
    mainScreenLoadingTask_->start(platform::DispatchQueue::main());
}

platform::Task<void> SessionCoordinator::assembleMainScene(std::shared_ptr<SessionCoordinator> self) {
    try {
        // No time limit: the model comes once a bot and a chat are stored.
        auto firstModel = singleValue(self->sessionInteractor_->mainSceneModel());
        const MainSceneModel model = co_await std::move(firstModel);
        auto mainScene = self->elementsFactory_->makeMainSceneCoordinator(model);
        mainScene->setOutput(
            {platform::guard(std::weak_ptr<SessionCoordinator>(self), &SessionCoordinator::finish)});
        if (platform::isCancelled()) co_return;
        self->setScreen(Main{std::move(mainScene)});
    } catch (const platform::CancellationError&) {
        // A newer screen or the session's end took over.
    }
}

void SessionCoordinator::finish() {
    if (finished_) return;
    if (mainScreenLoadingTask_) mainScreenLoadingTask_->cancel();
    finished_ = true;
    if (output.onFinish) output.onFinish();
    if (setup_.onFinish) setup_.onFinish();
}

}  // namespace mirevan
