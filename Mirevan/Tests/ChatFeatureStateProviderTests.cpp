#include <Mirevan/Services/AdvancedAI/AdvancedAIInteractor.h>
#include <Mirevan/Services/FeatureState/ChatFeatureStateProvider.h>
#include <Mirevan/Services/FeatureState/FeatureStateService.h>
#include <Mirevan/Services/Language/LanguageService.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>
#include <Mirevan/Utilities/DefaultsStorage.h>

#include <CoreTesting/TemporaryHome.h>
#include <Reactive/CurrentValueSubject.h>
#include <Reactive/Sink.h>

#include <gtest/gtest.h>

namespace mirevan {
namespace {

using Feature = FeatureState::LaunchStateFeature;
using Info = AdvancedAIInfo;

class FakeAdvancedAIInteractor final : public AdvancedAIInteractor {
public:
    platform::AnyPublisher<std::optional<Info>, platform::Never> infoPublisher() const override {
        return platform::eraseToAnyPublisher(info);
    }
    platform::CurrentValueSubject<std::optional<Info>> info{std::nullopt};
};

class ChatFeatureStateProviderTests : public ::testing::Test {
protected:
    ChatFeatureStateProviderTests() { setFlags({}); }

    // Each feature follows a flag of its own name, which the test turns on and off.
    static std::shared_ptr<FeatureAvailabilityService> makeFeatures() {
        std::map<AppFeature, FeatureAvailabilityService::Rule> rules;
        rules[AppFeature::advancedAI].flag = MirevanFeatureFlag{"advancedAI", false};
        rules[AppFeature::tutorialsAdvancedAIPrompts].flag = MirevanFeatureFlag{"tutorials", false};
        return std::make_shared<FeatureAvailabilityService>(
            nullptr, std::make_shared<LanguageService>(Mirevan::DefaultsStorage::make()), rules);
    }

    void setFlags(std::map<std::string, bool> values) {
        features_->featureFlagsService = std::make_shared<FeatureFlagsService>(
            nullptr, nullptr, std::nullopt, [values](const MirevanFeatureFlag& flag) {
                auto it = values.find(flag.featureName);
                return std::optional(it != values.end() && it->second);
            });
    }

    void loadUsedCount(Feature feature, std::int64_t count) {
        FeatureState state;
        state.launchStates[feature] = {count, std::nullopt};
        states_->load(state);
    }

    struct Received {
        std::vector<bool> values;
        bool finished = false;
    };
    std::shared_ptr<Received> subscribe() {
        auto received = std::make_shared<Received>();
        subscriptions_.push_back(provider_.isAdvancedAIAvailablePublisher() |
                                 platform::sink([received](bool value) { received->values.push_back(value); },
                                                [received](auto) { received->finished = true; }));
        return received;
    }

    platform::TemporaryHome home_;
    std::shared_ptr<FeatureAvailabilityService> features_ = makeFeatures();
    std::shared_ptr<FeatureStateService> states_ = std::make_shared<FeatureStateService>();
    std::shared_ptr<FakeAdvancedAIInteractor> interactor_ = std::make_shared<FakeAdvancedAIInteractor>();
    ChatFeatureStateProvider provider_{states_, interactor_, features_};
    std::vector<platform::AnyCancellable> subscriptions_;
};

TEST_F(ChatFeatureStateProviderTests, AdvancedAIIsOfferedWhenAvailableOrWhileAUserWhoTriedItHasMessagesLeft) {
    setFlags({{"advancedAI", true}});
    auto available = subscribe();
    EXPECT_EQ(available->values, std::vector<bool>{true});
    EXPECT_TRUE(available->finished);

    setFlags({});
    auto neverUsed = subscribe();
    EXPECT_EQ(neverUsed->values, std::vector<bool>{false}) << "the feature state is not loaded yet";
    EXPECT_TRUE(neverUsed->finished);

    loadUsedCount(Feature::advancedAI, 2);
    auto used = subscribe();
    EXPECT_TRUE(used->values.empty()) << "no allowance has arrived yet";
    interactor_->info.send(Info{Info::Limits{3, std::nullopt}});
    interactor_->info.send(std::nullopt);
    interactor_->info.send(Info{Info::Limits{0, std::nullopt}});
    interactor_->info.send(Info{std::nullopt});
    EXPECT_EQ(used->values, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(used->finished);
}

TEST_F(ChatFeatureStateProviderTests, TheTutorialIsOfferedOnceTheStateIsKnownAndOnlyUntilShown) {
    setFlags({{"tutorials", true}});
    EXPECT_FALSE(provider_.shouldShowAdvancedAITutorial()) << "not loaded";
    loadUsedCount(Feature::chat, 1);
    EXPECT_TRUE(provider_.shouldShowAdvancedAITutorial());
    setFlags({});
    EXPECT_FALSE(provider_.shouldShowAdvancedAITutorial());
    setFlags({{"tutorials", true}});

    provider_.markAdvancedAITutorialShown();
    provider_.markAdvancedAIHintShown();
    provider_.markPromptsHintShown();
    const auto state = *states_->state.value();
    EXPECT_FALSE(provider_.shouldShowAdvancedAITutorial());
    for (auto feature : {Feature::advancedAITutorial, Feature::advancedAIHint, Feature::promptsHint}) {
        EXPECT_EQ(state.launchState(feature).usedCount, 1);
        EXPECT_TRUE(state.launchState(feature).lastUsed);
    }
}

}  // namespace
}  // namespace mirevan
