#pragma once

#include <Mirevan/GeneralEntities/AppCoordinator/AppCoordinatorElementsFactory.h>
#include <Mirevan/GeneralEntities/Flows/FlowCoordinators.h>
#include <Mirevan/GeneralEntities/Popups/MailModel.h>
#include <MirevanUIKit/Alert.h>

#include <Core/URL.h>
#include <Reactive/CancellableSet.h>
#include <Reactive/ObservableObject.h>
#include <Reactive/Published.h>
#include <Runtime/Task.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace mirevan {

class AppURLHandler;
class ApplicationRouter;
class FeatureAvailabilityService;
class LaunchScreenViewController;
class UsersInteracting;

// The root coordinator of the interface: which top-level flow shows (authentication or a session),
// the launch screen until the first flow is in place, the overlays the application router asks for,
// and one-time sign-in links. Main thread only; its view renders the published fields.
class AppCoordinator : public platform::ObservableObject,
                       public std::enable_shared_from_this<AppCoordinator> {
public:
    struct Setup {
        // Awaited first by start(): the app's start-up, then the initial setup.
        std::function<platform::Task<void>()> onAppStart;
    };
    struct AuthScreen {
        std::shared_ptr<AuthCoordinating> coordinator;
    };
    struct SessionScreen {
        std::shared_ptr<SessionCoordinating> coordinator;
    };
    using Screen = std::variant<AuthScreen, SessionScreen>;
    struct SendMailOverlay {
        MailModel model;
        bool operator==(const SendMailOverlay&) const = default;
    };
    using Overlay = SendMailOverlay;

    struct Dependencies {
        std::shared_ptr<AppCoordinatorElementsFactory> elementsFactory;
        std::shared_ptr<UsersInteracting> usersInteractor;
        std::shared_ptr<AppURLHandler> urlHandler;
        std::shared_ptr<ApplicationRouter> applicationRouter;
        // Whether sign-in by one-time link is on; the feature availability service answers in the app.
        std::function<bool()> isOnetimeTokenAuthAvailable;
        // Asks the user whether to sign out for a one-time link; the answer comes on the main thread.
        // The app asks with an alert of its own (see AppCoordinator.cpp) when none is given.
        std::function<platform::Task<bool>()> confirmSignOutForLink;
        Setup setup;
    };

    static std::shared_ptr<AppCoordinator> make(Dependencies dependencies);

    platform::Published<std::shared_ptr<LaunchScreenViewController>> splashScreen{this, nullptr};
    platform::Published<std::optional<Screen>> screen{this, std::nullopt};
    platform::Published<std::optional<Overlay>> overlay{this, std::nullopt};
    platform::Published<std::shared_ptr<AlertVM>> alert{this, nullptr};
    platform::Published<std::optional<platform::URL>> browser{this, std::nullopt};

    // Runs once, from the view's first appearance (a second call returns at once).
    platform::Task<void> start();
    // The closures the application router calls.
    void showAlert(std::shared_ptr<AlertVM> alert) { this->alert = std::move(alert); }
    void hideAlert() { alert = nullptr; }
    void sendMail(const MailModel& model) { overlay = SendMailOverlay{model}; }
    // Closing the mail composer or the browser.
    void closeOverlay();
    void closeBrowser();
    // Only http and https pages open; any other URL is logged and dropped.
    void openBrowser(const platform::URL& url);
    void showAuth();
    platform::Task<void> showSession(std::string userId, UserAuthInfo::Source source);
    platform::Task<void> handleOnetimeToken(std::string token);

    const std::shared_ptr<AppCoordinatorElementsFactory>& elementsFactory() const {
        return deps_.elementsFactory;
    }

    explicit AppCoordinator(Dependencies dependencies);

private:
    platform::Task<bool> confirmSignOutForLink();
    void subscribeToURLEvents();

    Dependencies deps_;
    platform::CancellableSet cancellables_;
    bool started_ = false;
};

}  // namespace mirevan
