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
using mirevan::backend::UpdateNotice;

class ChatBackendRestTests : public ::testing::Test {
protected:
    ChatBackendRestTests() { server.start(); }

    HttpAnswer post(const std::string& path, const json& body, const ChatAccount* as = nullptr) {
        return request(server, http::verb::post, path, body.dump(), as);
    }

    platform::ManualClockScope clock;
    Server server;
    ChatBackend chat{server};
    ChatAccount alex = chat.addUser("Alex", "alex@example.org");
};

TEST_F(ChatBackendRestTests, TheVersionCheckAnswers204UnlessANoticeIsSet) {
    const json asked = {{"current_app_version", "1.0"}, {"user_platform", "ios"}};
    EXPECT_EQ(post("client_version_check/", asked).status, 204);

    chat.setUpdateNotice(UpdateNotice{"Please update", true});
    const HttpAnswer notice = post("client_version_check/", asked);
    EXPECT_EQ(notice.status, 200);
    EXPECT_EQ(json::parse(notice.body), (json{{"message", "Please update"}, {"force", true}}));

    chat.setUpdateNotice(std::nullopt);
    EXPECT_EQ(post("client_version_check/", asked).status, 204);
}

TEST_F(ChatBackendRestTests, PasswordAndEmailActionsCheckWhatTheyAreGiven) {
    const json profile = json::parse(post("profile/actions/set_password_and_email",
                                          {{"email", "alex@new.org"}, {"password", "correct horse"}}, &alex)
                                         .body);
    EXPECT_EQ(profile["email_settings"].value("email", ""), "alex@new.org");

    EXPECT_EQ(post("profile/actions/verify_password", {{"password", "correct horse"}}, &alex).status, 200);
    EXPECT_EQ(post("profile/actions/verify_password", {{"password", "wrong one"}}, &alex).status, 403);
    EXPECT_EQ(post("profile/actions/update_password",
                   {{"old_password", "wrong one"}, {"new_password", "battery staple"}}, &alex)
                  .status,
              403);
    EXPECT_EQ(post("profile/actions/update_password",
                   {{"old_password", "correct horse"}, {"new_password", "battery staple"}}, &alex)
                  .status,
              200);
    EXPECT_EQ(post("profile/actions/update_email_with_verification",
                   {{"email", "alex@third.org"}, {"password", "battery staple"}}, &alex)
                  .status,
              200);
    EXPECT_EQ(chat.account("alex@third.org")->userId, alex.userId);
    EXPECT_EQ(post("profile/actions/verify_email", json::object(), &alex).status, 200);

    // The account goes only with its password, and its token with it.
    EXPECT_EQ(request(server, http::verb::delete_, "profile", "{}", &alex).status, 403);
    EXPECT_EQ(
        request(server, http::verb::delete_, "profile", R"({"password":"battery staple"})", &alex).status,
        200);
    EXPECT_EQ(request(server, http::verb::get, "profile", "", &alex).status, 401);
}

TEST_F(ChatBackendRestTests, TheAccountCheckNamesEveryFieldThatFails) {
    EXPECT_EQ(post("auth/verification/actions/check_account_info", {{"email", "sam@example.org"}}).status,
              200);
    const HttpAnswer refused =
        post("auth/verification/actions/check_account_info",
             {{"user_first_name", ""}, {"email", "alex@example.org"}, {"password", "short"}});
    EXPECT_EQ(refused.status, 400);
    const json body = json::parse(refused.body);
    EXPECT_EQ(body["fields"].size(), 3u) << body.dump();
    EXPECT_TRUE(body["fields"].contains("email"));
    EXPECT_TRUE(body["technical_message"].is_string());
    EXPECT_EQ(post("auth/verification/actions/check_account_info", {{"email", "no at sign"}}).status, 400);
}

TEST_F(ChatBackendRestTests, BadBodiesAreRefusedWith4xxOnEveryNewRoute) {
    const std::vector<std::pair<http::verb, std::string>> routes = {
        {http::verb::post, "client_version_check/"},
        {http::verb::post, "auth/verification/actions/check_account_info"},
        {http::verb::post, "profile/actions/set_password_and_email"},
        {http::verb::post, "profile/actions/verify_password"},
        {http::verb::post, "profile/actions/update_email_with_verification"},
        {http::verb::post, "profile/actions/update_password"},
        {http::verb::delete_, "profile"},
    };
    const std::vector<std::string> bodies = {
        "[",
        "[]",
        "\"text\"",
        "12",
        R"({"current_app_version":1,"email":7,"password":[],"old_password":{}})",
        std::string(100000, '['),
        std::string(2000, '{')};
    for (const auto& [method, path] : routes) {
        for (const auto& body : bodies) {
            const HttpAnswer answer = request(server, method, path, body, &alex);
            EXPECT_GE(answer.status, 400) << path << " " << body.substr(0, 40);
            EXPECT_LT(answer.status, 500) << path << " " << body.substr(0, 40);
        }
    }
    EXPECT_EQ(request(server, http::verb::get, "profile", "", &alex).status, 200);
}

}  // namespace
