#include "TestClients.h"

#include <Backend/ChatBackend.h>
#include <Backend/ChatBackendAppRecords.h>
#include <Backend/Server.h>
#include <Backend/WireSamples.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace backendtests;
using mirevan::backend::ChatAccount;
using mirevan::backend::ChatBackend;
using mirevan::backend::Server;
using mirevan::backend::wireSample;

class ChatBackendAppRecordsTests : public ::testing::Test {
protected:
    ChatBackendAppRecordsTests() { server.start(); }

    HttpAnswer call(http::verb method, const std::string& path, const std::string& body = "",
                    const ChatAccount* as = nullptr) {
        return request(server, method, path, body, as ? as : &alex);
    }

    platform::ManualClockScope clock;
    Server server;
    ChatBackend chat{server};
    ChatAccount alex = chat.addUser("Alex", "alex@example.org");
};

TEST_F(ChatBackendAppRecordsTests, theRecordRoutesAnswerTheirSamplesToSignedInUsersOnly) {
    struct Row {
        const char* path;
        json expected;
    };
    const Row rows[] = {
        {"get_help", wireSample("GetHelpItemsDataSource.HelpDataModel")},
        {"relationship_statuses", wireSample("RelationshipStatusListDTO")},
        {"store/storefront_v2", wireSample("StoreFrontDataDTO")},
        {"store/gem_conversions", json::array({wireSample("WalletNetworkNegotiator.GemConversionModel")})},
        {"3d_avatar_v2/binaries/ios?version=2024.5",
         wireSample("Avatar3D.ResourcesVersionSource.UnityVersionDTO")},
        {"user_interests", wireSample("UserInterestsDTO")},
        {"feature_flags", wireSample("FeatureFlagsApi.FeatureFlagsResponse")},
    };
    ChatAccount stranger = alex;
    stranger.authToken = "not-a-token";
    for (const auto& row : rows) {
        const HttpAnswer answer = call(http::verb::get, row.path);
        EXPECT_EQ(answer.status, 200) << row.path;
        EXPECT_EQ(json::parse(answer.body, nullptr, false), row.expected) << row.path;
        EXPECT_EQ(call(http::verb::get, row.path, "", &stranger).status, 401) << row.path;
    }
}

TEST_F(ChatBackendAppRecordsTests, aChoiceOfInterestsIsKeptPerUserAndAnsweredWithTheTextOK) {
    const ChatAccount sam = chat.addUser("Sam", "sam@example.org");
    const HttpAnswer saved = call(http::verb::post, "user_interests", R"({"interests":["interest_travel"]})");
    EXPECT_EQ(saved.status, 200);
    EXPECT_EQ(saved.body, "OK");
    const json listed = json::parse(call(http::verb::get, "user_interests").body);
    EXPECT_FALSE(listed["interests"][0]["chosen"].get<bool>());
    EXPECT_TRUE(listed["interests"][1]["chosen"].get<bool>());
    EXPECT_EQ(json::parse(call(http::verb::get, "user_interests", "", &sam).body),
              wireSample("UserInterestsDTO"));

    for (const char* bad : {"[]", R"({"interests":"interest_travel"})", R"({"interests":[1]})", "not json"})
        EXPECT_EQ(call(http::verb::post, "user_interests", bad).status, 400) << bad;
    EXPECT_EQ(chat.appRecords().interests(alex.userId), listed) << "a refused choice changes nothing";
}

TEST_F(ChatBackendAppRecordsTests, theFeatureStateIsKeptAndAnsweredBack) {
    const json state = {{"features", {{"memory_v2", {{"num_used", 2}}}}}};
    const HttpAnswer answer = call(http::verb::put, "feature_state", state.dump());
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(json::parse(answer.body), state);
    EXPECT_EQ(chat.appRecords().featureState(alex.userId), state);
    EXPECT_EQ(call(http::verb::put, "feature_state", "[1]").status, 400);
}

TEST_F(ChatBackendAppRecordsTests, testsSetFlagsAndInjectFailures) {
    chat.appRecords().setFeatureFlags(alex.userId, {{"voice_calls", false}});
    const json flags = json::parse(call(http::verb::get, "feature_flags").body);
    EXPECT_EQ(flags["features"], json::parse(R"([{"feature_name":"voice_calls","feature_value":false}])"));
    EXPECT_EQ(flags["backend_cohort_ids"],
              wireSample("FeatureFlagsApi.FeatureFlagsResponse")["backend_cohort_ids"]);

    chat.appRecords().failNextRequests("GET", "get_help", 503, 1);
    EXPECT_EQ(call(http::verb::get, "get_help").status, 503);
    EXPECT_EQ(call(http::verb::get, "get_help").status, 200);
    EXPECT_EQ(chat.appRecords().requestCount("GET", "get_help"), 2);
}

}  // namespace
