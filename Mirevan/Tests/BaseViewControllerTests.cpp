#include <Mirevan/GeneralEntities/GeneralViews/BaseViewController/BaseViewController.h>
#include <Mirevan/GeneralEntities/GeneralViews/BaseViewController/HostedScreenWrapper.h>
#include <Mirevan/GeneralEntities/GeneralViews/BaseViewController/HostingContainerVC.h>

#include <LoggerTesting/RecordingLogHandler.h>
#include <Reactive/Sink.h>
#include <Runtime/ManualClock.h>
#include <UI/Kit/Controllers/UINavigationController.h>
#include <UI/Kit/UIWindow.h>
#include <UI/TestDriver.h>
#include <UI/UI.h>
#include <UI/ViewHost.h>

#include <gtest/gtest.h>

using namespace mirevan;
using platform::gfx::EdgeInsets;
using platform::ui::UINavigationController;
using platform::ui::UIViewController;

namespace {

// A screen as feature code writes one: it follows its own visibility through the hook.
class BaseLifecycleScreen : public BaseViewController {
public:
    std::vector<bool> hookCalls;

protected:
    void visibilityDidChange(bool visible) override { hookCalls.push_back(visible); }
};

struct BaseScreenWindow {
    platform::ManualClockScope clock;
    platform::ui::Window surface;
    std::shared_ptr<platform::ui::UIWindow> window = std::make_shared<platform::ui::UIWindow>(surface);
    void layout() { window->layoutAndDisplay(); }
};

}  // namespace

TEST(BaseViewControllerTests, EachLifecycleEventIsLoggedAndVisibilityFollowsAppearances) {
    mirevan::testing::ScopedLogRecording recording;
    BaseScreenWindow f;
    auto screen = std::make_shared<BaseLifecycleScreen>();
    std::vector<bool> visible, loaded;
    screen->visible().producer().startWithValues([&](bool value) { visible.push_back(value); });
    screen->viewLoaded().producer().startWithValues([&](bool value) { loaded.push_back(value); });

    auto nav = std::make_shared<UINavigationController>(screen);
    platform::ui::setRootViewController(*f.window, nav);
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    nav->popViewController(false);
    std::weak_ptr<BaseLifecycleScreen> gone = screen;
    platform::ui::setRootViewController(*f.window, std::make_shared<UIViewController>());
    nav.reset();
    const auto hooks = screen->hookCalls;
    screen.reset();
    ASSERT_TRUE(gone.expired());

    EXPECT_EQ(recording->lines(),
              (std::vector<std::string>{
                  "BaseLifecycleScreen viewDidLoad", "BaseLifecycleScreen viewWillAppear",
                  "BaseLifecycleScreen viewDidAppear", "BaseLifecycleScreen viewWillDisappear",
                  "BaseLifecycleScreen viewDidDisappear", "BaseLifecycleScreen viewWillAppear",
                  "BaseLifecycleScreen viewDidAppear", "BaseLifecycleScreen viewWillDisappear",
                  "BaseLifecycleScreen viewDidDisappear", "BaseLifecycleScreen dealloc"}));
    const auto entry = recording->entries().front();
    EXPECT_EQ(entry.level, LogLevelFlag::trace);
    EXPECT_EQ(entry.category, std::nullopt);
    EXPECT_EQ(entry.file, "BaseViewController+LifecycleEventsTracking");
    EXPECT_EQ(entry.line, 45u);
    EXPECT_EQ(visible, (std::vector<bool>{false, true, false, true, false}));
    EXPECT_EQ(hooks, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(loaded, (std::vector<bool>{false, true}));
}

TEST(BaseViewControllerTests, ForcedSafeAreaInsetsHoldTheViewsSafeAreaThroughLayoutPasses) {
    struct Case {
        const char* name;
        std::optional<EdgeInsets> forced;
        EdgeInsets additional;
        EdgeInsets safeArea;
    };
    // The window's system insets: 47 at the top, 34 at the bottom.
    const Case cases[] = {
        {"none: untouched", std::nullopt, {}, {47, 0, 34, 0}},
        {"zero", EdgeInsets{}, {-47, 0, -34, 0}, {}},
        {"custom", EdgeInsets{10, 0, 20, 0}, {-37, 0, -14, 0}, {10, 0, 20, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BaseScreenWindow f;
        auto screen = std::make_shared<BaseLifecycleScreen>();
        screen->forcedSafeAreaInsets = c.forced;
        platform::ui::setRootViewController(*f.window, screen);
        for (int pass = 0; pass < 3; ++pass) {
            screen->view()->setNeedsLayout();
            f.layout();
            EXPECT_EQ(screen->additionalSafeAreaInsets(), c.additional);
            EXPECT_EQ(screen->view()->safeAreaInsets(), c.safeArea);
        }
    }
}

TEST(BaseViewControllerTests, BackPopsWhenThereIsSomethingToPopAndOtherwiseDismisses) {
    BaseScreenWindow f;
    auto root = std::make_shared<BaseLifecycleScreen>();
    auto pushed = std::make_shared<BaseLifecycleScreen>();
    auto nav = std::make_shared<UINavigationController>(root);
    platform::ui::setRootViewController(*f.window, nav);
    nav->pushViewController(pushed, false);
    back(*pushed);
    f.clock->advance(1);
    EXPECT_EQ(nav->topViewController(), root.get());

    auto presented = std::make_shared<BaseLifecycleScreen>();
    nav->present(presented, false);
    ASSERT_EQ(nav->presentedViewController(), presented);
    back(*presented);
    f.clock->advance(1);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
}

TEST(HostingContainerVCTests, PublishesVisibilityAndSwitchesSwipeBackOffWhileShown) {
    BaseScreenWindow f;
    auto nav = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    platform::ui::setRootViewController(*f.window, nav);
    auto& swipeBack = nav->interactivePopGestureRecognizer();
    ASSERT_TRUE(swipeBack.isEnabled());

    auto container =
        std::make_shared<HostingContainerVC>(platform::ui::AnyView(platform::ui::Text("Gallery")));
    container->shouldDisableSwipeBackGesture = true;
    container->backgroundColor = platform::gfx::Color::white();
    nav->pushViewController(container, false);
    f.layout();
    EXPECT_FALSE(swipeBack.isEnabled());
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_EQ(container->view()->backgroundColor(), platform::gfx::Color::white());

    std::vector<bool> seen;
    auto subscription = container->isVisible() | platform::sink([&](bool value) { seen.push_back(value); });
    EXPECT_EQ(seen, std::vector<bool>{true}) << "a subscriber while shown hears true at once";

    nav->popViewController(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, false})) << "false as soon as it starts to go";
    EXPECT_TRUE(swipeBack.isEnabled());
    f.clock->advance(1);

    // Left on, the container never touches the gesture.
    swipeBack.setEnabled(false);
    auto plain = std::make_shared<HostingContainerVC>(platform::ui::AnyView(platform::ui::Text("Plain")));
    nav->pushViewController(plain, false);
    nav->popViewController(false);
    EXPECT_FALSE(swipeBack.isEnabled());
}

TEST(HostedScreenWrapperTests, ForcedInsetsHoldAScreensSafeAreaAndAPlainControllerIgnoresThem) {
    platform::ManualClockScope clock;
    platform::ui::Window surface{platform::ui::Window::Configuration{{390, 844}, 1, {47, 0, 34, 0}}};
    std::shared_ptr<BaseViewController> screen;
    std::shared_ptr<UIViewController> plain;
    // A declarative flow showing two controller screens, each asked to see a 10-point top and a
    // 20-point bottom inset.
    struct HostedScreens {
        std::function<std::shared_ptr<BaseViewController>()> makeScreen;
        std::function<std::shared_ptr<UIViewController>()> makePlain;
        platform::ui::AnyView body() const {
            using namespace platform::ui;
            const EdgeInsets insets{10, 0, 20, 0};
            return VStack(
                {AnyView(hostedScreen(makeScreen, insets)), AnyView(hostedScreen(makePlain, insets))});
        }
    };
    platform::ui::ViewHost host(surface,
                                HostedScreens{[&] { return screen = std::make_shared<BaseViewController>(); },
                                              [&] { return plain = std::make_shared<UIViewController>(); }});
    platform::ui::TestDriver driver(host);
    driver.settle();
    ASSERT_TRUE(screen && plain);
    EXPECT_EQ(screen->forcedSafeAreaInsets, (EdgeInsets{10, 0, 20, 0}));
    EXPECT_EQ(screen->view()->safeAreaInsets(), (EdgeInsets{10, 0, 20, 0}));
    EXPECT_EQ(plain->view()->safeAreaInsets(), EdgeInsets{}) << "not a screen of ours: untouched";
    EXPECT_EQ(plain->additionalSafeAreaInsets(), EdgeInsets{});
}
