#include <Mirevan/GeneralEntities/Routing/ContainerVC.h>
#include <Mirevan/GeneralEntities/Routing/QZRouter.h>
#include <Mirevan/GeneralEntities/Session/SessionRouterInjector.h>
#include <Mirevan/GeneralEntities/Windows/AppWindowsManager.h>

#include <Runtime/ManualClock.h>
#include <UI/Kit/Controllers/UINavigationController.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIWindowScene.h>

#include <gtest/gtest.h>

using namespace mirevan;
using platform::ui::UINavigationController;
using platform::ui::UIViewController;

namespace {

class MissionsScreen final : public UIViewController, public QZMissionsScreen {};

// The session's screens as plain controllers, each kept so a test can find it again.
class Screens final : public SessionRouterScreenFactory {
public:
    std::shared_ptr<UIViewController> deleteAccountScreen() override { return made("delete"); }
    std::shared_ptr<UIViewController> editUserScreen() override { return made("edit"); }
    std::shared_ptr<UIViewController> missionsScreen(const TrackModel& track) override {
        auto screen = std::make_shared<MissionsScreen>();
        screen->title = "missions " + track.id;
        last = screen;
        return screen;
    }
    std::shared_ptr<UIViewController> remindersScreen() override { return made("reminders"); }

    std::shared_ptr<UIViewController> last;

private:
    std::shared_ptr<UIViewController> made(const std::string& title) {
        last = std::make_shared<UIViewController>();
        last->title = title;
        return last;
    }
};

// What the library service would do: a mission in progress asks, and the test answers for the user.
class Library final : public LeavingMissionConfirming {
public:
    void confirmLeavingMission(const std::shared_ptr<UIViewController>&,
                               std::function<void()> proceed) override {
        if (missionInProgress)
            pendingEnd = std::move(proceed);
        else
            proceed();
    }
    bool missionInProgress = false;
    std::function<void()> pendingEnd;
};

class RoutingTests : public ::testing::Test {
protected:
    RoutingTests() : connection(platform::ui::UIApplication::shared().connect(scene)) {
        platform::ui::setRootViewController(*windows->getWindow(AppWindowType::root), root);
        settle();
    }
    ~RoutingTests() override { platform::ui::UIApplication::shared().reset(); }

    void settle() { clock->advance(2); }
    // The router as a session has it: the session's router injector started.
    void startSession() { injector->start(); }
    bool completes(platform::SignalProducer<platform::Void, platform::Never> producer) {
        bool completed = false;
        producer.startWithCompleted([&] { completed = true; });
        return completed;
    }

    platform::ManualClockScope clock;
    std::shared_ptr<platform::ui::UIWindowScene> scene = std::make_shared<platform::ui::UIWindowScene>();
    platform::ui::SceneConnection connection;
    std::shared_ptr<AppWindowsManager> windows = AppWindowsManager::make();
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<QZRouter> router = std::make_shared<QZRouter>(windows);
    std::shared_ptr<Screens> screens = std::make_shared<Screens>();
    std::shared_ptr<SessionDependencyInjector> injector = std::make_shared<SessionRouterInjector>(
        router, std::make_shared<SessionRouterScreenFactoryWrapper>(screens));
};

}  // namespace

TEST_F(RoutingTests, SessionScreensOpenOnlyWhileTheSessionsInjectorHasStarted) {
    auto first = std::make_shared<UIViewController>();
    auto navigation = std::make_shared<UINavigationController>(first);
    root->present(navigation, false);
    settle();

    router->showRemindersFrom(*first);
    router->showEditUserFrom(*first);
    router->showDeleteAccountFrom(navigation);
    settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "no session, no screens";

    startSession();
    router->showRemindersFrom(*first);
    settle();
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->viewControllers().back()->title, "reminders");
    router->showEditUserFrom(*navigation->viewControllers().back());
    settle();
    EXPECT_EQ(navigation->viewControllers().back()->title, "edit");

    injector->finish();
    router->showDeleteAccountFrom(navigation);
    settle();
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    EXPECT_EQ(router->screenFactory, nullptr);
}

TEST_F(RoutingTests, DeleteAccountWithoutANavigationIsShownFullScreenInANewOne) {
    startSession();
    router->showDeleteAccountFrom(nullptr);
    settle();

    auto shown = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->modalPresentationStyle, platform::ui::UIModalPresentationStyle::fullScreen);
    ASSERT_EQ(shown->viewControllers().size(), 1u);
    EXPECT_EQ(shown->viewControllers().front()->title, "delete");

    router->closeAllModalControllers(false);
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(RoutingTests, MissionsAreShownFullScreenAndTheirCloseActionDismissesThem) {
    startSession();
    auto from = std::make_shared<UIViewController>();
    root->present(from, false);
    settle();
    int chats = 0;
    router->showMissions({"track-1", "Opening up"}, from, [&] { ++chats; });
    settle();

    auto missions = std::dynamic_pointer_cast<MissionsScreen>(from->presentedViewController());
    ASSERT_TRUE(missions);
    EXPECT_EQ(missions->title, "missions track-1");
    EXPECT_EQ(missions->modalPresentationStyle, platform::ui::UIModalPresentationStyle::fullScreen);
    missions->navigateToChat();
    EXPECT_EQ(chats, 1);

    missions->closeAction();
    settle();
    EXPECT_EQ(from->presentedViewController(), nullptr);
    EXPECT_EQ(root->presentedViewController(), from) << "only what the presenter presents goes";
}

TEST_F(RoutingTests, LeavingAMissionGoesAheadAtOnceOrWhenTheUserEndsIt) {
    auto library = std::make_shared<Library>();
    EXPECT_TRUE(completes(router->confirmLeavingMission(nullptr))) << "outside a session";
    startSession();
    EXPECT_TRUE(completes(router->confirmLeavingMission(nullptr))) << "no library service yet";

    router->libraryService = library;
    EXPECT_TRUE(completes(router->confirmLeavingMission(nullptr))) << "no mission in progress";

    library->missionInProgress = true;
    bool completed = false;
    router->confirmLeavingMission(nullptr).startWithCompleted([&] { completed = true; });
    EXPECT_FALSE(completed);
    ASSERT_TRUE(library->pendingEnd);
    library->pendingEnd();  // "End conversation"
    EXPECT_TRUE(completed);

    library.reset();
    EXPECT_FALSE(completes(router->confirmLeavingMission(nullptr))) << "the library service is gone";
}

TEST(ContainerVCTests, EmbedsItsContentOnceAndHandsOverTheStatusBar) {
    class Content final : public UIViewController {
    public:
        void didMove(UIViewController* parent) override {
            UIViewController::didMove(parent);
            moves.push_back(parent);
        }
        platform::ui::UIStatusBarStyle preferredStatusBarStyle() const override {
            return platform::ui::UIStatusBarStyle::lightContent;
        }
        std::vector<UIViewController*> moves;
    };
    auto container = std::make_shared<ContainerVC>();
    auto first = std::make_shared<Content>();
    container->setContentVC(first);
    EXPECT_TRUE(first->moves.empty()) << "nothing is embedded before the view loads";

    container->view()->setFrame({0, 0, 320, 480});
    container->view()->layoutIfNeeded();
    ASSERT_EQ(first->moves, std::vector<UIViewController*>{container.get()});
    EXPECT_EQ(first->view()->superview(), container->view().get());
    EXPECT_EQ(first->view()->frame(), (platform::gfx::Rect{0, 0, 320, 480}));
    EXPECT_EQ(container->childViewControllerForStatusBarStyle(), first.get());

    container->setContentVC(first);
    EXPECT_EQ(first->moves.size(), 1u) << "the same content is not embedded again";

    auto second = std::make_shared<Content>();
    container->setContentVC(second);
    EXPECT_EQ(first->moves.back(), nullptr);
    EXPECT_EQ(first->view()->superview(), nullptr);
    EXPECT_EQ(container->children(), std::vector<std::shared_ptr<UIViewController>>{second});
    EXPECT_EQ(container->childViewControllerForStatusBarHidden(), second.get());
}
