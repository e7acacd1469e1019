#include <AgeGateUI/AgeGateMainSceneViewModel.h>
#include <AgeGateUI/AgeGateOnboardingViewModel.h>

#include <Analytics/Analytics.h>
#include <Analytics/AnalyticsOutput.h>

#include <Reactive/CurrentValueSubject.h>
#include <Reactive/PassthroughSubject.h>
#include <Reactive/Sink.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

namespace mirevan {
namespace {

// The application's side as a script: statuses sent by hand, refreshes and saves answered from
// queues (an empty queue succeeds).
class ScriptedAgeGateInteractor final : public AgeGateInteracting {
public:
    std::optional<AgeGateStatus> current;
    platform::CurrentValueSubject<AgeGateStatus> statuses{AgeGateStatus::unknown()};
    platform::PassthroughSubject<platform::Void> becameActive;
    std::deque<bool> refreshFails;
    std::deque<std::optional<std::optional<AgeGateStatus>>> saveAnswers;  // none: the save fails
    int refreshes = 0;
    std::vector<platform::Date> saved;

    std::optional<AgeGateStatus> currentStatus() override { return current; }
    platform::AnyPublisher<platform::Void> becameActivePublisher() override { return becameActive; }
    platform::AnyPublisher<AgeGateStatus> statusPublisher() override { return statuses; }
    platform::Task<void> refreshStatus() override {
        ++refreshes;
        const bool fails = !refreshFails.empty() && refreshFails.front();
        if (!refreshFails.empty()) refreshFails.pop_front();
        return scriptedRefresh(fails);
    }
    platform::Task<std::optional<AgeGateStatus>> updateBirthday(platform::Date birthday) override {
        saved.push_back(birthday);
        auto answer = saveAnswers.empty() ? std::optional<std::optional<AgeGateStatus>>(std::nullopt)
                                          : saveAnswers.front();
        if (!saveAnswers.empty()) saveAnswers.pop_front();
        return scriptedSave(answer);
    }

private:
    static platform::Task<void> scriptedRefresh(bool fails) {
        if (fails) throw std::runtime_error("offline");
        co_return;
    }
    static platform::Task<std::optional<AgeGateStatus>> scriptedSave(
        std::optional<std::optional<AgeGateStatus>> answer) {
        if (!answer) throw std::runtime_error("offline");
        co_return *answer;
    }
};

class AgeGateEventLog final : public AnalyticsOutput {
public:
    void track(const AnalyticsEvent& event) override { names.push_back(event.name); }
    void setUserProperties(const std::map<std::string, std::optional<std::string>>&) override {}
    void identify(const std::optional<std::string>&) override {}
    std::vector<std::string> names;
};

class AgeGateViewModelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Analytics::reset();
        Analytics::addOutput(events);
    }
    void TearDown() override { Analytics::reset(); }
    void step(double seconds = 0) {
        clock->advance(seconds);
        platform::RunLoop::main()->runUntilIdle();
    }
    static bool isUpdating(const AgeGateViewModel& vm) { return vm.dateViewState.value()->isUpdating; }

    platform::ManualClockScope clock;
    std::shared_ptr<AgeGateEventLog> events = std::make_shared<AgeGateEventLog>();
    std::shared_ptr<ScriptedAgeGateInteractor> interactor = std::make_shared<ScriptedAgeGateInteractor>();
    const platform::Date birthday{987'654'321};
};

TEST_F(AgeGateViewModelsTest, MainSceneRefreshesFirstThenFollowsDebouncedStatuses) {
    interactor->statuses.send(AgeGateStatus::requestAge());
    auto vm = AgeGateMainSceneViewModel::make(interactor);
    std::vector<bool> showing;
    auto watch = vm->isShowingPublisher() | platform::sink([&](bool shown) { showing.push_back(shown); });
    step();
    EXPECT_EQ(interactor->refreshes, 1);
    EXPECT_EQ(vm->blockStatus(), std::nullopt);
    step(0.29);
    EXPECT_EQ(vm->blockStatus(), std::nullopt);
    step(0.01);
    EXPECT_EQ(vm->blockStatus(), AgeGateStatus::requestAge());
    ASSERT_NE(vm->alertVM.value(), nullptr);
    EXPECT_EQ(vm->alertVM.value()->actions.size(), 2u);
    EXPECT_EQ(events->names, std::vector<std::string>{"Set DOB pop-up shown"});
    EXPECT_EQ(showing, (std::vector{false, true}));

    // "Add date of birth" opens the picker on the blurred backdrop.
    vm->alertVM.value()->actions[1].action();
    EXPECT_EQ(vm->alertVM.value(), nullptr);
    ASSERT_TRUE(vm->dateViewState.value());
    EXPECT_TRUE(vm->dateViewState.value()->isBlurredBackground);
    EXPECT_EQ(events->names.back(), "User DOB screen opened");

    // A refused date: the under-age alert over the picker, the button usable again.
    interactor->saveAnswers.push_back(AgeGateStatus::requestAge());
    vm->dateViewState.value()->onFinish(birthday);
    EXPECT_TRUE(isUpdating(*vm));
    step();
    EXPECT_FALSE(isUpdating(*vm));
    EXPECT_EQ(interactor->saved, std::vector{birthday});
    EXPECT_EQ(events->names.back(), "Set DOB pop-up shown");
    ASSERT_NE(vm->alertVM.value(), nullptr);

    // Confirmed through the stream: the gate goes.
    interactor->statuses.send(AgeGateStatus::success());
    step(0.3);
    EXPECT_FALSE(vm->dateViewState.value().has_value());
    EXPECT_EQ(vm->alertVM.value(), nullptr);
    EXPECT_EQ(showing.back(), false);
}

TEST_F(AgeGateViewModelsTest, MainSceneConfirmedAtStartIsNotRefreshedNorDelayed) {
    interactor->current = AgeGateStatus::success();
    interactor->statuses.send(AgeGateStatus::success());
    auto vm = AgeGateMainSceneViewModel::make(interactor);
    step();
    EXPECT_EQ(interactor->refreshes, 0);
    EXPECT_EQ(vm->blockStatus(), AgeGateStatus::success());
    interactor->becameActive.send();
    step();
    EXPECT_EQ(interactor->refreshes, 0);

    // Locked while shown: the block alert, and the under-age event with its age.
    interactor->statuses.send(AgeGateStatus::locked(platform::Date(2e9), 16));
    step();
    ASSERT_NE(vm->alertVM.value(), nullptr);
    EXPECT_EQ(events->names, std::vector<std::string>{"Youngster error"});
}

TEST_F(AgeGateViewModelsTest, AFailedForegroundRefreshSparesTheNextOne) {
    auto vm = AgeGateMainSceneViewModel::make(interactor);
    step(0.3);
    ASSERT_EQ(interactor->refreshes, 1);

    interactor->refreshFails = {true};
    interactor->becameActive.send();
    step();
    EXPECT_EQ(interactor->refreshes, 2);
    ASSERT_NE(vm->errorToastVM.value(), nullptr);
    vm->errorToastVM.value()->onDismissed();
    EXPECT_EQ(vm->errorToastVM.value(), nullptr);

    interactor->becameActive.send();
    step();
    EXPECT_EQ(interactor->refreshes, 3);
    EXPECT_EQ(vm->errorToastVM.value(), nullptr);
}

TEST_F(AgeGateViewModelsTest, AFailedSaveToastsAndLeavesThePickerUsable) {
    auto vm = std::make_shared<AgeGateOnboardingViewModel>(interactor);
    vm->start();
    step(0.3);
    ASSERT_TRUE(vm->dateViewState.value());
    interactor->saveAnswers.push_back(std::nullopt);
    vm->dateViewState.value()->onFinish(birthday);
    step();
    EXPECT_NE(vm->errorToastVM.value(), nullptr);
    EXPECT_FALSE(isUpdating(*vm));
}

TEST_F(AgeGateViewModelsTest, OnboardingStepBindsOnceAndFinishesOnAConfirmedSave) {
    auto vm = std::make_shared<AgeGateOnboardingViewModel>(interactor);
    int finished = 0;
    vm->output = AgeGateOnboardingViewModel::Output{[&] { ++finished; }};
    EXPECT_TRUE(vm->showContentLoader.value());
    step(1);
    EXPECT_EQ(interactor->refreshes, 0);  // nothing before the first appearance
    vm->start();
    vm->start();
    step(0.3);
    EXPECT_EQ(interactor->refreshes, 1);
    EXPECT_FALSE(vm->showContentLoader.value());
    ASSERT_TRUE(vm->dateViewState.value());
    EXPECT_FALSE(vm->dateViewState.value()->isBlurredBackground);
    EXPECT_EQ(events->names, std::vector<std::string>{"User DOB screen opened"});

    interactor->saveAnswers.push_back(AgeGateStatus::success());
    vm->dateViewState.value()->onFinish(birthday);
    step();
    EXPECT_EQ(finished, 1);

    // A locked status shows the picker under the block alert, without the screen event.
    events->names.clear();
    interactor->statuses.send(AgeGateStatus::locked(platform::Date(2e9), 15));
    step(0.3);
    EXPECT_EQ(events->names, std::vector<std::string>{"Youngster error"});
    EXPECT_NE(vm->alertVM.value(), nullptr);
    EXPECT_TRUE(vm->dateViewState.value());
}

TEST_F(AgeGateViewModelsTest, ARefusedDateAsksAgainAfterGotIt) {
    auto vm = std::make_shared<AgeGateOnboardingViewModel>(interactor);
    vm->start();
    step(0.3);
    interactor->saveAnswers.push_back(AgeGateStatus::requestAge());
    vm->dateViewState.value()->onFinish(birthday);
    step();
    EXPECT_EQ(events->names.back(), "Set DOB pop-up shown");
    ASSERT_NE(vm->alertVM.value(), nullptr);
    vm->alertVM.value()->actions[1].action();  // "Got it"
    EXPECT_EQ(vm->alertVM.value(), nullptr);
    EXPECT_EQ(events->names.back(), "User DOB screen opened");
}

}  // namespace
}  // namespace mirevan
