#include <Mirevan/GeneralEntities/Onboarding/AgeGateInteractor.h>
#include <Mirevan/Utilities/QZUtility.h>

#include <Analytics/Analytics.h>
#include <Analytics/AnalyticsOutput.h>

#include <Reactive/PassthroughSubject.h>
#include <Reactive/Sink.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace mirevan {
namespace {

platform::Date ageGateDay(const char* text, double hours = 12) {
    return platform::Date(QZUtility::apiDateOfBirthFormatter().date(text)->secondsSince1970 + hours * 3600);
}

TEST(AgeGateStatusBuilderTest, StatusOfTheBirthdayFieldsAcrossABirthday) {
    const auto lockedUntil = ageGateDay("2024-06-01");
    using Fields = AgeGateStatusBuilder::Fields;
    const struct {
        const char* name;
        Fields fields;
        const char* today;
        AgeGateStatus expected;
    } cases[] = {
        {"locked, the day before the birthday",
         {1, "2001-03-05", lockedUntil},
         "2024-03-04",
         AgeGateStatus::locked(lockedUntil, 22)},
        {"locked, on the birthday",
         {1, "2001-03-05", lockedUntil},
         "2024-03-05",
         AgeGateStatus::locked(lockedUntil, 23)},
        {"locked without a locked-until date",
         {1, "2001-03-05", std::nullopt},
         "2024-03-05",
         AgeGateStatus::unknown()},
        {"locked with a day.month.year birthday",
         {1, "05.03.2001", lockedUntil},
         "2024-03-05",
         AgeGateStatus::unknown()},
        {"locked without a birthday", {1, std::nullopt, lockedUntil}, "2024-03-05", AgeGateStatus::unknown()},
        {"request age whatever else is there",
         {0, "2001-03-05", lockedUntil},
         "2024-03-05",
         AgeGateStatus::requestAge()},
        {"success", {2, std::nullopt, std::nullopt}, "2024-03-05", AgeGateStatus::success()},
        {"a status the app does not know",
         {3, "2001-03-05", lockedUntil},
         "2024-03-05",
         AgeGateStatus::unknown()},
        {"a negative status", {-1, std::nullopt, std::nullopt}, "2024-03-05", AgeGateStatus::unknown()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AgeGateStatusBuilder::map(c.fields, ageGateDay(c.today)), c.expected) << c.name;
    EXPECT_NE(AgeGateStatus::locked(lockedUntil, 22), AgeGateStatus::locked(lockedUntil, 23));
    EXPECT_NE(AgeGateStatus::locked(lockedUntil, 22), AgeGateStatus::locked(ageGateDay("2024-06-02"), 22));
}

TEST(AgeGateStatusBuilderTest, DeveloperOverrideOnlyInDeveloperMode) {
    const auto until = ageGateDay("2030-01-01");
    const DevAgeGateStatus lockedOverride{DevAgeGateStatus::Locked{until}};
    EXPECT_EQ(AgeGateStatusBuilder::applyingOverride(std::nullopt, true, lockedOverride),
              AgeGateStatus::locked(until, 0));
    EXPECT_EQ(AgeGateStatusBuilder::applyingOverride(AgeGateStatus::success(), false, lockedOverride),
              AgeGateStatus::success());
    EXPECT_EQ(AgeGateStatusBuilder::applyingOverride(AgeGateStatus::success(), true, std::nullopt),
              AgeGateStatus::success());
    EXPECT_EQ(AgeGateStatusBuilder::applyingOverride(AgeGateStatus::success(), true,
                                                     DevAgeGateStatus{DevAgeGateStatus::RequestAge{}}),
              AgeGateStatus::requestAge());
}

class AgeGateEventRecorder final : public AnalyticsOutput {
public:
    void track(const AnalyticsEvent& event) override { events.push_back(event); }
    void setUserProperties(const std::map<std::string, std::optional<std::string>>&) override {}
    void identify(const std::optional<std::string>&) override {}
    std::vector<AnalyticsEvent> events;
};

// The backend's side as the interactor sees it: a stored profile and the saves sent.
struct AgeGateBackendStub {
    std::optional<AgeGateStatusBuilder::Fields> stored;
    std::vector<std::string> savedBirthdays;
    bool failsSave = false;
    // The status the backend gives a saved date of birth.
    std::int64_t statusAfterSave = 2;
};

platform::Task<void> ageGateStubSave(std::shared_ptr<AgeGateBackendStub> backend, std::string birthday) {
    backend->savedBirthdays.push_back(birthday);
    if (backend->failsSave) throw platform::Error("The Internet connection appears to be offline.");
    backend->stored->birthday = birthday;
    backend->stored->ageGateStatus = backend->statusAfterSave;
    co_return;
}

platform::Task<void> ageGateStubReload() {
    co_return;
}

class AgeGateInteractorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Analytics::reset();
        Analytics::addOutput(recorder);
        clock->setNow(ageGateDay("2024-03-05").secondsSince1970);
    }
    void TearDown() override { Analytics::reset(); }

    std::shared_ptr<AgeGateInteractor> makeInteractor(
        std::optional<platform::AnyPublisher<bool>> isActive = {}) {
        return std::make_shared<AgeGateInteractor>(AgeGateInteractor::Dependencies{
            .storedFields = [backend = backend] { return backend->stored; },
            .reloadProfile = [] { return ageGateStubReload(); },
            .saveBirthday =
                [backend = backend](std::string text) { return ageGateStubSave(backend, std::move(text)); },
            .isDevMode = [] { return false; },
            .devOverride = [] { return std::optional<DevAgeGateStatus>(); },
            .isActive = isActive ? *isActive : platform::AnyPublisher<bool>(active),
        });
    }

    template <class T>
    static T run(platform::Task<T> task) {
        auto started = std::move(task).start(platform::DispatchQueue::main());
        platform::RunLoop::main()->runUntilIdle();
        return started.result();
    }

    platform::ManualClockScope clock;
    std::shared_ptr<AgeGateEventRecorder> recorder = std::make_shared<AgeGateEventRecorder>();
    std::shared_ptr<AgeGateBackendStub> backend = std::make_shared<AgeGateBackendStub>();
    platform::CurrentValueSubject<bool> active{true};
};

TEST_F(AgeGateInteractorTest, ASavedDateOfBirthIsReportedAfterTheBackendTookIt) {
    backend->stored = AgeGateStatusBuilder::Fields{0, std::nullopt, std::nullopt};
    auto interactor = makeInteractor();
    EXPECT_EQ(interactor->currentStatus(), AgeGateStatus::requestAge());

    EXPECT_EQ(run(interactor->updateBirthday(ageGateDay("2001-03-05"))), AgeGateStatus::success());
    EXPECT_EQ(backend->savedBirthdays, std::vector<std::string>{"2001-03-05"});
    ASSERT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(recorder->events[0].name, "DOB set");
    EXPECT_EQ(recorder->events[0].properties.at("dob"), AnalyticsValue("2001-03-05"));
    EXPECT_EQ(recorder->events[0].properties.at("age"), AnalyticsValue("23"));
}

TEST_F(AgeGateInteractorTest, AFailedSaveIsThrownAndNotReportedAsSet) {
    backend->stored = AgeGateStatusBuilder::Fields{0, std::nullopt, std::nullopt};
    backend->failsSave = true;
    auto interactor = makeInteractor();
    EXPECT_THROW(run(interactor->updateBirthday(ageGateDay("2001-03-05"))), platform::Error);
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(interactor->currentStatus(), AgeGateStatus::requestAge());

    backend->stored.reset();
    EXPECT_THROW(run(interactor->updateBirthday(ageGateDay("2001-03-05"))),
                 AgeGateInteractor::ProfileCacheEmpty);
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(AgeGateInteractorTest, StatusesArriveOnceEachAndMissingOnesAsUnknown) {
    auto interactor = makeInteractor();
    std::vector<AgeGateStatus> statuses;
    auto subscription =
        interactor->statusPublisher() | platform::sink([&](AgeGateStatus s) { statuses.push_back(s); });
    EXPECT_EQ(interactor->currentStatus(), std::nullopt);

    backend->stored = AgeGateStatusBuilder::Fields{2, std::nullopt, std::nullopt};
    interactor->profileDidChange();
    interactor->profileDidChange();  // another change mapping to the same status
    backend->stored->ageGateStatus = 0;
    interactor->profileDidChange();
    EXPECT_EQ(statuses,
              (std::vector{AgeGateStatus::unknown(), AgeGateStatus::success(), AgeGateStatus::requestAge()}));
}

TEST_F(AgeGateInteractorTest, OnlyReturnsToTheForegroundCount) {
    auto interactor = makeInteractor();
    int returns = 0;
    auto subscription =
        interactor->becameActivePublisher() | platform::sink([&](platform::Void) { ++returns; });
    EXPECT_EQ(returns, 0);  // active at subscription: not a return
    active.send(false);
    active.send(true);
    active.send(false);
    active.send(true);
    EXPECT_EQ(returns, 2);

    platform::CurrentValueSubject<bool> background{false};
    auto fromBackground = makeInteractor(platform::AnyPublisher<bool>(background));
    int laterReturns = 0;
    auto second =
        fromBackground->becameActivePublisher() | platform::sink([&](platform::Void) { ++laterReturns; });
    background.send(true);
    EXPECT_EQ(laterReturns, 0);
    background.send(false);
    background.send(true);
    EXPECT_EQ(laterReturns, 1);
}

}  // namespace
}  // namespace mirevan
