#include "TestClients.h"

#include <Backend/ChatBackend.h>
#include <Backend/DurableFile.h>
#include <Backend/Server.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

using namespace backendtests;
using mirevan::backend::ChatAccount;
using mirevan::backend::ChatBackend;
using mirevan::backend::ChatBackendOptions;
using mirevan::backend::Server;

class BackendStateTests : public ::testing::Test {
protected:
    BackendStateTests() {
        std::string pattern = (std::filesystem::temp_directory_path() / "backend-state-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
    }
    ~BackendStateTests() override { std::filesystem::remove_all(folder); }

    platform::ManualClockScope clock;
    std::filesystem::path folder;
};

TEST_F(BackendStateTests, ARestartedBackendKeepsUsersMessagesAndPushTokens) {
    ChatAccount alex;
    {
        Server server;
        ChatBackend chat(server, {}, folder);
        server.start();
        alex = chat.addUser("Alex", "alex@example.org");
        ChatClient app(server, alex);
        app.send("message", app.textMessage("c1", "remember me"));
        app.read();
        app.read();
        app.exchange("push_token", {{"push_token", "ab12"}});
        app.exchange("app_background", json::object());
    }
    Server server;
    ChatBackend chat(server, {}, folder);
    server.start();
    ASSERT_EQ(chat.account("alex@example.org")->authToken, alex.authToken);
    const auto messages = chat.messages(alex.userId);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("remember me"), std::string::npos);
    EXPECT_EQ(chat.pushTokens(alex.userId), std::vector<std::string>{"ab12"});
    EXPECT_TRUE(chat.isInBackground(alex.userId));

    // New ids do not collide with kept ones, and the kept user is still served.
    EXPECT_NE(chat.addUser("Sam").userId, alex.userId);
    ChatClient app(server, alex);
    app.send("message", app.textMessage("c1", "again"));
    EXPECT_EQ(app.read()["payload"].value("error_code", 0), 11000);  // already held
}

TEST_F(BackendStateTests, StateThatCannotBeReadStopsTheBackendAndIsLeftAsItIs) {
    for (const std::string text : {"{", "[]", R"({"version":99})", R"({"version":1,"next_id":1})"}) {
        mirevan::backend::writeDurably(folder / "chat.json", text);
        Server server;
        EXPECT_THROW(ChatBackend(server, {}, folder), std::runtime_error) << text;
        EXPECT_EQ(mirevan::backend::readWhole(folder / "chat.json"), text);
    }
}

// A backend killed with SIGKILL at a random moment while it stores messages: the restarted one
// reads its state and holds every message the killed one had confirmed, whole.
TEST_F(BackendStateTests, AKilledBackendLosesNothingItConfirmed) {
    std::mt19937 random(20261217);
    std::size_t before = 0;  // messages the previous round found
    for (int round = 0; round < 10; ++round) {
        int confirmations[2];
        ASSERT_EQ(::pipe(confirmations), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(confirmations[0]);
            Server server;
            ChatBackend chat(server, {}, folder);
            const auto account = chat.account("alex@example.org");
            const std::string userId =
                account ? account->userId : chat.addUser("Alex", "alex@example.org").userId;
            for (int i = 0;; ++i) {
                chat.addMessage(
                    userId, json{{"id", "m" + std::to_string(i)}, {"text", std::string(200, 'x')}}.dump());
                const char confirmed = 1;
                if (::write(confirmations[1], &confirmed, 1) != 1) ::_exit(1);
            }
        }
        ::close(confirmations[1]);
        const int wanted = 1 + static_cast<int>(random() % 40);
        int confirmed = 0;
        char byte = 0;
        while (confirmed < wanted && ::read(confirmations[0], &byte, 1) == 1) ++confirmed;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(confirmations[0]);

        Server server;
        std::unique_ptr<ChatBackend> chat;
        ASSERT_NO_THROW(chat = std::make_unique<ChatBackend>(server, ChatBackendOptions{}, folder))
            << "round " << round;
        const auto account = chat->account("alex@example.org");
        ASSERT_TRUE(account) << "round " << round;
        const auto messages = chat->messages(account->userId);
        EXPECT_GE(messages.size(), before + static_cast<std::size_t>(confirmed)) << "round " << round;
        for (const auto& message : messages)
            EXPECT_EQ(json::parse(message)["text"].get<std::string>().size(), 200u);
        before = messages.size();
    }
}

}  // namespace
