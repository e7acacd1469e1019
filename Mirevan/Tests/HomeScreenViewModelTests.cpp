#include <Mirevan/GeneralEntities/MainScene/AvatarMainSceneViewManager.h>
#include <Mirevan/GeneralEntities/MainScene/HomeScreenViewModel.h>
#include <Mirevan/GeneralEntities/MainScene/MainSceneCoordinator.h>

#include <Analytics/Analytics.h>
#include <Analytics/AnalyticsOutput.h>
#include <HomeScreenUI/HomeScreenView.h>
#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <Reactive/CurrentValueSubject.h>
#include <Reactive/Sink.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/TestDriver.h>
#include <UI/ViewHost.h>
#include <UI/Window.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <set>

namespace {

using mirevan::BotMeetingState;
using mirevan::HomeScreenViewModel;
using mirevan::MainSceneCoordinator;
using ScreenID = mirevan::MainSceneScreenID;

struct HomeAnalytics final : mirevan::AnalyticsOutput {
    void track(const mirevan::AnalyticsEvent& event) override {
        std::lock_guard lock(mutex);
        names.push_back(event.name);
    }
    void setUserProperties(const std::map<std::string, std::optional<std::string>>&) override {}
    void identify(const std::optional<std::string>&) override {}
    int count(const std::string& name) const {
        std::lock_guard lock(mutex);
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    mutable std::mutex mutex;
    std::vector<std::string> names;
};

struct ReadyingAvatar final : mirevan::AvatarMainSceneViewManager {
    platform::AnyPublisher<bool> isReadyPublisher() const override { return ready; }
    void setPaused(bool) override {}
    bool isPaused() const override { return false; }
    void playWelcomeGreeting() override { ++greetings; }
    platform::CurrentValueSubject<bool> ready{false};
    int greetings = 0;
};

struct FixedBotName final : mirevan::HomeScreenMeetBotInteracting {
    platform::AnyPublisher<std::string> botNamePublisher() const override { return name; }
    platform::CurrentValueSubject<std::string> name{"Mira"};
};

// The main scene with the real home screen and a chat that records what it was asked to perform.
struct HomeFixture : mirevan::MainSceneScreensFactory {
    explicit HomeFixture(std::set<mirevan::AppFeature> available = {}, bool ablation = false)
        : features(std::move(available)), ablationOn(ablation) {
        platform::UserDefaults::removePersistentDomain(mirevan::PersonalDefaultsStorage::suiteName);
        defaults = std::make_shared<mirevan::PersonalDefaultsStorage>();
        mirevan::Analytics::reset();
        mirevan::Analytics::addOutput(analytics);
    }
    ~HomeFixture() override { mirevan::Analytics::reset(); }

    std::shared_ptr<MainSceneCoordinator> start() {
        MainSceneCoordinator::Dependencies dependencies{
            {"u", "b", "c"},
            nullptr,
            std::shared_ptr<mirevan::MainSceneScreensFactory>(std::shared_ptr<void>{}, this),
            avatar,
            defaults,
            nullptr,
            platform::AnyPublisher<bool>(platform::Just<bool>(false)),
            platform::AnyPublisher<bool>(platform::Just<bool>(true)),
            nullptr,
            {},
            {}};
        coordinator = std::make_shared<MainSceneCoordinator>(std::move(dependencies));
        coordinator->onAppear();
        platform::RunLoop::main()->runUntilIdle();
        return coordinator;
    }

    std::optional<mirevan::MainSceneScreen> makeHome(
        std::shared_ptr<mirevan::MainSceneContentProtocol> existing, MainSceneCoordinator& scene) override {
        if (!home) {
            const std::weak_ptr<MainSceneCoordinator> weak = scene.weak_from_this();
            HomeScreenViewModel::Dependencies d;
            d.meetBotViewModel = std::make_shared<mirevan::HomeScreenMeetBotViewModel>(
                botName, mirevan::HomeScreenMeetBotViewModel::Output{
                             [weak] {
                                 if (auto s = weak.lock()) s->showChat();
                             },
                             [this] { defaults->botMeetingState.set(BotMeetingState::meetingSkipped); }});
            d.personalDefaults = defaults;
            d.isFeatureAvailable = [this](mirevan::AppFeature f) { return features.count(f) > 0; };
            d.isMeetStageAblationEnabled = [this] { return ablationOn; };
            d.sendMainScreenEvent = [this] { ++mainScreenEvents; };
            d.memoryUnreadCount = platform::AnyPublisher<int>(memoryUnread);
            d.output.onOpenStore = [this] { ++storeOpens; };
            home = HomeScreenViewModel::make(std::move(d));
        }
        (void)existing;
        auto model = home;
        return mirevan::MainSceneScreen{ScreenID::home,
                                        model,
                                        [model] {
                                            return platform::ui::AnyView(mirevan::HomeScreenView{
                                                std::shared_ptr<mirevan::HomeScreenViewModelling>(model)});
                                        },
                                        {}};
    }
    std::optional<mirevan::MainSceneScreen> makeChatRoot(
        std::shared_ptr<mirevan::MainSceneContentProtocol> existing,
        std::optional<mirevan::MainScene::UserAction> action, MainSceneCoordinator& scene) override {
        chatActions.push_back(action);
        struct Chat final : mirevan::MainSceneContentProtocol {
            platform::AnyPublisher<mirevan::Avatar3D::MainSceneState> mainSceneStatePublisher()
                const override {
                return platform::AnyPublisher<mirevan::Avatar3D::MainSceneState>(
                    platform::Just<mirevan::Avatar3D::MainSceneState>({}));
            }
        };
        (void)scene;
        auto model = existing ? existing : std::make_shared<Chat>();
        return mirevan::MainSceneScreen{ScreenID::chat, model, {}, {}};
    }

    bool chatOnTop() const {
        auto top = coordinator->topScreenItem();
        return top && top->id == ScreenID::chat;
    }

    platform::ManualClockScope clock;
    std::set<mirevan::AppFeature> features;
    bool ablationOn = false;
    std::shared_ptr<mirevan::PersonalDefaultsStorage> defaults;
    std::shared_ptr<HomeAnalytics> analytics = std::make_shared<HomeAnalytics>();
    std::shared_ptr<ReadyingAvatar> avatar = std::make_shared<ReadyingAvatar>();
    std::shared_ptr<FixedBotName> botName = std::make_shared<FixedBotName>();
    platform::CurrentValueSubject<int> memoryUnread{0};
    std::shared_ptr<HomeScreenViewModel> home;
    std::shared_ptr<MainSceneCoordinator> coordinator;
    std::vector<std::optional<mirevan::MainScene::UserAction>> chatActions;
    int mainScreenEvents = 0;
    int storeOpens = 0;
};

std::vector<std::string> itemIcons(const HomeScreenViewModel& home) {
    std::vector<std::string> icons;
    for (const auto& item : home.navigationItems())
        icons.push_back(item.icon + (item.hasNotification ? "*" : ""));
    return icons;
}

TEST(HomeScreenViewModelTests, NavigationItemsFollowTheAvailableFeatures) {
    using F = mirevan::AppFeature;
    struct Case {
        std::set<F> features;
        std::vector<std::string> icons;
    };
    const std::vector<Case> cases{
        {{}, {"home_screen_store_navigation_item", "home_screen_diary_navigation_item"}},
        {{F::quests}, {"home_screen_store_navigation_item", "home_screen_diary_navigation_item"}},
        {{F::ar, F::memory},
         {"home_screen_store_navigation_item", "home_screen_ar_navigation_item",
          "home_screen_memory_navigation_item", "home_screen_diary_navigation_item"}},
    };
    for (const auto& c : cases) {
        HomeFixture f(c.features);
        f.start();
        EXPECT_EQ(itemIcons(*f.home), c.icons);
    }
}

TEST(HomeScreenViewModelTests, MemoryDotFollowsItsUnreadCount) {
    HomeFixture f({mirevan::AppFeature::memory});
    f.start();
    int changes = 0;
    auto watch = f.home->objectWillChange | platform::sink([&](platform::Void) { ++changes; });
    f.memoryUnread.send(1);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(itemIcons(*f.home)[1], "home_screen_memory_navigation_item*");
    changes = 0;
    f.memoryUnread.send(1);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(changes, 0) << "a repeated count does not rebuild the items";
    f.memoryUnread.send(0);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(itemIcons(*f.home)[1], "home_screen_memory_navigation_item");
}

TEST(HomeScreenViewModelTests, MeetingStateDecidesCardHidingAndPanel) {
    struct Case {
        BotMeetingState state;
        bool ablation;
        bool hidden;
        bool card;
        bool panelShown;
        int meetShownEvents;
    };
    const std::vector<Case> cases{
        {BotMeetingState::undefined, false, true, false, false, 0},
        {BotMeetingState::undefined, true, true, false, true, 0},
        {BotMeetingState::askForMeeting, false, false, true, false, 1},
        {BotMeetingState::meetingSkipped, false, false, false, true, 0},
        {BotMeetingState::botIsMet, false, false, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        HomeFixture f({}, c.ablation);
        f.defaults->botMeetingState.set(c.state);
        f.defaults->isFirstHomeScreenAppear.set(false);  // not the first home: nothing opens by itself
        f.start();
        platform::RunLoop::main()->runUntilIdle();
        EXPECT_EQ(f.home->isViewHidden(), c.hidden);
        EXPECT_EQ(f.home->isMeetBotShown(), std::optional<bool>(c.card));
        EXPECT_EQ(f.coordinator->bottomControlAppearViewModel().isShown, c.panelShown);
        EXPECT_EQ(f.analytics->count("Meet button shown"), c.meetShownEvents);
        EXPECT_FALSE(f.chatOnTop());
        EXPECT_EQ(f.mainScreenEvents, 1);
    }
}

TEST(HomeScreenViewModelTests, WithTheAblationTheFirstHomeOpensTheChatAndLaterOnesDoNot) {
    HomeFixture f({}, true);
    f.defaults->botMeetingState.set(BotMeetingState::askForMeeting);
    f.start();
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(f.home->isMeetBotShown(), std::optional<bool>(false));
    EXPECT_TRUE(f.chatOnTop());
    EXPECT_EQ(f.defaults->botMeetingState.value(), BotMeetingState::botIsMet);

    HomeFixture second({}, true);
    second.defaults->botMeetingState.set(BotMeetingState::askForMeeting);
    second.defaults->isFirstHomeScreenAppear.set(true);  // a stored value: this is not the first home
    second.start();
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_FALSE(second.chatOnTop());
    EXPECT_EQ(second.defaults->isFirstHomeScreenAppear.value(), std::optional<bool>(false));
}

TEST(HomeScreenViewModelTests, PopupsWaitUntil300msAfterTheMeetDecision) {
    HomeFixture f;
    f.defaults->botMeetingState.set(BotMeetingState::askForMeeting);
    f.start();  // the meeting state arrives on the main queue, after the first hold
    EXPECT_FALSE(f.coordinator->popupsAllowed());
    platform::RunLoop::main()->runUntilIdle();
    ASSERT_TRUE(f.home->isMeetBotShown().has_value());
    f.clock->advance(0.29);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_FALSE(f.coordinator->popupsAllowed());
    f.clock->advance(0.02);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_TRUE(f.coordinator->popupsAllowed());
}

TEST(HomeScreenViewModelTests, TheGreetingPlaysOnceWhenTheAvatarIsFirstReady) {
    HomeFixture f;
    f.start();
    f.coordinator->showChat();
    f.coordinator->closeTopScreen();  // attached a second time before the avatar is ready
    f.avatar->ready.send(true);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(f.avatar->greetings, 1);
    f.coordinator->showChat();
    f.coordinator->closeTopScreen();
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(f.avatar->greetings, 1);
    EXPECT_TRUE(f.home->avatarGreetingPlayed());
}

TEST(HomeScreenViewModelTests, PanelActionsOpenTheChatWithTheActionOrAreIgnored) {
    using namespace mirevan::MainScene::UserActions;
    using mirevan::MainScene::UserAction;
    struct Case {
        UserAction action;
        bool opensChat;
        std::optional<UserAction> forwarded;
    };
    const std::vector<Case> cases{
        {SendMessage{"hello"}, true, UserAction(SendMessage{"hello"})},
        {Prompts{"romance"}, true, UserAction(Prompts{"romance"})},
        {TextPlaceholder{}, true, std::nullopt},
        {Navigation{mirevan::MainScene::NavigationBarItem::chatSuggestions}, true,
         UserAction(Navigation{mirevan::MainScene::NavigationBarItem::chatSuggestions})},
        {UpdateVoiceMessageRecordingState{true}, false, std::nullopt},
        {Navigation{mirevan::MainScene::NavigationBarItem::store}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        HomeFixture f;
        f.defaults->botMeetingState.set(BotMeetingState::meetingSkipped);
        f.start();
        f.coordinator->handleBottomPanelAction(c.action);
        EXPECT_EQ(f.chatOnTop(), c.opensChat);
        if (c.opensChat) {
            ASSERT_EQ(f.chatActions.size(), 1u);
            EXPECT_EQ(f.chatActions[0], c.forwarded);
            EXPECT_EQ(f.defaults->botMeetingState.value(), BotMeetingState::botIsMet);
        }
    }
    HomeFixture store;
    store.start();
    store.coordinator->handleBottomPanelAction(Navigation{mirevan::MainScene::NavigationBarItem::store});
    EXPECT_EQ(store.storeOpens, 1);
    EXPECT_EQ(store.analytics->count("Store button tapped"), 1);
}

// The home screen as drawn in the main scene, driven through its views.
TEST(HomeScreenViewModelTests, MeetCardOpensTheChatAndThePanelShowsWithTheRedesign) {
    namespace ui = platform::ui;
    HomeFixture f({mirevan::AppFeature::navigationAndInputPanelRedesign, mirevan::AppFeature::memory});
    f.defaults->botMeetingState.set(BotMeetingState::askForMeeting);
    ui::Window window;
    f.start();
    ui::ViewHost host(window, f.coordinator->view());
    ui::TestDriver driver(host);
    driver.advance(0.5);
    ASSERT_TRUE(driver.exists("home.meetCard"));
    EXPECT_FALSE(driver.exists("home.navigationPanel")) << "the card wins over the panel";
    EXPECT_NE(driver.findText("Meet Mira"), nullptr);
    const auto dir = std::filesystem::path(::testing::TempDir());
    window.writePNG((dir / "home-meet-card.png").string());
    // The meet button sits below skip, both inset 30 points.
    EXPECT_LT(driver.frame("home.meet.skip").midY(), driver.frame("home.meet.meet").midY());
    EXPECT_NEAR(driver.frame("home.meet.meet").minX(), 30, 0.5);

    driver.tap("home.meet.meet");
    driver.advance(0.5);
    EXPECT_TRUE(f.chatOnTop());
    EXPECT_EQ(f.defaults->botMeetingState.value(), BotMeetingState::botIsMet);

    f.coordinator->closeTopScreen();
    driver.advance(0.5);
    EXPECT_FALSE(driver.exists("home.meetCard"));
    ASSERT_TRUE(driver.exists("home.navigationPanel"));
    const auto panel = driver.frame("home.navigationPanel");
    EXPECT_NEAR(panel.minX(), 15, 0.5);
    EXPECT_NEAR(panel.maxX(), 390 - 15, 0.5);
    EXPECT_NEAR(panel.maxY(), 844 - 34 - 20, 0.5) << "20 points above the safe area's bottom";
    window.writePNG((dir / "home-panel.png").string());
    // A pixel inside the panel's first button is its light fill over the scene's blue.
    const auto image = window.render();
    const auto store = driver.frame("home.navigation.home_screen_store_navigation_item");
    const int y = static_cast<int>((store.minY() + 3) * 3);
    const auto inside = image.pixel(static_cast<int>(store.midX() * 3), y);
    const auto outside = image.pixel(5 * 3, y);
    EXPECT_GT(inside.r, outside.r + 0.1) << "lighter than the gradient behind it";
}

}  // namespace
