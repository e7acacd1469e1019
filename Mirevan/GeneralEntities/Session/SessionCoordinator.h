#pragma once

#include <Mirevan/GeneralEntities/Flows/FlowCoordinators.h>
#include <Mirevan/GeneralEntities/Flows/SessionCoordinatorElementsFactory.h>

#include <Reactive/AnyCancellable.h>
#include <Reactive/CancellableSet.h>
#include <Reactive/ObservableObject.h>
#include <Reactive/Published.h>
#include <Runtime/Task.h>

#include <Core/NotificationCenter.h>
#include <UI/AnyView.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace mirevan {

class OnboardingInteracting;
class PinLockControlling;
class SessionInteractor;
class UsersInteracting;

// The interface root of one signed-in session: onboarding or the main scene, a loader while the
// main scene is assembled, the passcode lock over everything when the session opens and at every
// return to the foreground. It ends the session when the user id goes, when onboarding is
// cancelled or when the main scene asks to. Main thread.
class SessionCoordinator : public SessionCoordinating,
                           public platform::ObservableObject,
                           public std::enable_shared_from_this<SessionCoordinator> {
public:
    struct Onboarding {
        std::shared_ptr<OnboardingCoordinating> coordinator;
        bool operator==(const Onboarding&) const = default;
    };
    struct Main {
        std::shared_ptr<MainSceneCoordinating> coordinator;
        bool operator==(const Main&) const = default;
    };
    struct MainLoading {
        bool operator==(const MainLoading&) const = default;
    };
    using Screen = std::variant<Onboarding, Main, MainLoading>;

    // Supplied by the builder. The owner awaits onStart on the main thread after creating the
    // coordinator and before showing it; onFinish runs once, when the session ends.
    struct Setup {
        std::function<platform::Task<void>()> onStart;
        std::function<void()> onFinish;
    };

    // The notification the application posts when it is about to come back to the foreground.
    static constexpr const char* kWillEnterForegroundNotification =
        "UIApplicationWillEnterForegroundNotification";
    // Between the accepted passcode and the first screen.
    static constexpr double kLockDismissDelay = 0.2;

    SessionCoordinator(std::shared_ptr<SessionInteractor> sessionInteractor,
                       std::shared_ptr<SessionCoordinatorElementsFactory> elementsFactory,
                       std::shared_ptr<OnboardingInteracting> onboardingInteractor,
                       std::shared_ptr<PinLockControlling> pinLockController,
                       std::shared_ptr<UsersInteracting> usersInteractor, Setup setup);
    ~SessionCoordinator() override;

    // The passcode lock laid over the session; none when no lock is shown.
    platform::Published<std::shared_ptr<platform::ui::UIViewController>> pinLockScreen{this, nullptr};
    // The session's content; none until the first screen is chosen.
    platform::Published<std::optional<Screen>> screen{this, std::nullopt};
    Output output;

    // SessionCoordinating: the setup's start step; the owner's callbacks; the session's view.
    platform::Task<void> onStart() override;
    void setOutput(Output newOutput) override { output = std::move(newOutput); }
    platform::ui::AnyView view() override;

    const Setup& setup() const { return setup_; }
    const std::shared_ptr<SessionCoordinatorElementsFactory>& elementsFactory() const {
        return elementsFactory_;
    }
    bool isFinished() const { return finished_; }
    bool isStarted() const { return started_; }

    // Called once, by the view at its first appearance.
    void start();
    // Ends the session; any number of calls.
    void finish();

    void showPinLockIfNeeded(std::function<void()> completion = {});
    void showInitialScreen();
    void showOnboarding();
    void showMainScreen();
    void onboardingDidFinish();
    void onboardingDidCancel();

private:
    void setScreen(Screen newScreen);
    void lockCallback(std::uint64_t lock, bool accepted);
    static platform::Task<void> assembleMainScene(std::shared_ptr<SessionCoordinator> self);

    std::shared_ptr<SessionInteractor> sessionInteractor_;
    std::shared_ptr<SessionCoordinatorElementsFactory> elementsFactory_;
    std::shared_ptr<OnboardingInteracting> onboardingInteractor_;
    std::shared_ptr<PinLockControlling> pinLockController_;
    std::shared_ptr<UsersInteracting> usersInteractor_;
    platform::CancellableSet cancellables_;
    platform::NotificationObservation foregroundObservation_;
    bool finished_ = false;
    Setup setup_;
    std::optional<platform::Task<void>> mainScreenLoadingTask_;
    // What the lock now shown runs once the passcode is accepted, carried over when another lock
    // replaces it.
    std::vector<std::function<void()>> lockCompletions_;
    // Which lock is shown: a replaced lock's answer is not listened to.
    std::uint64_t currentLock_ = 0;
    bool started_ = false;
};

// The session's content with the lock above it; starts the coordinator on its first appearance.
platform::ui::AnyView SessionCoordinatorView(std::shared_ptr<SessionCoordinator> coordinator);

}  // namespace mirevan
