#include "AppFlowFakes.h"

#include <Mirevan/GeneralEntities/AppCoordinator/AppCoordinator.h>
#include <Mirevan/GeneralEntities/AppCoordinator/AppCoordinatorView.h>
#include <Mirevan/GeneralEntities/Routing/ApplicationRouter.h>
#include <Mirevan/GeneralEntities/URLHandling/AppURLHandler.h>
#include <Mirevan/Services/Application/AppConfiguration.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/TestDriver.h>
#include <UI/ViewHost.h>
#include <UI/Window.h>

#include <gtest/gtest.h>

using namespace mirevan;

namespace {

class AppCoordinatorTests : public ::testing::Test {
protected:
    std::shared_ptr<AppCoordinator> makeCoordinator() {
        AppCoordinator::Dependencies dependencies;
        dependencies.elementsFactory = elements;
        dependencies.usersInteractor = users;
        dependencies.urlHandler = urlHandler;
        dependencies.applicationRouter = router;
        dependencies.isOnetimeTokenAuthAvailable = [this] { return onetimeLinksOn; };
        dependencies.setup.onAppStart = [this]() -> platform::Task<void> { return appStart(&appStarts); };
        users->onLogout = [this] {
            if (!elements->sessions.empty() && elements->sessions.back()->output.onFinish)
                elements->sessions.back()->output.onFinish();
        };
        return AppCoordinator::make(std::move(dependencies));
    }

    static platform::Task<void> appStart(int* starts) {
        ++*starts;
        co_return;
    }

    // Runs the main queue until nothing is left to do.
    void settle() {
        clock->settle();
        platform::RunLoop::main()->runUntilIdle();
    }

    // Starts the coordinator and lets the launch animation play out.
    void start(const std::shared_ptr<AppCoordinator>& coordinator) {
        coordinator->start().detach(platform::DispatchQueue::main());
        settle();
        clock->advance(kLogoSeconds);
        settle();
    }

    static constexpr double kLogoSeconds = 2;

    static bool showsAuth(const AppCoordinator& coordinator) {
        const auto screen = coordinator.screen.value();
        return screen && std::holds_alternative<AppCoordinator::AuthScreen>(*screen);
    }

    void openLink(const std::string& link) {
        urlHandler->handle(*platform::URL::parse(link));
        settle();
    }

    // Answers the question the coordinator shows before signing out for a link.
    void answerSignOutQuestion(const AppCoordinator& coordinator, AlertVM::ActionStyle answer) {
        const auto alert = coordinator.alert.value();
        ASSERT_TRUE(alert);
        for (const auto& action : alert->actions)
            if (action.style == answer) action.action();
        settle();
    }

    platform::ManualClockScope clock;
    std::shared_ptr<FakeAppElements> elements = std::make_shared<FakeAppElements>();
    std::shared_ptr<FakeUsers> users = std::make_shared<FakeUsers>();
    std::shared_ptr<AppURLHandler> urlHandler = std::make_shared<AppURLHandler>();
    std::shared_ptr<ApplicationRouter> router = std::make_shared<ApplicationRouter>();
    bool onetimeLinksOn = true;
    int appStarts = 0;
};

}  // namespace

TEST_F(AppCoordinatorTests, AStoredUserGetsASessionAndTheLaunchScreenGoesOnlyOnceItIsShown) {
    users->id.send("user-7");
    auto coordinator = makeCoordinator();
    coordinator->start().detach(platform::DispatchQueue::main());
    settle();
    ASSERT_TRUE(coordinator->screen.value());
    EXPECT_TRUE(coordinator->splashScreen.value());  // the logo is still playing
    clock->advance(kLogoSeconds);
    settle();
    start(coordinator);

    EXPECT_EQ(appStarts, 1);
    ASSERT_EQ(elements->sessions.size(), 1u);
    EXPECT_EQ(elements->sessions[0]->info, (UserAuthInfo{"user-7", UserAuthInfo::Source::stored}));
    EXPECT_EQ(elements->sessions[0]->starts, 1);
    EXPECT_TRUE(elements->auths.empty());
    EXPECT_FALSE(coordinator->splashScreen.value());

    elements->sessions[0]->output.onFinish();
    EXPECT_TRUE(showsAuth(*coordinator));
}

TEST_F(AppCoordinatorTests, AuthenticationLeadsToTheSessionOfItsUserAndSource) {
    auto coordinator = makeCoordinator();
    start(coordinator);
    ASSERT_TRUE(showsAuth(*coordinator));
    EXPECT_TRUE(elements->sessions.empty());

    elements->auths[0]->output.onFinish(UserAuthInfo{"new-user", UserAuthInfo::Source::signUp});
    settle();

    ASSERT_EQ(elements->sessions.size(), 1u);
    EXPECT_EQ(elements->sessions[0]->info, (UserAuthInfo{"new-user", UserAuthInfo::Source::signUp}));
    const auto screen = coordinator->screen.value();
    ASSERT_TRUE(screen && std::holds_alternative<AppCoordinator::SessionScreen>(*screen));
}

TEST_F(AppCoordinatorTests, AOneTimeLinkWhileSignedInSignsOutOnlyWhenTheUserAgrees) {
    users->id.send("user-7");
    auto coordinator = makeCoordinator();
    start(coordinator);

    openLink("mirevan://login?single_use_token=first");
    EXPECT_EQ(users->logouts, 0);
    answerSignOutQuestion(*coordinator, AlertVM::ActionStyle::cancel);
    EXPECT_EQ(users->logouts, 0);
    EXPECT_FALSE(coordinator->alert.value());
    EXPECT_TRUE(elements->auths.empty());

    openLink("mirevan://login?single_use_token=second");
    answerSignOutQuestion(*coordinator, AlertVM::ActionStyle::primary);
    EXPECT_EQ(users->logouts, 1);
    ASSERT_EQ(elements->auths.size(), 1u);
    EXPECT_EQ(elements->auths[0]->tokens, (std::vector<std::string>{"second"}));
}

TEST_F(AppCoordinatorTests, ALinkFromTheLaunchIsHandledOnceStartedAndIgnoredWhileTheFeatureIsOff) {
    urlHandler->handle(*platform::URL::parse("mirevan://login?single_use_token=at-launch"));
    auto coordinator = makeCoordinator();
    start(coordinator);
    ASSERT_EQ(elements->auths.size(), 1u);
    EXPECT_EQ(elements->auths[0]->tokens, (std::vector<std::string>{"at-launch"}));

    onetimeLinksOn = false;
    openLink("mirevan://login?single_use_token=later");
    EXPECT_EQ(elements->auths[0]->tokens.size(), 1u);
}

TEST_F(AppCoordinatorTests, TheBrowserOpensOnlyWebPages) {
    auto coordinator = makeCoordinator();
    start(coordinator);
    ASSERT_TRUE(router->output);

    for (const char* link :
         {"javascript:alert(1)", "file:///etc/passwd", "mirevan://login?single_use_token=x"}) {
        router->presentWebVCFor(*platform::URL::parse(link));
        EXPECT_FALSE(coordinator->browser.value()) << link;
    }
    router->presentTermsOfUse();
    EXPECT_EQ(coordinator->browser.value(), AppConfiguration::termsOfServiceURL());
    router->presentWebVCFor(*platform::URL::parse("http://mirevan.example/page"));
    EXPECT_EQ(coordinator->browser.value()->absoluteString(), "http://mirevan.example/page");
}

TEST_F(AppCoordinatorTests, TheRouterShowsAndHidesAlertsAndMail) {
    auto coordinator = makeCoordinator();
    start(coordinator);

    router->showUpdateAlert(QZAppUpdateInfo{"first", false});
    router->showUpdateAlert(QZAppUpdateInfo{"second", false});
    EXPECT_EQ(coordinator->alert.value()->message, "second");
    router->output->onHideAlert();
    EXPECT_FALSE(coordinator->alert.value());

    router->presentContactUs();
    ASSERT_TRUE(coordinator->overlay.value());
    EXPECT_EQ(coordinator->overlay.value()->model.recipients,
              (std::vector<std::string>{AppConfiguration::supportMailAddress()}));
    coordinator->closeOverlay();
    EXPECT_FALSE(coordinator->overlay.value());
}

TEST(AppCoordinatorViewTests, TheLayoutTypeFollowsTheFullHeight) {
    struct Case {
        double height;
        LayoutType type;
    };
    for (const auto& c : {Case{734 + 47 + 34, LayoutType::regular}, Case{667 + 20, LayoutType::compact},
                          Case{812, LayoutType::regular}, Case{811.5, LayoutType::compact},
                          Case{320, LayoutType::small}, Case{320.5, LayoutType::compact}}) {
        EXPECT_EQ(layoutTypeForHeight(c.height), c.type) << c.height;
    }
}
