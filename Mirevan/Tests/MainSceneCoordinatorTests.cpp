#include <Mirevan/GeneralEntities/MainScene/AvatarMainSceneViewManager.h>
#include <Mirevan/GeneralEntities/MainScene/MainSceneBottomControlPanelActionsHandler.h>
#include <Mirevan/GeneralEntities/MainScene/MainSceneCoordinator.h>

#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <LoggerTesting/RecordingLogHandler.h>
#include <Reactive/CurrentValueSubject.h>
#include <Reactive/PassthroughSubject.h>
#include <Reactive/Sink.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using mirevan::MainSceneCoordinator;
using mirevan::MainSceneScreen;
using ScreenID = mirevan::MainSceneScreenID;
using Layout = mirevan::MainScene::BottomControlPanelInputBarLayout;

// A hosted screen that records what the main scene tells it, in order.
class RecordingScreenModel : public mirevan::MainSceneContentProtocol,
                             public mirevan::MainSceneBottomControlPanelActionsHandler {
public:
    explicit RecordingScreenModel(Layout layout = Layout::hidden) : layout_(layout) {}

    platform::AnyPublisher<mirevan::Avatar3D::MainSceneState> mainSceneStatePublisher() const override {
        return platform::AnyPublisher<mirevan::Avatar3D::MainSceneState>(
            platform::Just<mirevan::Avatar3D::MainSceneState>({}));
    }
    platform::AnyPublisher<bool> isHoldingPopupsPublisher() const override { return holding; }
    platform::AnyPublisher<bool> isCoveringScenePublisher() const override { return covering; }
    Layout inputBarLayout() const override { return layout_; }
    void attach(std::shared_ptr<mirevan::MainSceneHostingContextProtocol> context) override {
        calls.push_back("attach");
        contexts.push_back(std::move(context));
    }
    void didShow(bool) override { calls.push_back("didShow"); }
    void didHide(bool) override { calls.push_back("didHide"); }
    void handle(const mirevan::MainScene::UserAction& action) override { actions.push_back(action); }
    void inputHeightDidChange(double) override {}
    void inputTextDidChange(const std::string&) override {}

    std::vector<std::string> calls;
    std::vector<std::shared_ptr<mirevan::MainSceneHostingContextProtocol>> contexts;
    std::vector<mirevan::MainScene::UserAction> actions;
    platform::CurrentValueSubject<bool> holding{false};
    platform::CurrentValueSubject<bool> covering{false};

private:
    Layout layout_;
};

class MemoryScreenModel final : public RecordingScreenModel {};
class ProfileScreenModel final : public RecordingScreenModel {};

struct RecordingScreens final : mirevan::MainSceneScreensFactory {
    std::optional<MainSceneScreen> makeHome(std::shared_ptr<mirevan::MainSceneContentProtocol> existing,
                                            MainSceneCoordinator&) override {
        ++homeBuilds;
        auto model = existing ? existing : (home = std::make_shared<RecordingScreenModel>(Layout::full));
        return MainSceneScreen{ScreenID::home, model, {}, {}};
    }
    std::optional<MainSceneScreen> makeChatRoot(std::shared_ptr<mirevan::MainSceneContentProtocol> existing,
                                                std::optional<mirevan::MainScene::UserAction> action,
                                                MainSceneCoordinator&) override {
        forwarded.push_back(action);
        if (!existing) ++chatBuilds;
        auto model = existing ? existing : std::make_shared<RecordingScreenModel>(Layout::full);
        return MainSceneScreen{ScreenID::chat, model, {}, {}};
    }
    std::shared_ptr<RecordingScreenModel> home;
    int homeBuilds = 0;
    int chatBuilds = 0;
    std::vector<std::optional<mirevan::MainScene::UserAction>> forwarded;
};

struct PausingAvatar final : mirevan::AvatarMainSceneViewManager {
    platform::AnyPublisher<bool> isReadyPublisher() const override { return ready; }
    void setPaused(bool value) override { paused = value; }
    bool isPaused() const override { return paused; }
    void playWelcomeGreeting() override { ++greetings; }
    platform::CurrentValueSubject<bool> ready{false};
    bool paused = false;
    int greetings = 0;
};

struct QueuedPopups final : mirevan::InAppNotificationSource<mirevan::MainScenePopup> {
    platform::AnyPublisher<mirevan::MainScenePopup> observeNotifications() override { return subject; }
    platform::PassthroughSubject<mirevan::MainScenePopup> subject;
};

mirevan::MainScenePopup queuedPopup(mirevan::MainScenePopup::Kind kind, int level = 0) {
    mirevan::MainScenePopup popup;
    popup.kind = kind;
    popup.level = level;
    return popup;
}

struct MainSceneFixture {
    MainSceneFixture() {
        platform::UserDefaults::removePersistentDomain(mirevan::PersonalDefaultsStorage::suiteName);
        MainSceneCoordinator::Dependencies dependencies{
            {"user-1", "bot-1", "chat-1"},
            nullptr,
            screens,
            avatar,
            defaults,
            nullptr,
            platform::AnyPublisher<bool>(loggedOut),
            platform::AnyPublisher<bool>(rootVisible),
            popupSource,
            [this](const std::string& id) { finishedPopups.push_back(id); },
            [this] { ++worldImageUpdates; }};
        coordinator = std::make_shared<MainSceneCoordinator>(std::move(dependencies));
        coordinator->setOutput({[this] { ++finishes; }});
    }

    template <class Model>
    std::shared_ptr<Model> show(ScreenID id, std::string popupId = {}) {
        std::shared_ptr<Model> shown;
        coordinator->showScreen<Model>(id, false, [&](std::shared_ptr<Model> existing) {
            shown = existing ? existing : std::make_shared<Model>();
            return std::optional<MainSceneScreen>(MainSceneScreen{id, shown, {}, popupId});
        });
        return shown;
    }

    void advance(double seconds) {
        clock->advance(seconds);
        platform::RunLoop::main()->runUntilIdle();
    }

    std::vector<ScreenID> stackIDs() const {
        std::vector<ScreenID> ids;
        for (const auto& item : coordinator->contentStack()) ids.push_back(item.id);
        return ids;
    }

    static MainSceneCoordinator::Overlay overlay(MainSceneCoordinator::Overlay::ID id,
                                                 std::string popupId = {}) {
        return MainSceneCoordinator::Overlay{id, std::move(popupId), {}};
    }

    platform::ManualClockScope clock;
    std::shared_ptr<QueuedPopups> queued = std::make_shared<QueuedPopups>();
    std::shared_ptr<mirevan::AggregateSource<mirevan::MainScenePopup>> popupSource = [this] {
        auto source = std::make_shared<mirevan::AggregateSource<mirevan::MainScenePopup>>();
        source->registerSource(queued, [](mirevan::MainScenePopup popup) { return popup; });
        return source;
    }();
    std::shared_ptr<RecordingScreens> screens = std::make_shared<RecordingScreens>();
    std::shared_ptr<PausingAvatar> avatar = std::make_shared<PausingAvatar>();
    std::shared_ptr<mirevan::PersonalDefaultsStorage> defaults =
        std::make_shared<mirevan::PersonalDefaultsStorage>();
    platform::CurrentValueSubject<bool> loggedOut{false};
    platform::CurrentValueSubject<bool> rootVisible{true};
    std::vector<std::string> finishedPopups;
    int worldImageUpdates = 0;
    int finishes = 0;
    std::shared_ptr<MainSceneCoordinator> coordinator;
};

TEST(MainSceneCoordinatorTests, FirstAppearanceShowsHomeOnce) {
    MainSceneFixture f;
    f.coordinator->onAppear();
    f.coordinator->onAppear();
    EXPECT_EQ(f.stackIDs(), std::vector<ScreenID>{ScreenID::home});
    EXPECT_EQ(f.screens->homeBuilds, 1);
    EXPECT_EQ(f.screens->home->calls, (std::vector<std::string>{"attach", "didShow"}));
}

TEST(MainSceneCoordinatorTests, ShowingAScreenLowerInTheStackDropsEverythingAbove) {
    MainSceneFixture f;
    f.coordinator->onAppear();
    f.coordinator->showChat();
    auto chat = std::dynamic_pointer_cast<RecordingScreenModel>(f.coordinator->topScreenItem()->viewModel);
    auto memory = f.show<MemoryScreenModel>(ScreenID::memory);
    ASSERT_EQ(f.stackIDs(), (std::vector<ScreenID>{ScreenID::home, ScreenID::chat, ScreenID::memory}));

    chat->calls.clear();
    f.coordinator->showChat();
    EXPECT_EQ(f.stackIDs(), (std::vector<ScreenID>{ScreenID::home, ScreenID::chat}));
    EXPECT_EQ(memory->calls.back(), "didHide");
    EXPECT_EQ(f.coordinator->topScreenItem()->viewModel, chat) << "the same chat comes back";
    EXPECT_EQ(chat->calls, (std::vector<std::string>{"attach", "didShow"}));
    EXPECT_EQ(f.screens->chatBuilds, 1);
}

TEST(MainSceneCoordinatorTests, ScreenSwitchingTable) {
    struct Case {
        const char* name;
        std::function<void(MainSceneFixture&)> steps;
        std::vector<ScreenID> stack;
        int chatBuilds;
    };
    const std::vector<Case> cases{
        {"the chat is cached across a close",
         [](MainSceneFixture& f) {
             f.coordinator->showChat();
             f.coordinator->closeTopScreen();
             f.coordinator->showChat();
         },
         {ScreenID::home, ScreenID::chat},
         1},
        {"a screen already on top is not rebuilt",
         [](MainSceneFixture& f) {
             auto first = f.show<MemoryScreenModel>(ScreenID::memory);
             auto second = f.show<MemoryScreenModel>(ScreenID::memory);
             EXPECT_EQ(second, nullptr) << "the maker is not asked again";
             EXPECT_EQ(first->calls, (std::vector<std::string>{"attach", "didShow"}));
         },
         {ScreenID::home, ScreenID::memory},
         0},
        {"an uncached screen is pushed over another",
         [](MainSceneFixture& f) {
             f.show<ProfileScreenModel>(ScreenID::profile);
             f.show<MemoryScreenModel>(ScreenID::memory);
         },
         {ScreenID::home, ScreenID::profile, ScreenID::memory},
         0},
        {"the bottom screen is never closed",
         [](MainSceneFixture& f) {
             f.coordinator->closeTopScreen();
             f.coordinator->closeTopScreen();
         },
         {ScreenID::home},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainSceneFixture f;
        f.coordinator->onAppear();
        c.steps(f);
        EXPECT_EQ(f.stackIDs(), c.stack);
        EXPECT_EQ(f.screens->chatBuilds, c.chatBuilds);
    }
}

TEST(MainSceneCoordinatorTests, ClosingAttachesTheScreenBelowToAFreshContext) {
    MainSceneFixture f;
    f.coordinator->onAppear();
    auto home = f.screens->home;
    auto memory = f.show<MemoryScreenModel>(ScreenID::memory);
    home->calls.clear();
    f.coordinator->closeTopScreen();
    EXPECT_EQ(memory->calls.back(), "didHide");
    EXPECT_EQ(home->calls, (std::vector<std::string>{"attach", "didShow"}));
    ASSERT_EQ(home->contexts.size(), 2u);
    EXPECT_NE(home->contexts[0], home->contexts[1]);
    EXPECT_NE(home->contexts[0]->mainSceneRouter(), home->contexts[1]->mainSceneRouter());
    EXPECT_EQ(home->contexts[1]->mainSceneRouter()->coordinator(), f.coordinator);
    EXPECT_EQ(home->contexts[1]->bottomControlPanelManipulator(), nullptr)
        << "the redesigned bottom has no panel";

    const std::weak_ptr<mirevan::MainSceneRouting> router = home->contexts[1]->mainSceneRouter();
    auto kept = router.lock();
    f.coordinator.reset();
    EXPECT_EQ(kept->coordinator(), nullptr) << "a router does not keep the scene alive";
}

TEST(MainSceneCoordinatorTests, ASecondOverlayIsRefusedAndLoggedUnlessForced) {
    using ID = MainSceneCoordinator::Overlay::ID;
    MainSceneFixture f;
    mirevan::testing::ScopedLogRecording log;
    f.coordinator->onAppear();
    ASSERT_TRUE(f.coordinator->showOverlay(MainSceneFixture::overlay(ID::popup, "DailyRewards")));
    EXPECT_FALSE(f.coordinator->showOverlay(MainSceneFixture::overlay(ID::store)));
    EXPECT_EQ(f.coordinator->overlay()->id, ID::popup);
    EXPECT_EQ(log->lines(),
              std::vector<std::string>{"Attempt to present ovelray store before previous is dismissed"});
    EXPECT_TRUE(f.finishedPopups.empty());

    EXPECT_TRUE(f.coordinator->showOverlay(MainSceneFixture::overlay(ID::settings), true));
    EXPECT_EQ(f.coordinator->overlay()->id, ID::settings);
    EXPECT_EQ(f.finishedPopups, std::vector<std::string>{"DailyRewards"}) << "the replaced popup has ended";
}

// Each way a queued popup can leave without being closed must still end it, or the queue waits forever.
TEST(MainSceneCoordinatorTests, EveryPopupThatLeavesIsFinished) {
    using ID = MainSceneCoordinator::Overlay::ID;
    struct Case {
        const char* name;
        std::function<void(MainSceneFixture&)> steps;
        std::vector<std::string> finished;
    };
    const std::vector<Case> cases{
        {"a popup refused because another overlay is up",
         [](MainSceneFixture& f) {
             f.coordinator->showOverlay(MainSceneFixture::overlay(ID::store));
             f.coordinator->presentPopup(MainSceneFixture::overlay(ID::popup, "WhatsNew"));
         },
         {"WhatsNew"}},
        {"a popup closed",
         [](MainSceneFixture& f) {
             f.coordinator->presentPopup(MainSceneFixture::overlay(ID::popup, "WheelOfFortune"));
             f.coordinator->dismissOverlay();
         },
         {"WheelOfFortune"}},
        {"a level-up screen dropped from the stack",
         [](MainSceneFixture& f) {
             f.show<ProfileScreenModel>(ScreenID::levelUp, "PersonalCardsLevelUpPopup3");
             f.coordinator->showHome();
         },
         {"PersonalCardsLevelUpPopup3"}},
        {"a level-up screen at logout",
         [](MainSceneFixture& f) {
             f.show<ProfileScreenModel>(ScreenID::levelUp, "PersonalCardsLevelUpPopup4");
             f.loggedOut.send(true);
         },
         {"PersonalCardsLevelUpPopup4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainSceneFixture f;
        f.coordinator->onAppear();
        c.steps(f);
        EXPECT_EQ(f.finishedPopups, c.finished);
    }
}

TEST(MainSceneCoordinatorTests, PopupsWaitForAVisibleFreeHomeScreen) {
    using ID = MainSceneCoordinator::Overlay::ID;
    MainSceneFixture f;
    EXPECT_FALSE(f.coordinator->popupsAllowed()) << "nothing shown yet";
    f.coordinator->onAppear();
    EXPECT_TRUE(f.coordinator->popupsAllowed());

    f.screens->home->holding.send(true);
    EXPECT_FALSE(f.coordinator->popupsAllowed()) << "the home screen holds them";
    f.screens->home->holding.send(false);
    EXPECT_TRUE(f.coordinator->popupsAllowed());

    f.coordinator->showOverlay(MainSceneFixture::overlay(ID::store));
    EXPECT_FALSE(f.coordinator->popupsAllowed()) << "an overlay is up";
    EXPECT_TRUE(f.avatar->paused) << "the overlay covers the scene";
    f.coordinator->dismissOverlay();
    EXPECT_TRUE(f.coordinator->popupsAllowed());
    EXPECT_FALSE(f.avatar->paused);

    f.rootVisible.send(false);
    EXPECT_FALSE(f.coordinator->popupsAllowed()) << "the scene is not visible";
    EXPECT_TRUE(f.avatar->paused);
    f.rootVisible.send(true);

    f.coordinator->showChat();
    EXPECT_FALSE(f.coordinator->popupsAllowed()) << "the chat is on top";
    f.coordinator->closeTopScreen();
    EXPECT_TRUE(f.coordinator->popupsAllowed());
}

TEST(MainSceneCoordinatorTests, WorldImagesFollowAReadyVisibleAvatarOnEveryChange) {
    MainSceneFixture f;
    f.coordinator->onAppear();
    EXPECT_EQ(f.worldImageUpdates, 0) << "the avatar is not ready";
    f.avatar->ready.send(true);
    EXPECT_EQ(f.worldImageUpdates, 1);
    f.coordinator->showChat();
    EXPECT_EQ(f.worldImageUpdates, 2) << "each rebuild delivers the current values afresh";
}

TEST(MainSceneCoordinatorTests, PanelVisibilityFollowsTheTopScreenAndPublishesOnlyChanges) {
    MainSceneFixture f;
    std::vector<mirevan::MainSceneBottomControlAppearVM> published;
    auto subscription =
        f.coordinator->bottomControlAppearViewModelPublisher() |
        platform::sink([&](mirevan::MainSceneBottomControlAppearVM vm) { published.push_back(vm); });
    f.coordinator->onAppear();
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(published.size(), 1u) << "home lays the panel out itself";

    f.show<MemoryScreenModel>(ScreenID::memory);  // a screen with the input bar hidden
    platform::RunLoop::main()->runUntilIdle();
    ASSERT_EQ(published.size(), 2u);
    EXPECT_FALSE(published.back().isShown);

    f.coordinator->setBottomControlPanelShown(false, false, false);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(published.size(), 2u) << "the same visibility with other animation flags";
    f.coordinator->setBottomControlPanelShown(true, false, true);
    platform::RunLoop::main()->runUntilIdle();
    ASSERT_EQ(published.size(), 3u);
    EXPECT_EQ(published.back(), (mirevan::MainSceneBottomControlAppearVM{true, true, false}));
}

TEST(MainSceneCoordinatorTests, PanelActionsReachOnlyAHandlingTopScreen) {
    MainSceneFixture f;
    f.coordinator->handleBottomPanelAction(mirevan::MainScene::UserActions::Call{});  // no screen: dropped
    f.coordinator->onAppear();
    f.coordinator->handleBottomPanelAction(mirevan::MainScene::UserActions::SendMessage{"hi"});
    ASSERT_EQ(f.screens->home->actions.size(), 1u);
    EXPECT_EQ(f.screens->home->actions[0],
              mirevan::MainScene::UserAction(mirevan::MainScene::UserActions::SendMessage{"hi"}));
}

TEST(MainSceneCoordinatorTests, LogoutEndsTheSceneOnce) {
    MainSceneFixture f;
    f.coordinator->onAppear();
    f.coordinator->showOverlay(MainSceneFixture::overlay(MainSceneCoordinator::Overlay::ID::popup, "Rating"));
    f.loggedOut.send(true);
    f.loggedOut.send(true);
    EXPECT_EQ(f.finishes, 1);
    EXPECT_FALSE(f.coordinator->overlay());
    EXPECT_EQ(f.finishedPopups, std::vector<std::string>{"Rating"});
}

TEST(MainSceneCoordinatorTests, OpeningTheChatMarksTheBotMetAndForwardsTheAction) {
    MainSceneFixture f;
    f.coordinator->onAppear();
    f.defaults->botMeetingState.set(mirevan::BotMeetingState::askForMeeting);
    f.coordinator->showChat(mirevan::MainScene::UserActions::Prompts{});
    EXPECT_EQ(f.defaults->botMeetingState.value(), mirevan::BotMeetingState::botIsMet);
    ASSERT_EQ(f.screens->forwarded.size(), 1u);
    EXPECT_EQ(f.screens->forwarded[0],
              std::optional<mirevan::MainScene::UserAction>(mirevan::MainScene::UserActions::Prompts{}));
}

TEST(MainSceneCoordinatorTests, QueuedPopupsComeByPriorityOnceHomeIsFreeAndEachEndLetsTheNextCome) {
    using Kind = mirevan::MainScenePopup::Kind;
    MainSceneFixture f;
    f.coordinator->onAppear();
    f.screens->home->holding.send(true);  // the meet decision is not taken yet
    f.advance(1);
    f.queued->subject.send(queuedPopup(Kind::whatsNew));
    f.queued->subject.send(queuedPopup(Kind::dailyReward));
    f.queued->subject.send(queuedPopup(Kind::personalityCardsLevelUp, 3));
    f.advance(1);
    EXPECT_FALSE(f.coordinator->overlay());
    EXPECT_EQ(f.stackIDs(), std::vector<ScreenID>{ScreenID::home}) << "held by the home screen";

    f.screens->home->holding.send(false);
    f.advance(0.49);
    EXPECT_EQ(f.stackIDs(), std::vector<ScreenID>{ScreenID::home})
        << "the hold ends 0.5 s after it was lifted";
    f.advance(0.02);
    EXPECT_EQ(f.stackIDs(), (std::vector<ScreenID>{ScreenID::home, ScreenID::levelUp}))
        << "the highest first";

    // Leaving home pauses the queue; the level-up is dropped when home comes back, which ends it.
    f.coordinator->showHome();
    EXPECT_EQ(f.finishedPopups, std::vector<std::string>{"PersonalCardsLevelUpPopup3"});
    f.advance(1);
    ASSERT_TRUE(f.coordinator->overlay());
    EXPECT_EQ(f.coordinator->overlay()->popupId, "DailyRewardPopup");

    f.coordinator->dismissOverlay();
    f.advance(1);
    ASSERT_TRUE(f.coordinator->overlay());
    EXPECT_EQ(f.coordinator->overlay()->popupId, "WhatsNewPopup");
}

TEST(MainSceneCoordinatorTests, ARefusedQueuedPopupDoesNotWedgeTheQueue) {
    using Kind = mirevan::MainScenePopup::Kind;
    MainSceneFixture f;
    f.coordinator->onAppear();
    f.advance(1);
    // The wheel becomes active, and before its presentation (posted to the main queue) runs, a store
    // overlay gets in.
    auto storeFirst = f.coordinator->popupDisplayManager()->activeNotification.publisher() |
                      platform::sink([&](std::optional<mirevan::MainScenePopup> popup) {
                          if (popup && popup->kind == Kind::wheelOfFourtune)
                              f.coordinator->showOverlay(
                                  MainSceneFixture::overlay(MainSceneCoordinator::Overlay::ID::store));
                      });
    f.queued->subject.send(queuedPopup(Kind::wheelOfFourtune));
    f.queued->subject.send(queuedPopup(Kind::whatsNew));
    f.advance(1);
    EXPECT_EQ(f.coordinator->overlay()->id, MainSceneCoordinator::Overlay::ID::store);
    EXPECT_EQ(f.finishedPopups, std::vector<std::string>{"WheelOfFortunePopup"}) << "refused, so ended";
    f.coordinator->dismissOverlay();
    f.advance(1);
    ASSERT_TRUE(f.coordinator->overlay());
    EXPECT_EQ(f.coordinator->overlay()->popupId, "WhatsNewPopup") << "the next one came";
}

}  // namespace
