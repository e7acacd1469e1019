#include <Backend/ChatBackend.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

using mirevan::backend::ChatBackend;

TEST(ChatBackendTests, theSecurityTokenIsBase64OfSHA512InLinesOf64) {
    const std::string token = ChatBackend::securityToken(std::string(64, 'a'), "device-1");
    ASSERT_EQ(token.size(), 90u);
    EXPECT_EQ(token.substr(64, 2), "\r\n");
    EXPECT_EQ(token.find("\r\n", 66), std::string::npos);
    EXPECT_NE(token, ChatBackend::securityToken(std::string(64, 'a'), "device-2"));
}

TEST(ChatBackendTests, theRequestHashIsLowerCaseHexMD5OfConstantAndDevice) {
    // MD5("abc")
    EXPECT_EQ(ChatBackend::requestHash("a", "bc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(ChatBackendTests, aJournalKeepsTheChatsForTheSameUsersAfterARestart) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("chat-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    const auto journal = folder / "chat.jsonl";
    std::string userId;
    {
        mirevan::backend::Server server;
        ChatBackend chat(server);
        chat.keepMessagesIn(journal);
        userId = chat.addUser("Alex").userId;
        chat.addMessage(userId, R"({"id":"m41","content":{"text":"kept"}})");
    }
    // A kill while writing leaves the last line cut short.
    std::ofstream(journal, std::ios::app) << R"({"user_id":")" << userId << R"(","message":{"id":"m4)";

    mirevan::backend::Server server;
    ChatBackend chat(server);
    chat.keepMessagesIn(journal);
    const auto again = chat.addUser("Alex");
    ASSERT_EQ(again.userId, userId);
    EXPECT_EQ(chat.messages(userId), std::vector<std::string>{R"({"content":{"text":"kept"},"id":"m41"})"});
    // What is made from now on takes ids the journal does not hold.
    const auto next = chat.addUser("Sam");
    EXPECT_GT(std::stoi(next.userId.substr(1)), 41);
    std::filesystem::remove_all(folder);
}

}  // namespace
