#include <MirevanApi/ApiAccessibilityTracker.h>

#include <Core/ErrorObject.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

using namespace mirevan;
using platform::ErrorObject;

namespace {

class ApiAccessibilityTrackerTests : public ::testing::Test {
protected:
    void send(NetworkConnectionType type, ErrorObject error) {
        tracker.issuesStream.send({type, std::make_exception_ptr(std::move(error))});
        clock->settle();
    }

    platform::ManualClockScope clock;
    std::vector<std::string> events;
    ApiAccessibilityTracker tracker{[this](const std::string& name, const AnalyticsProperties& p) {
        events.push_back(name + "|" + std::get<std::string>(p.at("connection")) + "|" +
                         std::to_string(std::get<std::int64_t>(p.at("code"))) + "|" +
                         std::get<std::string>(p.at("description")));
    }};
};

}  // namespace

TEST_F(ApiAccessibilityTrackerTests, OfflineAndCancelledFailuresAreNotReported) {
    send(NetworkConnectionType::http, ErrorObject::urlError(platform::URLError::notConnectedToInternet));
    send(NetworkConnectionType::http, ErrorObject::urlError(platform::URLError::cancelled));
    send(NetworkConnectionType::ws, ErrorObject::posixError(platform::POSIXErrorCode::socketNotConnected));
    send(NetworkConnectionType::ws, ErrorObject::posixError(platform::POSIXErrorCode::canceled));
    EXPECT_TRUE(events.empty());
}

TEST_F(ApiAccessibilityTrackerTests, ReportsTheFirstAtOnceAndTheLatestOfTheWindowAfterTenMinutes) {
    send(NetworkConnectionType::http, ErrorObject::urlError(platform::URLError::timedOut));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "Server connection failure|HTTP|-1001|The request timed out.");
    clock->advance(30);
    send(NetworkConnectionType::http, ErrorObject::urlError(platform::URLError::cannotFindHost));
    clock->advance(30);
    send(NetworkConnectionType::ws, ErrorObject::posixError(platform::POSIXErrorCode::connectionReset));
    EXPECT_EQ(events.size(), 1u);
    clock->advance(540);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].rfind("Server connection failure|ws|54|", 0), 0u) << events[1];
}

TEST(NetworkConnectionTypeTests, RawValuesAreExact) {
    EXPECT_EQ(networkConnectionType("HTTP"), NetworkConnectionType::http);
    EXPECT_EQ(networkConnectionType("ws"), NetworkConnectionType::ws);
    EXPECT_FALSE(networkConnectionType("http"));
}
