#include <Mirevan/GeneralEntities/AppCoordinator/AppCoordinator.h>

#include <Mirevan/GeneralEntities/Launch/LaunchScreenViewController.h>
#include <Mirevan/GeneralEntities/Routing/ApplicationRouter.h>
#include <Mirevan/GeneralEntities/URLHandling/AppURLHandler.h>
#include <Mirevan/Services/Application/AppConfiguration.h>
#include <Mirevan/Services/Application/Localized.h>
#include <Mirevan/Services/Users/UsersInteracting.h>

#include <Analytics/Analytics.h>
#include <Logger/Logger.h>
#include <Reactive/FlowOperators.h>
#include <Reactive/MapOperators.h>
#include <Reactive/Sink.h>
#include <Runtime/Continuation.h>
#include <Runtime/Guard.h>
#include <Utilities/LogMasking.h>
#include <Utilities/Publisher+Async/FutureAsync.h>
#include <Utilities/Publisher+Async/SingleValue.h>

namespace mirevan {

std::shared_ptr<AppCoordinator> AppCoordinator::make(Dependencies dependencies) {
    return std::make_shared<AppCoordinator>(std::move(dependencies));
}

AppCoordinator::AppCoordinator(Dependencies dependencies) : deps_(std::move(dependencies)) {
    splashScreen = std::make_shared<LaunchScreenViewController>();
}

platform::Task<void> AppCoordinator::start() {
    const auto self = shared_from_this();
    if (started_) co_return;
    started_ = true;
    if (deps_.setup.onAppStart) co_await deps_.setup.onAppStart();

    const std::weak_ptr<AppCoordinator> weak = self;
    deps_.applicationRouter->output = ApplicationRouter::Output{
        platform::guard(weak, &AppCoordinator::openBrowser), platform::guard(weak, &AppCoordinator::sendMail),
        platform::guard(weak, &AppCoordinator::showAlert), platform::guard(weak, &AppCoordinator::hideAlert)};

    if (const auto userId = deps_.usersInteractor->userId()) {
        co_await showSession(*userId, UserAuthInfo::Source::stored);
    } else {
        showAuth();
    }
    if (const auto splash = splashScreen.value()) co_await splash->playLaunchAnimation();
    splashScreen = nullptr;
    subscribeToURLEvents();
}

void AppCoordinator::showAuth() {
    auto auth = deps_.elementsFactory->makeAuthCoordinator();
    auth->setOutput(
        {platform::guard(weak_from_this(), [](AppCoordinator& coordinator, const UserAuthInfo& info) {
            coordinator.showSession(info.userId, info.source).detach(platform::DispatchQueue::main());
        })});
    screen = Screen(AuthScreen{std::move(auth)});
}

platform::Task<void> AppCoordinator::showSession(std::string userId, UserAuthInfo::Source source) {
    const auto self = shared_from_this();
    auto session = deps_.elementsFactory->makeSessionCoordinator(UserAuthInfo{std::move(userId), source});
    co_await session->onStart();
    session->setOutput({platform::guard(weak_from_this(), &AppCoordinator::showAuth)});
    screen = Screen(SessionScreen{std::move(session)});
}

void AppCoordinator::openBrowser(const platform::URL& url) {
    // Only web pages open in the in-app browser: a link of any other scheme (a file, a script, the
    // app's own) could reach what the user never meant to open.
    const auto scheme = url.scheme();
    if (scheme != "http" && scheme != "https") {
        LogWarn("The in-app browser takes only web pages; dropped " + loggableURL(url.absoluteString()));
        return;
    }
    browser = url;
    struct FixedLink {
        const std::optional<platform::URL>& url;
        const char* event;
    };
    const FixedLink links[] = {{AppConfiguration::termsOfServiceURL(), "Terms of service opened"},
                               {AppConfiguration::creditsURL(), "Credits opened"},
                               {AppConfiguration::privacyPolicyURL(), "Privacy policy opened"},
                               {AppConfiguration::supportPageURL(), "Help center opened"}};
    for (const auto& link : links) {
        if (link.url && link.url->absoluteString() == url.absoluteString()) {
            Analytics::track(std::string(link.event));
            return;
        }
    }
}

void AppCoordinator::closeOverlay() {
    if (overlay.value()) overlay = std::nullopt;
}

void AppCoordinator::closeBrowser() {
    if (browser.value()) browser = std::nullopt;
}

namespace {
platform::Task<platform::Void> handleURLEvent(std::weak_ptr<AppCoordinator> weak,
                                              AppURLHandler::Event event) {
    auto coordinator = weak.lock();
    if (!coordinator) co_return platform::Void{};
    try {
        co_await coordinator->handleOnetimeToken(std::get<AppURLHandler::OnetimeToken>(event).token);
    } catch (const std::exception& error) {
        // A question replaced by another alert ends unanswered: the link is dropped.
        LogInfo(std::string("A one-time sign-in link was not handled: ") + error.what());
    }
    co_return platform::Void{};
}
}  // namespace

void AppCoordinator::subscribeToURLEvents() {
    const std::weak_ptr<AppCoordinator> weak = weak_from_this();
    cancellables_.insert(
        deps_.urlHandler->events() |
        platform::compactMap([](std::optional<AppURLHandler::Event> event) { return event; }) |
        asyncMapLatestNonThrowing([weak](AppURLHandler::Event event) {
            return platform::Task<platform::Void>(handleURLEvent(weak, std::move(event)));
        }) |
        platform::sink([](platform::Void) {}));
}

platform::Task<void> AppCoordinator::handleOnetimeToken(std::string token) {
    const auto self = shared_from_this();
    if (!deps_.isOnetimeTokenAuthAvailable || !deps_.isOnetimeTokenAuthAvailable()) co_return;
    if (deps_.usersInteractor->userId()) {
        // Signing out wipes the user's data on this device: a link must not do it unasked.
        const bool confirmed = co_await confirmSignOutForLink();
        if (!confirmed) {
            LogInfo("A one-time sign-in link was declined; its token is dropped");
            co_return;
        }
        deps_.usersInteractor->logout();
    }
    auto authScreens = screen.publisher() | platform::compactMap([](std::optional<Screen> current) {
                           std::shared_ptr<AuthCoordinating> auth;
                           if (current)
                               if (const auto* screen = std::get_if<AuthScreen>(&*current))
                                   auth = screen->coordinator;
                           return auth ? std::optional(auth) : std::nullopt;
                       });
    auto firstAuthScreen = singleValue(std::move(authScreens));
    const auto auth = co_await std::move(firstAuthScreen);
    auth->signInWithOnetimeToken(token);
}

platform::Task<bool> AppCoordinator::confirmSignOutForLink() {
    if (deps_.confirmSignOutForLink) co_return co_await deps_.confirmSignOutForLink();
    const std::weak_ptr<AppCoordinator> weak = weak_from_this();
    // Bound to locals before the await: g++ 12 destroys a temporary captured in a co_await twice.
    std::function<void(platform::Continuation<bool>)> ask = [weak](platform::Continuation<bool> answer) {
        auto coordinator = weak.lock();
        if (!coordinator) return answer.resume(false);
        auto choose = [weak, answer](bool choice) {
            return [weak, answer, choice] {
                if (auto coordinator = weak.lock()) coordinator->hideAlert();
                answer.resume(choice);
            };
        };
        coordinator->showAlert(std::make_shared<AlertVM>(
            localized("onetime_login_sign_out_title"), localized("onetime_login_sign_out_message"),
            std::nullopt,
            std::vector<AlertVM::Action>{
                {AlertVM::ActionStyle::cancel, localized("cancel"), choose(false)},
                {AlertVM::ActionStyle::primary, localized("onetime_login_sign_out_action"), choose(true)}}));
    };
    auto asked = platform::withContinuation<bool>(std::move(ask));
    const bool confirmed = co_await std::move(asked);
    co_return confirmed;
}

}  // namespace mirevan
