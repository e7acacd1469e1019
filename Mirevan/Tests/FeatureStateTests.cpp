#include <Mirevan/Services/FeatureState/FeatureState.h>
#include <Mirevan/Services/FeatureState/FeatureStateService.h>

#include <Core/JSONCoding.h>
#include <MirevanApi/ApiDateFormat.h>
#include <Reactive/Sink.h>
#include <Runtime/ManualClock.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace mirevan {
namespace {

using Feature = FeatureState::LaunchStateFeature;

FeatureState decode(const std::string& json) {
    return makeApiJsonDecoder().decode<FeatureState>(json);
}

nlohmann::json encode(const FeatureState& state) {
    return nlohmann::json::parse(makeApiJsonEncoder().encode(state).view());
}

TEST(FeatureStateTest, RoundTripsThroughItsJsonForm) {
    FeatureState state;
    state.onboarding = FeatureState::OnboardingState{FeatureState::OnboardingState::Step::meetMirevanPassed};
    state.launchStates[Feature::memory] = {3, platform::Date(1767225600.0)};
    state.launchStates[Feature::promptsTutorial] = {-1, std::nullopt};

    const auto json = encode(state);
    EXPECT_EQ(json["onboarding"]["onboarding_state"], "meet_mirevan_button_passed");
    EXPECT_EQ(json["features"]["memory_screen_opened"]["num_used"], 3);
    EXPECT_FALSE(json["features"]["prompts_chat_tutorial"].contains("last_used"));
    EXPECT_EQ(decode(json.dump()), state);
}

TEST(FeatureStateTest, DecoderReadsOnlyWhatIsPresentAndKnown) {
    struct Case {
        const char* json;
        std::size_t launchStates;
        bool onboarding;
    };
    const Case cases[] = {
        {R"({})", 0, false},
        {R"({"features": null})", 0, false},
        {R"({"onboarding": {"onboarding_state": "new_user"}})", 0, true},
        {R"({"features": {"chat_screen_opened": {"num_used": 2}, "unknown_feature": {"x": 1}}})", 1, false},
        {R"({"features": {"advanced_ai": null, "diary": {"num_used": 1}}})", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto state = decode(c.json);
        EXPECT_EQ(state.launchStates.size(), c.launchStates);
        EXPECT_EQ(state.onboarding.has_value(), c.onboarding);
    }
    EXPECT_EQ(decode(R"({"features": {"chat_screen_opened": {"num_used": 2}}})")
                  .launchState(Feature::chat)
                  .usedCount,
              2);
    // An empty state still writes "features".
    EXPECT_EQ(encode(FeatureState{}), nlohmann::json::parse(R"({"features": {}})"));
}

TEST(FeatureStateTest, AKnownFeatureWithoutItsCountIsAnError) {
    EXPECT_ANY_THROW(decode(R"({"features": {"memory_v2": {"last_used": null}}})"));
    EXPECT_ANY_THROW(decode(R"({"onboarding": {"onboarding_state": "elsewhere"}})"));
}

struct RecordingSync final : FeatureStateSyncing {
    void send(const FeatureState& state) override { sent.push_back(state); }
    std::vector<FeatureState> sent;
};

class FeatureStateServiceTest : public ::testing::Test {
protected:
    platform::ManualClockScope clock_;
    std::shared_ptr<RecordingSync> sync_ = std::make_shared<RecordingSync>();
    FeatureStateService service_{sync_};
};

TEST_F(FeatureStateServiceTest, ChangesBeforeLoadingAreQueuedAndAppliedToTheServerState) {
    service_.markFeatureUsed(Feature::chat);
    service_.markFeatureUsed(Feature::chat);
    service_.decrementFeatureUsage(Feature::diary);
    EXPECT_FALSE(service_.state.value());
    EXPECT_TRUE(sync_->sent.empty());

    clock_->advance(10);
    FeatureState server;
    server.launchStates[Feature::chat] = {5, std::nullopt};
    service_.load(server);

    const auto state = *service_.state.value();
    EXPECT_EQ(state.launchState(Feature::chat).usedCount, 7);
    EXPECT_EQ(state.launchState(Feature::chat).lastUsed,
              platform::Date(platform::ManualClock::kDefaultNow + 10));
    EXPECT_EQ(state.launchState(Feature::diary).usedCount, -1);
    ASSERT_EQ(sync_->sent.size(), 1u);
    EXPECT_EQ(sync_->sent.back(), state);
}

TEST_F(FeatureStateServiceTest, EveryChangeOfALoadedStateIsPublishedAndSent) {
    service_.load({});
    EXPECT_TRUE(sync_->sent.empty());

    std::vector<std::int64_t> counts;
    auto watch =
        service_.launchStatePublisher(Feature::prompts) |
        platform::sink([&](const FeatureState::LaunchState& launch) { counts.push_back(launch.usedCount); });
    service_.markFeatureUsed(Feature::prompts);
    service_.setFeatureUsedCount(10, Feature::prompts);
    service_.decrementFeatureUsage(Feature::prompts);
    service_.resetState();

    EXPECT_EQ(counts, (std::vector<std::int64_t>{0, 1, 10, 9, 0}));
    EXPECT_EQ(sync_->sent.size(), 3u);
}

TEST_F(FeatureStateServiceTest, ReadsTheSessionAnswerAndFallsBackToAnEmptyState) {
    service_.onSessionStartedWith(platform::Data(std::string_view(
        R"({"user_id": "u", "feature_state": {"features": {"storefront_opened": {"num_used": 4}}}})")));
    EXPECT_EQ(service_.state.value()->launchState(Feature::storefront).usedCount, 4);

    service_.resetState();
    service_.onSessionStartedWith(
        platform::Data(std::string_view(R"({"feature_state": {"features": {"memory_v2": {}}}})")));
    ASSERT_TRUE(service_.state.value());
    EXPECT_TRUE(service_.state.value()->launchStates.empty());
}

}  // namespace
}  // namespace mirevan
