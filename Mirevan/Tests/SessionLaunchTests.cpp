#include <Mirevan/GeneralEntities/MainScene/MainSceneCoordinator.h>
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
    EXPECT_EQ(open->daemonStarts, 1);
    EXPECT_EQ(open->finishes, 0);
}

TEST_F(SessionLaunchTests, LogoutByTheServerEndsTheSessionOnceAndTheNextLoginSendsTheTokenAgain) {
    apnService->processDeviceToken(kDeviceToken);
    signIn(account);
    auto first = openSession(account);
    ASSERT_TRUE(waitFor([&] { return sentEvents("push_token").size() == 1 && first->daemonStarts == 1; }));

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
    ASSERT_TRUE(waitFor([&] { return sentEvents("push_token").size() == 2 && second->daemonStarts == 1; }));
    clock->advance(1);
    EXPECT_EQ(sentEvents("push_token").size(), 2u);
    EXPECT_EQ(first->daemonStarts, 1) << "the first session's daemons were not started again";
    EXPECT_EQ(second->finishes, 0);
}

TEST_F(SessionLaunchTests, ASessionThatEndsBeforeItStartedLeavesNoDaemonsForTheNextOne) {
    // The stored credentials are no longer good: the server answers the handshake with an
    // unauthorized error and the app logs out before the session ever started.
    chat.revokeToken(account.userId);
    signIn(account);
    auto first = openSession(account);
    ASSERT_TRUE(waitFor([&] { return first->finishes > 0; }));
    clock->advance(1);
    EXPECT_EQ(first->finishes, 1);

    const auto sam = chat.addUser("Sam");
    signIn(sam);
    auto second = openSession(sam);
    ASSERT_TRUE(waitFor([&] { return second->daemonStarts == 1; }));
    clock->advance(1);
    EXPECT_EQ(first->daemonStarts, 0) << "the first session's run, still waiting at its end, built nothing";
    EXPECT_EQ(second->daemonStarts, 1);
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
