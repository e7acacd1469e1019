#include "TestClients.h"

#include <Backend/ChatBackend.h>
#include <Backend/Server.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace backendtests;
using mirevan::backend::ChatAccount;
using mirevan::backend::ChatBackend;
using mirevan::backend::Server;

const std::string kToken = std::string(62, 'a') + "0b";

class ChatBackendPushTests : public ::testing::Test {
protected:
    ChatBackendPushTests() { server.start(); }

    // A gateway client registered with `token`.
    std::unique_ptr<SocketClient> gatewayClient(const std::string& token) {
        auto client = std::make_unique<SocketClient>(server, chat.pushGateway().path());
        client->sendText(json{{"device_token", token}}.dump());
        EXPECT_EQ(client->read(), (json{{"type", "registered"}}));
        return client;
    }
    // Sends a text and reads the two frames that answer it: the stored message and the bot's reply.
    void talk(ChatClient& client, const std::string& clientToken) {
        client.send("message", client.textMessage(clientToken, "are you there?"));
        EXPECT_EQ(client.read().value("event_name", ""), "message");
        EXPECT_EQ(client.read().value("event_name", ""), "message");
    }

    platform::ManualClockScope clock;
    Server server;
    ChatBackend chat{server};
    ChatAccount alex = chat.addUser("Alex");
};

TEST_F(ChatBackendPushTests, TheBotsAnswerIsPushedToTheDeviceOnlyWhileTheAppIsInTheBackground) {
    ChatClient app(server, alex);
    EXPECT_EQ(app.exchange("push_token",
                           {{"push_token", kToken}, {"apns_cert_type", "sandbox"}, {"platform", "ios"}})
                  .value("event_name", ""),
              "push_token");
    EXPECT_EQ(chat.pushTokens(alex.userId), std::vector<std::string>{kToken});
    auto device = gatewayClient(kToken);

    EXPECT_EQ(app.exchange("app_foreground", json::object()).value("event_name", ""), "app_foreground");
    talk(app, "c1");
    EXPECT_TRUE(chat.pushGateway().sent().empty());

    EXPECT_EQ(app.exchange("app_background", json::object()).value("event_name", ""), "app_background");
    EXPECT_TRUE(chat.isInBackground(alex.userId));
    talk(app, "c2");
    const json notification = device->read();
    EXPECT_EQ(notification.value("type", ""), "notification");
    const json userInfo = notification.value("user_info", json::object());
    EXPECT_EQ(userInfo.value("push_type", ""), "robot_message");
    EXPECT_EQ(userInfo["aps"]["alert"].value("body", ""), "are you there?");
    EXPECT_EQ(userInfo["aps"].value("category", ""), "message");
    EXPECT_EQ(userInfo["payload"].value("chat_id", ""), alex.chatId);

    EXPECT_EQ(app.exchange("app_foreground", json::object()).value("event_name", ""), "app_foreground");
    talk(app, "c3");
    EXPECT_EQ(chat.pushGateway().sent().size(), 1u);
    EXPECT_EQ(chat.appEvents(alex.userId),
              (std::vector<std::string>{"app_foreground", "app_background", "app_foreground"}));
}

TEST_F(ChatBackendPushTests, APushTokenBelongsToTheLastUserWhoSentIt) {
    const ChatAccount sam = chat.addUser("Sam");
    ChatClient alexApp(server, alex);
    ChatClient samApp(server, sam);
    alexApp.exchange("push_token", {{"push_token", kToken}});
    samApp.exchange("push_token", {{"push_token", kToken}});
    EXPECT_TRUE(chat.pushTokens(alex.userId).empty());
    EXPECT_EQ(chat.pushTokens(sam.userId), std::vector<std::string>{kToken});
}

TEST_F(ChatBackendPushTests, BadAppEventsAndPushTokensAreAnsweredWithAnErrorEvent) {
    ChatClient app(server, alex);
    const std::vector<std::pair<std::string, json>> cases = {
        {"push_token", json::object()},
        {"push_token", {{"push_token", 5}}},
        {"push_token", {{"push_token", ""}}},
        {"push_token", {{"push_token", "not hex"}}},
        {"push_token", {{"push_token", std::string(201, 'a')}}},
        {"push_token", {{"push_token", kToken}, {"platform", 1}}},
        {"push_token", "text"},
        {"app_background", json::array({1})},
        {"application_started", {{"chat_id", 5}}},
        {"main_screen", 7},
    };
    for (const auto& [name, payload] : cases) {
        const json answer = app.exchange(name, payload);
        EXPECT_EQ(answer.value("event_name", ""), "error") << name << " " << payload.dump();
        EXPECT_EQ(answer["payload"].value("error_code", 0), 3) << name << " " << payload.dump();
    }
    EXPECT_TRUE(chat.pushTokens(alex.userId).empty());
    EXPECT_TRUE(chat.appEvents(alex.userId).empty());

    // Frames that are no event at all, however deep.
    for (const std::string& frame :
         {std::string(100000, '['), std::string("{\"event_name\":") + std::string(5000, '[')}) {
        app.sendText(frame);
        EXPECT_EQ(app.read().value("event_name", ""), "error");
    }
    EXPECT_EQ(app.exchange("application_started", {{"chat_id", alex.chatId}}).value("event_name", ""),
              "application_started");
}

TEST_F(ChatBackendPushTests, TheGatewayAnswersBadRegistrationsWithAnErrorAndStaysUsable) {
    SocketClient device(server, chat.pushGateway().path());
    for (const std::string& frame :
         {std::string("not json"), std::string("{}"), std::string(R"({"device_token":5})"),
          std::string(R"({"device_token":"zz"})"), std::string(R"([{"device_token":"ab"}])"),
          std::string(50000, '[')}) {
        device.sendText(frame);
        EXPECT_EQ(device.read().value("type", ""), "error") << frame.substr(0, 40);
    }
    device.sendText(json{{"device_token", kToken}}.dump());
    EXPECT_EQ(device.read().value("type", ""), "registered");
    EXPECT_TRUE(chat.pushGateway().isConnected(kToken));
}

}  // namespace
