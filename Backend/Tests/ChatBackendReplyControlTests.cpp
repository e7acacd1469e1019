#include "TestClients.h"

#include <Backend/ChatBackend.h>
#include <Backend/Server.h>

#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

namespace {

using namespace backendtests;
using mirevan::backend::ChatAccount;
using mirevan::backend::ChatBackend;
using mirevan::backend::Server;

class ChatBackendReplyControlTests : public ::testing::Test {
protected:
    ChatBackendReplyControlTests() { server.start(); }
    platform::ManualClockScope clock;
    Server server;
    ChatBackend chat{server};
    ChatAccount alex = chat.addUser("Alex");
};

TEST_F(ChatBackendReplyControlTests, TheBotTypesThenAnswersWhenTheTestReleasesIt) {
    ChatClient app(server, alex);
    chat.setTypesBeforeReplies(true);
    chat.setHoldsReplies(true);
    app.send("message", app.textMessage("c1", "are you there?"));
    EXPECT_EQ(app.read().value("event_name", ""), "message");
    const json typing = app.read();
    EXPECT_EQ(typing.value("event_name", ""), "start_typing");
    EXPECT_EQ(typing["payload"].value("chat_id", ""), alex.chatId);
    EXPECT_EQ(chat.messages(alex.userId).size(), 1u);

    EXPECT_EQ(chat.releaseHeldReplies(), 1u);
    const json reply = app.read();
    EXPECT_EQ(reply.value("event_name", ""), "message");
    EXPECT_EQ(reply["payload"]["content"].value("text", ""), "are you there?");
    EXPECT_EQ(chat.messages(alex.userId).size(), 2u);
    EXPECT_EQ(chat.releaseHeldReplies(), 0u);
}

}  // namespace
