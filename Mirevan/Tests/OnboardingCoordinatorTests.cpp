#include <Mirevan/GeneralEntities/Onboarding/OnboardingCoordinator.h>

#include <KeyValueStorage/PersonalDefaultsStorage.h>

#include <Analytics/Analytics.h>
#include <Analytics/AnalyticsOutput.h>
#include <CoreTesting/TemporaryHome.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <Runtime/Sleep.h>

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

namespace mirevan {
namespace {

using S = OnboardingStepID;

class PlainStepScreen final : public OnboardingStepScreen {
public:
    using OnboardingStepScreen::OnboardingStepScreen;
    platform::ui::AnyView view() override { return {}; }
};

struct PlainStepsFactory final : OnboardingCoordinatorElementsFactory {
    std::shared_ptr<OnboardingStepScreen> makeScreen(OnboardingStepID step,
                                                     std::weak_ptr<OnboardingCoordinator>) override {
        built.push_back(step);
        return std::make_shared<PlainStepScreen>(step);
    }
    std::vector<S> built;
};

// How the bot updates go: each entry answers one update (true fails, none stalls), then they succeed.
struct BotUpdateScript {
    std::deque<std::optional<bool>> answers;
    std::vector<OnboardingContext> sent;
};

platform::Task<void> scriptedBotUpdate(std::optional<bool> fails) {
    if (!fails) co_await platform::sleep(3600);
    if (fails && *fails) throw platform::Error("The Internet connection appears to be offline.");
}

class OnboardingEventNames final : public AnalyticsOutput {
public:
    void track(const AnalyticsEvent& event) override { names.push_back(event.name); }
    void setUserProperties(const std::map<std::string, std::optional<std::string>>&) override {}
    void identify(const std::optional<std::string>&) override {}
    std::vector<std::string> names;
};

class OnboardingCoordinatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Analytics::reset();
        Analytics::addOutput(events);
    }
    void TearDown() override { Analytics::reset(); }

    std::shared_ptr<OnboardingCoordinator> make(OnboardingStepsOrder order) {
        auto coordinator = std::make_shared<OnboardingCoordinator>(OnboardingCoordinator::Dependencies{
            .makeStepsOrder = [order] { return order; },
            .contextStore = std::make_shared<OnboardingContextStore>(storage),
            .stepsFactory = factory,
            .updateBot =
                [script = script](OnboardingContext context) {
                    script->sent.push_back(context);
                    std::optional<bool> answer = false;
                    if (!script->answers.empty()) {
                        answer = script->answers.front();
                        script->answers.pop_front();
                    }
                    return scriptedBotUpdate(answer);
                },
            .trackAvatarScreen =
                [this](OnboardingCoordinator::AvatarScreen screen) { avatarScreens.push_back(screen); },
            .botUpdateTimeLimit = 30,
        });
        coordinator->setOutput({[this] { ++finishes; }, [this] { ++cancels; }});
        return coordinator;
    }
    void settle(double seconds = 0) {
        clock->advance(seconds);
        platform::RunLoop::main()->runUntilIdle();
    }
    static std::vector<S> steps(const OnboardingCoordinator& coordinator) {
        std::vector<S> shown;
        for (const auto& screen : coordinator.stack.value()) shown.push_back(screen->step());
        return shown;
    }
    // Finishes the step on top and lets its preparation run.
    void next(OnboardingCoordinator& coordinator) {
        coordinator.stepFinished(*coordinator.currentStep());
        settle();
    }

    platform::TemporaryHome home;
    platform::ManualClockScope clock;
    std::shared_ptr<PersonalDefaultsStorage> storage = std::make_shared<PersonalDefaultsStorage>();
    std::shared_ptr<PlainStepsFactory> factory = std::make_shared<PlainStepsFactory>();
    std::shared_ptr<BotUpdateScript> script = std::make_shared<BotUpdateScript>();
    std::shared_ptr<OnboardingEventNames> events = std::make_shared<OnboardingEventNames>();
    std::vector<OnboardingCoordinator::AvatarScreen> avatarScreens;
    int finishes = 0;
    int cancels = 0;
};

const OnboardingStepsOrder kPlainOrder{S::ageGate, S::interests, S::selectAvatar, S::changeName,
                                       S::customize};

TEST_F(OnboardingCoordinatorTest, WalksTheOrderUpdatesTheBotOnceAndFinishes) {
    auto coordinator = make(kPlainOrder);
    coordinator->start();
    EXPECT_EQ(steps(*coordinator), std::vector{S::ageGate});

    coordinator->stepFinished(S::ageGate);
    coordinator->stepFinished(S::ageGate);  // a second tap while the first advances
    settle();
    EXPECT_EQ(steps(*coordinator), (std::vector{S::ageGate, S::interests}));
    coordinator->stepFinished(S::ageGate);  // no longer on top
    settle();
    EXPECT_EQ(steps(*coordinator).size(), 2u);

    coordinator->updateContext([](OnboardingContext& context) { context.name = "Rin"; });
    next(*coordinator);
    next(*coordinator);
    next(*coordinator);
    EXPECT_TRUE(script->sent.empty());
    next(*coordinator);  // customize: the last configuring step
    ASSERT_EQ(script->sent.size(), 1u);
    EXPECT_EQ(script->sent[0].name, "Rin");
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(avatarScreens, (std::vector{OnboardingCoordinator::AvatarScreen::avatarSelection,
                                          OnboardingCoordinator::AvatarScreen::avatarCustomization}));
    EXPECT_EQ(events->names, std::vector<std::string>{"Onboarding finished"});
    EXPECT_FALSE(OnboardingContextStore(storage).stored().has_value());
}

TEST_F(OnboardingCoordinatorTest, AFailedOrStalledBotUpdateToastsAndRetries) {
    const OnboardingStepsOrder order{S::ageGate, S::customize, S::appTracking, S::fteDisclaimer};
    auto coordinator = make(order);
    coordinator->start();
    next(*coordinator);
    next(*coordinator);
    EXPECT_TRUE(script->sent.empty());  // the tracking step is the last configuring one

    script->answers = {true, std::nullopt};
    next(*coordinator);
    EXPECT_EQ(script->sent.size(), 1u);
    EXPECT_NE(coordinator->errorToast.value(), nullptr);
    EXPECT_EQ(coordinator->currentStep(), S::appTracking);

    coordinator->errorToast = nullptr;
    next(*coordinator);  // stalls
    EXPECT_TRUE(coordinator->isPreparingNextStep());
    settle(30);
    EXPECT_FALSE(coordinator->isPreparingNextStep());
    EXPECT_NE(coordinator->errorToast.value(), nullptr);
    EXPECT_EQ(coordinator->currentStep(), S::appTracking);

    next(*coordinator);
    EXPECT_EQ(script->sent.size(), 3u);
    EXPECT_EQ(coordinator->currentStep(), S::fteDisclaimer);
    EXPECT_EQ(finishes, 0);
}

TEST_F(OnboardingCoordinatorTest, ARestartRebuildsTheStackUpToTheStoredStep) {
    {
        auto first = make(kPlainOrder);
        first->start();
        next(*first);
        next(*first);
        EXPECT_EQ(first->currentStep(), S::selectAvatar);
    }
    events->names.clear();
    factory->built.clear();
    auto again = make(kPlainOrder);
    again->start();
    EXPECT_EQ(steps(*again), (std::vector{S::ageGate, S::interests, S::selectAvatar}));
    EXPECT_EQ(events->names, std::vector<std::string>{"Onboarding restore"});
}

TEST_F(OnboardingCoordinatorTest, BackKeepsTheFurthestStepExceptForTheQuestionnaire) {
    const OnboardingStepsOrder order{S::ageGate,    S::personalization, S::selectAvatar,
                                     S::changeName, S::customize,       S::meetMirevan};
    auto coordinator = make(order);
    coordinator->start();
    next(*coordinator);
    next(*coordinator);
    next(*coordinator);
    EXPECT_EQ(coordinator->context().lastStep, S::changeName);
    coordinator->pop();
    EXPECT_EQ(coordinator->context().lastStep, S::changeName);
    coordinator->pop();
    EXPECT_EQ(coordinator->context().lastStep, S::personalization);

    // Going back while the bot update runs: the update stops and no screen is pushed.
    next(*coordinator);
    next(*coordinator);
    next(*coordinator);
    script->answers = {std::nullopt};
    coordinator->stepFinished(S::customize);
    settle();
    coordinator->pop();
    settle(60);
    EXPECT_EQ(coordinator->currentStep(), S::changeName);
    EXPECT_EQ(coordinator->errorToast.value(), nullptr);
}

TEST_F(OnboardingCoordinatorTest, ClosingCountsAsFinishedOnlyPastTheLastConfiguringStep) {
    const OnboardingStepsOrder order{S::ageGate, S::selectAvatar, S::changeName, S::customize,
                                     S::meetMirevan};
    struct Case {
        int finishedSteps;
        int finishes, cancels;
    };
    for (const Case c : {Case{0, 0, 1}, Case{3, 0, 1}, Case{4, 1, 0}}) {
        finishes = cancels = 0;
        auto coordinator = make(order);
        coordinator->start();
        for (int i = 0; i < c.finishedSteps; ++i) next(*coordinator);
        coordinator->finish(false);
        EXPECT_EQ(finishes, c.finishes) << c.finishedSteps;
        EXPECT_EQ(cancels, c.cancels) << c.finishedSteps;
        EXPECT_FALSE(OnboardingContextStore(storage).stored().has_value());
    }
}

}  // namespace
}  // namespace mirevan
