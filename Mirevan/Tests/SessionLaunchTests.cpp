#include <Mirevan/GeneralEntities/MainScene/MainSceneCoordinator.h>
#include <Mirevan/GeneralEntities/Session/SessionDaemonsHolder.h>
#include <Mirevan/Services/APNs/APNServiceHandler.h>
#include <Mirevan/Services/APNs/APNServiceSubscriber.h>
#include <Mirevan/Tests/SessionLaunchFixture.h>

#include <algorithm>

using mirevan::BotMeetingState;
using mirevan::PersonalDefaultsStorage;
using mirevan::SessionCoordinator;

namespace {

const std::vector<std::uint8_t> kDeviceToken{0x0a, 0xff, 0x01, 0x7c};

std::shared_ptr<mirevan::MainSceneCoordinator> mainScene(const SessionCoordinator& coordinator) {
    const auto screen = coordinator.screen.value();
    if (!screen) return nullptr;
    const auto* main = std::get_if<SessionCoordinator::Main>(&*screen);
    return main ? std::dynamic_pointer_cast<mirevan::MainSceneCoordinator>(main->coordinator) : nullptr;
}

}  // namespace

class SessionLaunchTests : public SessionLaunchFixture {};

TEST_F(SessionLaunchTests, AReturningUserGetsTheMainSceneAndTheServerHearsOfTheLaunchAndTheToken) {
    // The user was stored by an earlier run. The platform hands the token over while launching,
    // and the initial setup reports the start before a session has started.
    signIn(account);
    apnService->processDeviceToken(kDeviceToken);
    appEvents->applicationStarted();
    auto open = openSession(account);

    ASSERT_TRUE(waitForScreen(*open, "MainScene"));
    ASSERT_TRUE(waitFor([&] {
        return !sentEvents("push_token").empty() &&
               PersonalDefaultsStorage::shared()->botMeetingState.value() != BotMeetingState::undefined;
    }));
    // What might still arrive late would arrive meanwhile.
    clock->advance(1);

    auto scene = mainScene(*open->coordinator);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->model(), (mirevan::MainSceneModel{account.userId, account.botId, account.chatId}));

    const auto names = sentEventNames();
    const auto init = std::find(names.begin(), names.end(), "init");
    const auto started = std::find(names.begin(), names.end(), "application_started");
    ASSERT_NE(started, names.end());
    EXPECT_LT(init, started) << "held until the session had started";
    const auto applicationStarted = sentEvents("application_started");
    ASSERT_EQ(applicationStarted.size(), 1u);
    EXPECT_EQ(applicationStarted[0]["payload"], (nlohmann::json{{"chat_id", account.chatId}}));

    const auto tokens = sentEvents("push_token");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0]["payload"]["push_token"], "0aff017c");
    EXPECT_EQ(tokens[0]["payload"]["platform"], "ios");
    EXPECT_TRUE(tokens[0]["payload"].contains("apns_cert_type"));

    // The conversation holds nothing the user wrote.
    EXPECT_EQ(PersonalDefaultsStorage::shared()->botMeetingState.value(), BotMeetingState::askForMeeting);
    EXPECT_EQ(open->finishes, 0);
}

TEST_F(SessionLaunchTests, LogoutByTheServerEndsTheSessionOnceAndTheNextLoginSendsTheTokenAgain) {
    apnService->processDeviceToken(kDeviceToken);
    signIn(account);
    auto first = openSession(account);
    ASSERT_TRUE(waitFor([&] { return sentEvents("push_token").size() == 1; }));

    chat.push(account.userId, "error", R"({"error_code":1,"error_message":"Unauthorized"})");
    ASSERT_TRUE(waitFor([&] { return first->finishes > 0 && !identity->userId(); }));
    clock->advance(1);
    EXPECT_EQ(first->finishes, 1);
    EXPECT_TRUE(first->coordinator->isFinished());
    EXPECT_FALSE(apnService->subscriber()) << "the ended session's token sender was taken away";

    const auto sam = chat.addUser("Sam");
    signIn(sam);
    auto second = openSession(sam);
    ASSERT_TRUE(waitForScreen(*second, "MainScene"));
    ASSERT_TRUE(waitFor([&] { return sentEvents("push_token").size() == 2; }));
    clock->advance(1);
    EXPECT_EQ(sentEvents("push_token").size(), 2u);
    EXPECT_EQ(second->finishes, 0);
}

TEST_F(SessionLaunchTests, ASessionThatEndsBeforeItStartedLeavesNoDaemonsForTheNextOne) {
    // The stored credentials are no longer good: the server answers the handshake with an
    // unauthorized error and the app logs out before the session ever started. The holder's run,
    // started by the session's start, waits for a started session and must build nothing later.
    int built = 0;
    auto counting = [&built]() -> std::shared_ptr<mirevan::SessionDaemon> {
        ++built;
        return nullptr;
    };
    auto holder = std::make_shared<mirevan::SessionDaemonsHolder>(
        session, mirevan::SessionDaemonsHolder::makeDaemonBuilders(appComponent->featureAvailabilityService(),
                                                                   settings, {counting, {}, {}, {}, {}, {}}));
    chat.revokeToken(account.userId);
    signIn(account);
    auto waiting = holder->run();
    waiting.start(platform::DispatchQueue::main());
    auto first = openSession(account);
    ASSERT_TRUE(waitFor([&] { return first->finishes > 0; }));
    waiting.cancel();  // as the ended session's finish step does

    const auto sam = chat.addUser("Sam");
    signIn(sam);
    ASSERT_TRUE(waitFor([&] { return session->state() == mirevan::QZSessionState::started; }));
    clock->advance(1);
    ASSERT_TRUE(waitFor([&] { return waiting.isDone(); }));
    EXPECT_EQ(built, 0) << "the first session's run, cancelled at its end, built nothing";
}

TEST_F(SessionLaunchTests, AFirstMeetCheckWhoseHistoryRequestFailedIsMadeAgainAtTheNextSessionStart) {
    auto& meeting = PersonalDefaultsStorage::shared()->botMeetingState;
    signIn(account);
    ASSERT_TRUE(waitFor([&] { return meeting.value() != BotMeetingState::undefined; }));

    // Undecided again, and this check's history request goes down with its connection.
    meeting.set(BotMeetingState::undefined);
    chat.dropConnections();
    firstMeet->processSessionDidInitialize();
    ASSERT_TRUE(firstMeet->isChecking());
    ASSERT_TRUE(waitFor([&] { return session->state() == mirevan::QZSessionState::closed; }));
    ASSERT_TRUE(waitFor([&] { return !firstMeet->isChecking(); })) << "the failed request ended the check";
    EXPECT_EQ(meeting.value(), BotMeetingState::undefined);

    // The reconnect starts the session again, and with it a new check.
    clock->advance(socketClient->connectionDelay());
    ASSERT_TRUE(waitFor([&] { return meeting.value() == BotMeetingState::askForMeeting; }));
}

namespace {

// Banners over the window: the person clicks them by index.
struct BannerRecorder final : platform::services::NotificationBannerPresenting {
    void present(const platform::services::UserNotification& notification, std::function<void()> opened,
                 std::function<void()>) override {
        shown.push_back(notification);
        opens.push_back(std::move(opened));
    }
    void withdraw(const std::string&) override {}
    std::vector<platform::services::UserNotification> shown;
    std::vector<std::function<void()>> opens;
};

}  // namespace

TEST_F(SessionLaunchTests, AMessagePushOpenedWhileInactiveWaitsForTheMainSceneAndOpensTheChatOnce) {
    auto& center = platform::services::UserNotificationCenter::current();
    auto banners = std::make_shared<BannerRecorder>();
    center.setBannerPresenter(banners);
    center.setApplicationActive(false);
    // The person allowed notifications in an earlier run.
    using platform::services::AuthorizationOptions;
    center.setAuthorization(
        platform::services::AuthorizationStatus::authorized,
        AuthorizationOptions::badge | AuthorizationOptions::sound | AuthorizationOptions::alert);

    center.deliverRemoteNotification(R"({"aps":{"alert":{"title":"Mira","body":"Are you there?"}},)"
                                     R"("push_type":"robot_message","payload":{}})");
    ASSERT_TRUE(waitFor([&] { return banners->shown.size() == 1; }));
    banners->opens[0]();
    ASSERT_TRUE(waitFor([&] { return apnService->handler()->lastNotificationPayload().has_value(); }))
        << "nobody is there to take it yet";
    EXPECT_EQ(analytics->count("Push received"), 0);

    signIn(account);
    auto open = openSession(account);
    ASSERT_TRUE(waitForScreen(*open, "MainScene"));
    auto scene = mainScene(*open->coordinator);
    ASSERT_TRUE(scene);
    EXPECT_FALSE(apnService->handler()->lastNotificationPayload());
    EXPECT_EQ(analytics->count("Push received"), 1);
    const auto chatOnTop = [&] {
        auto top = scene->topScreenItem();
        return top && top->id == mirevan::MainSceneScreenID::chat;
    };
    EXPECT_FALSE(chatOnTop()) << "the hand-over waits for the initial setup";

    initialSetup->pass();
    EXPECT_TRUE(chatOnTop());
    // A later main scene finds nothing pending.
    scene->closeTopScreen();
    scene->onAppear();
    apnService->handler()->setTapHandler(std::make_shared<mirevan::MainSceneCoordinator::ApnHandler>([] {}));
    EXPECT_FALSE(chatOnTop());
    EXPECT_EQ(analytics->count("Push received"), 1);
}

namespace {

// A daemon that says which one it is.
struct NamedDaemon final : mirevan::SessionDaemon {
    explicit NamedDaemon(std::string name) : name(std::move(name)) {}
    platform::Task<void> start() override {
        started = true;
        co_return;
    }
    std::string name;
    bool started = false;
};

}  // namespace

TEST_F(SessionLaunchTests, TheSessionStartsTheDaemonsOfWhatIsAvailableOrSwitchedOnInTheirOrder) {
    using mirevan::AppFeature;
    // Memory and quests are available, advanced AI and the diary are not; the server's
    // capabilities switch neither personality cards nor the wheel of fortune on.
    std::map<AppFeature, mirevan::FeatureAvailabilityService::Rule> rules{{AppFeature::memory, {}},
                                                                          {AppFeature::quests, {}},
                                                                          {AppFeature::advancedAI, {}},
                                                                          {AppFeature::diaryRedesign, {}}};
    rules[AppFeature::advancedAI].languages = {};
    rules[AppFeature::diaryRedesign].languages = {};
    auto features = std::make_shared<mirevan::FeatureAvailabilityService>(
        nullptr,
        std::make_shared<mirevan::LanguageService>(platform::UserDefaults::suite("SessionLaunchTests")),
        rules);
    std::vector<std::string> made;
    auto factory = [&made](std::string name) {
        return [&made, name]() -> std::shared_ptr<mirevan::SessionDaemon> {
            made.push_back(name);
            return std::make_shared<NamedDaemon>(name);
        };
    };
    auto factories = [&] {
        return mirevan::SessionDaemonsHolder::Factories{
            factory("advancedAI"), factory("memory"), factory("personalityCards"),
            factory("quests"),     factory("wheel"),  factory("diary")};
    };
    auto names = [](const std::vector<std::shared_ptr<mirevan::SessionDaemon>>& daemons) {
        std::vector<std::string> kept;
        for (const auto& daemon : daemons) {
            auto named = std::dynamic_pointer_cast<NamedDaemon>(daemon);
            EXPECT_TRUE(named && named->started);
            kept.push_back(named ? named->name : "?");
        }
        return kept;
    };

    signIn(account);
    auto holder = std::make_shared<mirevan::SessionDaemonsHolder>(
        session, mirevan::SessionDaemonsHolder::makeDaemonBuilders(features, settings, factories()));
    auto running = holder->run();
    running.start(platform::DispatchQueue::main());
    ASSERT_TRUE(waitFor([&] { return running.isDone(); }));
    EXPECT_EQ(names(holder->daemons()), (std::vector<std::string>{"memory", "quests"}));
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"memory", "quests"})) << "nothing switched off was made";

    // With the wheel of fortune switched on, its row builds and starts the daemon too.
    settings->isWheelOfFortuneEnabled = true;
    auto builders = mirevan::SessionDaemonsHolder::makeDaemonBuilders(features, settings, factories());
    ASSERT_EQ(builders.size(), 6u);
    std::vector<std::shared_ptr<mirevan::SessionDaemon>> built;
    for (auto& builder : builders)
        if (auto daemon = run(builder.build()).result()) built.push_back(daemon);
    EXPECT_EQ(names(built), (std::vector<std::string>{"memory", "quests", "wheel"}));
}

TEST_F(SessionLaunchTests, ProfileReloadsAskedForWhileOneRunsShareItsRequest) {
    signIn(account);
    ASSERT_TRUE(waitFor([&] { return session->state() == mirevan::QZSessionState::started; }));
    auto profileRequests = [&] {
        const auto requests = server.receivedRequests();
        return std::count_if(requests.begin(), requests.end(), [](const mirevan::backend::Request& request) {
            return request.method == "GET" && request.path.ends_with("/profile");
        });
    };
    const auto before = profileRequests();

    int done = 0;
    userOperations->reloadUserProfile().startWithCompleted([&] { ++done; });
    userOperations->reloadUserProfile().startWithCompleted([&] { ++done; });
    ASSERT_TRUE(waitFor([&] { return done == 2; }));
    EXPECT_EQ(profileRequests(), before + 1);

    userOperations->reloadUserProfile().startWithCompleted([&] { ++done; });
    ASSERT_TRUE(waitFor([&] { return done == 3; }));
    EXPECT_EQ(profileRequests(), before + 2) << "a reload after the last one ended asks again";
}

TEST_F(SessionLaunchTests, TheRelationshipStatusIsTheStoredProfilesAndChangesOnTheServer) {
    signIn(account);
    ASSERT_TRUE(waitFor([&] { return session->state() == mirevan::QZSessionState::started; }));
    auto service = std::make_shared<mirevan::QZUserOperationsService>(httpClient, storage, persistence,
                                                                      session, identity, settings);
    std::shared_ptr<mirevan::UserService> users = service;
    auto read = [&] {
        std::vector<std::optional<mirevan::RelationshipStatusID>> values;
        bool finished = false;
        auto subscription =
            users->myRelationshipStatus() |
            platform::sink(
                [&](std::optional<mirevan::RelationshipStatusID> status) { values.push_back(status); },
                [&](const auto& completion) { finished = !completion.isFailure(); });
        EXPECT_TRUE(finished);
        EXPECT_EQ(values.size(), 1u);
        return values.empty() ? std::nullopt : values.front();
    };
    auto change = [&](mirevan::RelationshipStatusID status) {
        std::optional<bool> succeeded;
        int values = 0;
        auto subscription =
            users->setRelationshipStatus(status) |
            platform::sink([&](platform::Void) { ++values; },
                           [&](const auto& completion) { succeeded = !completion.isFailure(); });
        EXPECT_TRUE(waitFor([&] { return succeeded.has_value(); }));
        EXPECT_EQ(values, 0);
        return succeeded.value_or(false);
    };

    EXPECT_EQ(read(), mirevan::RelationshipStatusID::friend_) << "as the profile the session loaded says";

    settings->setIsRelationshipStatusChangedOnce(false);
    ASSERT_TRUE(change(mirevan::RelationshipStatusID::mentor));
    EXPECT_TRUE(settings->isRelationshipStatusChangedOnce());
    const auto requests = server.receivedRequests();
    const auto patch =
        std::find_if(requests.rbegin(), requests.rend(), [](const mirevan::backend::Request& request) {
            return request.method == "PATCH" && request.path.ends_with("/profile");
        });
    ASSERT_NE(patch, requests.rend());
    EXPECT_EQ(nlohmann::json::parse(patch->body), nlohmann::json({{"relationship_status", "mentor"}}));
}
