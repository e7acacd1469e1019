#include <Analytics/Analytics.h>
#include <Analytics/AnalyticsSdkOutput.h>
#include <Analytics/AttributionService.h>
#include <Analytics/SdkAttributionProvider.h>
#include <Analytics/SocialSdkOutput.h>

#include <Services/AnalyticsSdk.h>
#include <Services/AttributionSdk.h>
#include <Services/SocialSdk.h>
#include <Services/TrackingAuthorization.h>

#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

namespace mirevan {
namespace {

using platform::services::SdkEvent;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Analytics::reset();
        Analytics::addOutput(std::make_shared<AnalyticsSdkOutput>(&analyticsSdk_));
        Analytics::addOutput(std::make_shared<SocialSdkOutput>(&socialSdk_));
    }
    void TearDown() override { Analytics::reset(); }

    platform::services::AnalyticsSdk analyticsSdk_;
    platform::services::SocialSdk socialSdk_;
};

TEST_F(AnalyticsTest, EveryOutputGetsTheEventWithItsPropertiesAndTheCommonOnes) {
    Analytics::setCommonProperties({{"platform", "linux"}, {"source", "common"}});

    Analytics::track("Gallery opened");
    Analytics::track("Avatar 3d average fps",
                     {{"fps", 29.5f}, {"source", "chat"}, {"stars", 4}, {"on", true}});

    const std::vector<SdkEvent> expected{
        {"Gallery opened", {{"platform", "linux"}, {"source", "common"}}},
        {"Avatar 3d average fps",
         {{"fps", 29.5},
          {"source", "chat"},
          {"stars", std::int64_t{4}},
          {"on", true},
          {"platform", "linux"}}},
    };
    EXPECT_EQ(analyticsSdk_.events(), expected);
    EXPECT_EQ(socialSdk_.events(), expected);
}

TEST_F(AnalyticsTest, UserPropertiesAndIdReachTheAnalyticsSdk) {
    Analytics::setUserProperties({{"Experiment name", "no experiment"}, {"tracking", "on"}});
    Analytics::setUserProperties({{"tracking", std::nullopt}});
    Analytics::identify("user-1");

    EXPECT_EQ(analyticsSdk_.userProperties(),
              (std::map<std::string, std::string>{{"Experiment name", "no experiment"}}));
    EXPECT_EQ(analyticsSdk_.userId(), "user-1");
}

TEST_F(AnalyticsTest, AppOutputsAreRegisteredOnce) {
    Analytics::reset();
    Analytics::setUpAppOutputs();
    Analytics::setUpAppOutputs();
    EXPECT_EQ(Analytics::outputs().size(), 2u);
}

TEST_F(AnalyticsTest, AnOutputMayTrackWhileItIsBeingCalled) {
    struct Echo final : AnalyticsOutput {
        void track(const AnalyticsEvent& event) override {
            if (event.name == "first") Analytics::track("second");
        }
        void setUserProperties(const std::map<std::string, std::optional<std::string>>&) override {}
        void identify(const std::optional<std::string>&) override {}
    };
    Analytics::addOutput(std::make_shared<Echo>());
    Analytics::track("first");
    ASSERT_EQ(analyticsSdk_.events().size(), 2u);
    EXPECT_EQ(analyticsSdk_.events()[1].name, "second");
}

TEST_F(AnalyticsTest, AttributionReachesEveryProviderAndSetsTheTrackingProperty) {
    platform::services::AttributionSdk first("first-id"), second("second-id");
    AttributionService service(
        {std::make_shared<SdkAttributionProvider>(&first), std::make_shared<SdkAttributionProvider>(&second)},
        {"ad-id", std::nullopt});

    service.didFinishLaunching({});
    service.open("mirevan://store", {});
    service.track(AttributionEvent::signUp);
    service.applyTrackingAuthorization(false);

    for (auto* sdk : {&first, &second}) {
        EXPECT_EQ(sdk->launchCount(), 1);
        EXPECT_EQ(sdk->openedUrls(), std::vector<std::string>{"mirevan://store"});
        EXPECT_EQ(sdk->events(), (std::vector<SdkEvent>{{"sign_up", {}}}));
        EXPECT_EQ(sdk->trackingAuthorized(), false);
    }
    EXPECT_EQ(analyticsSdk_.userProperties().at("tracking"), "off");
    // Without a vendor id there is no "idfv"; the first provider's id wins a shared key.
    EXPECT_EQ(service.advertisingIds(),
              (std::map<std::string, std::string>{{"idfa", "ad-id"}, {"attribution_id", "first-id"}}));
}

// The main screen asks once, while nobody has answered; the answer reaches the providers, the
// "tracking" property and the caller on the main thread.
TEST_F(AnalyticsTest, TrackingAuthorizationIsAskedOnceAndAppliedOnTheMainThread) {
    using Status = platform::services::TrackingAuthorization::Status;
    platform::services::TrackingAuthorization authorization;
    platform::services::AttributionSdk sdk;
    auto service = std::make_shared<AttributionService>(
        std::vector<std::shared_ptr<AttributionProvider>>{std::make_shared<SdkAttributionProvider>(&sdk)},
        AttributionService::DeviceIds{}, &authorization);
    authorization.setAnswer(Status::authorized);

    service->onMainScreenAppeared();
    ASSERT_TRUE(
        platform::RunLoop::main()->runUntil([&] { return sdk.trackingAuthorized().has_value(); }, 10));
    EXPECT_EQ(sdk.trackingAuthorized(), true);
    EXPECT_EQ(analyticsSdk_.userProperties().at("tracking"), "on");
    service->onMainScreenAppeared();
    EXPECT_EQ(authorization.requestCount(), 1);

    std::optional<bool> answered;
    service->requestTrackingAuthorization([&](bool authorized) {
        EXPECT_TRUE(platform::RunLoop::isMainThread());
        answered = authorized;
    });
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return answered.has_value(); }, 10));
    EXPECT_EQ(answered, true);
}

}  // namespace
}  // namespace mirevan
