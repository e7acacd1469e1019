#include <Mirevan/DependencyGraph/AppComponent.h>
#include <Mirevan/QZAppDelegate.h>
#include <Mirevan/QZMainModule.h>

#include <Mirevan/GeneralEntities/AppCoordinator/AppCoordinator.h>
#include <Mirevan/GeneralEntities/URLHandling/AppURLHandler.h>
#include <Mirevan/Services/Application/AppStateObserver.h>
#include <Mirevan/Services/Chat/QZChatOperationsService.h>

#include <CommonAssets/FontFactory.h>
#include <CoreTesting/TemporaryHome.h>
#include <Graphics/Font.h>
#include <LoggerTesting/RecordingLogHandler.h>
#include <Reactive/Sink.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <Services/AttributionSdk.h>
#include <Services/ExternalSignInProvider.h>
#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIWindow.h>
#include <UI/Kit/UIWindowScene.h>

#include <gtest/gtest.h>

using namespace mirevan;
using platform::ui::UIApplication;

namespace {

// The program as it launches: the object module over a fresh sandbox, the delegate on the
// application, one window scene. The process's windows, like the program's, are made once, so the
// scene is kept and one test launches.
class AppDelegateTests : public ::testing::Test {
protected:
    AppDelegateTests() {
        // The scene outlives the test: the process's windows stay on its surface.
        static auto* scene =
            new std::shared_ptr<platform::ui::UIWindowScene>(std::make_shared<platform::ui::UIWindowScene>());
        connection = UIApplication::shared().connect(*scene);
        injector = makeObjectInjector({std::make_shared<QZProdMainModule>()});
        delegate = std::make_shared<QZAppDelegate>(injector);
        UIApplication::shared().setDelegate(delegate);
    }
    ~AppDelegateTests() override {
        settle();
        UIApplication::shared().reset();
        connection.disconnect();
        // The launch gave the system font the app's face; the tests after this one draw as before.
        platform::gfx::Font::registerFamily("System", systemFamily);
    }

    void launch(platform::ui::UIApplicationLaunchOptions options = {}) {
        UIApplication::shared().finishLaunching(options);
        UIApplication::shared().becomeActive();
        delegate->window()->layoutAndDisplay();
        settle();
    }

    void settle() {
        for (int i = 0; i < 3; ++i) {
            clock->settle();
            platform::RunLoop::main()->runUntilIdle();
        }
    }

    // Lets the start-up finish and the launch animation play out.
    void finishStartUp() {
        ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return delegate->passedInitialSetup(); }, 20));
        clock->advance(2);
        settle();
    }

    const std::string systemFamily = platform::gfx::Font::system(17).resolvedFamily();
    platform::TemporaryHome home;
    platform::ManualClockScope clock;
    platform::ui::SceneConnection connection;
    std::shared_ptr<QZObjectInjector> injector;
    std::shared_ptr<QZAppDelegate> delegate;
};

}  // namespace

TEST_F(AppDelegateTests, ALaunchCoversTheStartRunsWaitingWorkAfterTheSetupAndGuardsTheBackground) {
    std::vector<std::string> ran;
    launch({platform::URL::parse("mirevan://login?single_use_token=from-mail"), nullptr});
    delegate->executeAfterInitialSetup([&] { ran.push_back("first"); });
    delegate->executeAfterInitialSetup([&] { ran.push_back("second"); });
    const auto& coordinator = delegate->appCoordinator();
    ASSERT_TRUE(coordinator);
    EXPECT_TRUE(coordinator->splashScreen.value());
    EXPECT_TRUE(platform::ui::rootViewController(*delegate->window()));

    finishStartUp();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    delegate->executeAfterInitialSetup([&] { ran.push_back("at once"); });
    EXPECT_EQ(ran.back(), "at once");

    EXPECT_FALSE(coordinator->splashScreen.value());
    EXPECT_EQ(platform::gfx::Font::system(17, platform::gfx::FontWeight::bold).resolvedFamily(),
              FontFactory::font(FontFactory::FontType::moderat, 17).resolvedFamily())
        << "system font requests get the app's face";
    const auto screen = coordinator->screen.value();
    ASSERT_TRUE(screen && std::holds_alternative<AppCoordinator::AuthScreen>(*screen));

    std::vector<std::optional<AppURLHandler::Event>> events;
    auto subscription =
        AppURLHandler::shared()->events() |
        platform::sink([&](std::optional<AppURLHandler::Event> event) { events.push_back(event); });
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::get<AppURLHandler::OnetimeToken>(*events[0]).token, "from-mail");

    // In the background: the window is covered and a higher badge a push set stays.
    auto& app = UIApplication::shared();
    const auto& unread = injector->instance<QZChatOperationsService>()->totalUnreadCountProperty();
    unread.setValue(3);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 1);

    app.enterBackground();
    ASSERT_TRUE(delegate->sceneSnapshot());
    EXPECT_EQ(delegate->window()->subviews().back(), delegate->sceneSnapshot());
    app.setApplicationIconBadgeNumber(5);  // as a push sets it
    unread.setValue(2);
    unread.setValue(0);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 5);

    app.becomeActive();
    EXPECT_FALSE(delegate->sceneSnapshot());
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    EXPECT_FALSE(AppStateObserver::shared()->isInBackground());

    mirevan::testing::ScopedLogRecording log;
    app.openURL(*platform::URL::parse("mirevan://login?single_use_token=secret-token"));
    for (const auto& line : log->lines()) EXPECT_EQ(line.find("secret-token"), std::string::npos) << line;
    EXPECT_FALSE(log->lines().empty());

    // The external sign-in's redirect is its own: no attribution, no app event.
    auto& signIn = platform::services::ExternalSignInProvider::google();
    std::optional<std::string> code;
    signIn.signIn([&](platform::services::ExternalSignInProvider::Outcome outcome) { code = outcome.code; });
    const auto eventsBefore = events.size();
    const auto attributedBefore = platform::services::AttributionSdk::shared().openedUrls().size();
    app.openURL(*platform::URL::parse(signIn.redirectScheme() + ":/oauth?code=c-1&single_use_token=x"));
    EXPECT_EQ(code, "c-1");
    EXPECT_EQ(events.size(), eventsBefore);
    EXPECT_EQ(platform::services::AttributionSdk::shared().openedUrls().size(), attributedBefore);
}
