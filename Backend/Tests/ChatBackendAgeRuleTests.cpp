#include "TestClients.h"

#include <Backend/ChatBackend.h>
#include <Backend/ChatBackendAppRecords.h>
#include <Backend/Server.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace backendtests;
using mirevan::backend::ChatAccount;
using mirevan::backend::ChatBackend;
using mirevan::backend::Server;

// An e-mail sign-up as the app sends it; the answer's credentials.
ChatAccount ageRuleSignUp(ChatBackend& chat, const Server& server, const std::string& email) {
    asio::io_context io;
    tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), plainPort(server)});
    const std::string boundary = "AGE-RULE-B0UNDARY";
    std::string body;
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"email", email},
                                                          {"password", "long enough"},
                                                          {"user_first_name", "Kit"},
                                                          {"mirevan_name", "Mirevan"},
                                                          {"mirevan_gender", "female"},
                                                          {"pronoun", "he"}})
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
                value + "\r\n";
    body += "--" + boundary + "--\r\n";
    http::request<http::string_body> message(http::verb::post, "/api/mobile/1.5/auth/actions/sign_up", 11);
    message.set(http::field::host, "127.0.0.1");
    message.set(http::field::content_type, "multipart/form-data; boundary=" + boundary);
    message.set("X-Device-Id", "device-1");
    message.body() = body;
    message.prepare_payload();
    http::write(socket, message);
    beast::flat_buffer buffer;
    http::response<http::string_body> answer;
    http::read(socket, buffer, answer);
    EXPECT_EQ(answer.result_int(), 200u) << answer.body();
    return *chat.account(email);
}

class ChatBackendAgeRuleTests : public ::testing::Test {
protected:
    ChatBackendAgeRuleTests() {
        clock->setNow(1'709'640'000);  // 2024-03-05 12:00 UTC
        server.start();
    }
    json profile(const ChatAccount& as) {
        return json::parse(request(server, http::verb::get, "profile", "", &as).body);
    }
    HttpAnswer sendBirthday(const ChatAccount& as, const json& birthday, const json& status = "Success") {
        json whole = profile(as);
        whole["birthday_iso"] = birthday;
        whole["birthday_status"] = status;  // what the app sends back is not believed
        return request(server, http::verb::patch, "profile", whole.dump(), &as);
    }

    platform::ManualClockScope clock;
    Server server;
    ChatBackend chat{server, [] {
                         mirevan::backend::ChatBackendOptions options;
                         options.passwordCost = mirevan::backend::PasswordCost::minimum();
                         return options;
                     }()};
};

TEST_F(ChatBackendAgeRuleTests, ASignedUpUserIsAskedAndJudgedByTheirDateOfBirth) {
    const ChatAccount kit = ageRuleSignUp(chat, server, "kit@example.org");
    EXPECT_EQ(profile(kit)["birthday_status"], "RequestAge");
    EXPECT_TRUE(profile(kit)["birthday_iso"].is_null());
    EXPECT_EQ(profile(kit)["pronoun"], 2);

    const struct {
        const char* birthday;
        int status;
        const char* judged;
    } cases[] = {
        {"2006-03-06", 200, "RequestAge"},  // 17 until tomorrow: the first refusal asks again
        {"2006-03-05", 200, "Success"},     // 18 today
    };
    for (const auto& c : cases) {
        const HttpAnswer answer = sendBirthday(kit, c.birthday);
        EXPECT_EQ(answer.status, c.status) << c.birthday;
        EXPECT_EQ(json::parse(answer.body)["birthday_status"], c.judged) << c.birthday;
        EXPECT_EQ(profile(kit)["birthday_iso"], c.birthday);
    }
}

TEST_F(ChatBackendAgeRuleTests, TheSecondUnderAgeDateLocksTheBirthday) {
    const ChatAccount kit = ageRuleSignUp(chat, server, "kit@example.org");
    EXPECT_EQ(json::parse(sendBirthday(kit, "2010-01-01").body)["birthday_status"], "RequestAge");
    const json locked = json::parse(sendBirthday(kit, "2009-01-01").body);
    EXPECT_EQ(locked["birthday_status"], "Locked");
    EXPECT_EQ(locked["birthday_locked_until"], "2024-04-04T12:00:00.000Z");

    // While locked the date stays; after the lock an adult date passes.
    EXPECT_EQ(sendBirthday(kit, "1990-01-01").status, 400);
    EXPECT_EQ(profile(kit)["birthday_iso"], "2009-01-01");
    clock->advance(31 * 24 * 3600.0);
    EXPECT_EQ(json::parse(sendBirthday(kit, "1990-01-01").body)["birthday_status"], "Success");
}

TEST_F(ChatBackendAgeRuleTests, DatesThatAreNotDatesAreRefused) {
    const ChatAccount kit = ageRuleSignUp(chat, server, "kit@example.org");
    for (const json& bad : {json("05.03.2001"), json("2001-02-30"), json("2001-3-5"), json("2030-01-01"),
                            json(20010305), json("2001-03-05T00:00:00Z")}) {
        EXPECT_EQ(sendBirthday(kit, bad).status, 400) << bad.dump();
    }
    EXPECT_EQ(profile(kit)["birthday_status"], "RequestAge");
    // A user made before the rule keeps the answer it always had.
    const ChatAccount alex = chat.addUser("Alex", "alex@example.org");
    EXPECT_EQ(profile(alex)["birthday_status"], "Success");
}

TEST_F(ChatBackendAgeRuleTests, RunFlagsReachUsersWithoutFlagsOfTheirOwn) {
    const ChatAccount alex = chat.addUser("Alex", "alex@example.org");
    const ChatAccount sam = chat.addUser("Sam", "sam@example.org");
    chat.appRecords().setDefaultFeatureFlags({{"ios_onboarding_disclaimer", true}, {"voice_calls", false}});
    chat.appRecords().setFeatureFlags(sam.userId, {{"diary_v2", true}});
    const auto flags = [&](const ChatAccount& as) {
        std::map<std::string, bool> named;
        const json answer = json::parse(request(server, http::verb::get, "feature_flags", "", &as).body);
        for (const auto& f : answer["features"]) named[f["feature_name"]] = f["feature_value"];
        return named;
    };
    EXPECT_EQ(flags(alex),
              (std::map<std::string, bool>{
                  {"diary_v2", false}, {"ios_onboarding_disclaimer", true}, {"voice_calls", false}}));
    EXPECT_EQ(flags(sam), (std::map<std::string, bool>{{"diary_v2", true}}));
}

}  // namespace
