#include <Utilities/RetryWhen.h>

#include <Reactive/SequencePublisher.h>
#include <Reactive/Sink.h>

#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <string>

namespace mirevan {
namespace {

using platform::AnyPublisher;

class RetryWhenTest : public ::testing::Test {
protected:
    // Fails every time, after sending the attempt's number; succeeds on attempt `succeedOn`.
    AnyPublisher<int, std::string> upstream(int succeedOn = 0) {
        using Effect = Publishers::SideEffect<int, std::string>;
        return Effect::erasedPublisher([this, succeedOn](Effect::Observer observer, auto) {
            subscribedAt.push_back(clock->uptime());
            const int attempt = static_cast<int>(subscribedAt.size());
            observer.sendNext(attempt);
            if (attempt == succeedOn) return observer.sendCompleted();
            observer.sendError("failure " + std::to_string(attempt));
        });
    }

    void subscribe(AnyPublisher<int, std::string> publisher) {
        cancellable = std::move(publisher) |
                      platform::sink([this](int v) { values.push_back(v); },
                                     [this](platform::Completion<std::string> completion) {
                                         endedAt = clock->uptime();
                                         error = completion.isFailure() ? completion.error() : "";
                                     });
    }

    platform::ManualClockScope clock;
    std::vector<double> subscribedAt;
    std::vector<int> values;
    std::optional<double> endedAt;
    std::string error;
    platform::AnyCancellable cancellable;
    int asked = 0;
    RetryConditionPtr counting = std::make_shared<BlockRetryCondition>([this](const std::exception_ptr&) {
        ++asked;
        return true;
    });
};

TEST_F(RetryWhenTest, RetriesWithBackOffAndPassesTheLastErrorAtOnce) {
    subscribe(upstream() | retry(counting, {2, RetryBackoffStrategy::fibonacci()}));
    clock->advance(10);
    EXPECT_EQ(subscribedAt, (std::vector<double>{0, 1, 3}));
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(endedAt, 3);
    EXPECT_EQ(error, "failure 3");
    EXPECT_EQ(asked, 2);
}

TEST_F(RetryWhenTest, NoRetriesPassTheFirstFailureAtOnceWithoutAskingTheCondition) {
    subscribe(upstream() | retry(counting, {0, RetryBackoffStrategy::fibonacci()}));
    EXPECT_EQ(endedAt, 0);
    EXPECT_EQ(asked, 0);
}

TEST_F(RetryWhenTest, ARefusedErrorArrivesAfterTheBackOff) {
    subscribe(upstream() | retry(RetryCondition::never(), {3, RetryBackoffStrategy::fibonacci()}));
    clock->advance(10);
    EXPECT_EQ(subscribedAt.size(), 1u);
    EXPECT_EQ(endedAt, 1);
    EXPECT_EQ(error, "failure 1");
}

TEST_F(RetryWhenTest, ValuesOfEveryAttemptThenTheFinish) {
    subscribe(upstream(2) | retry(RetryCondition::always(), {5, RetryBackoffStrategy::fibonacci()}));
    clock->advance(10);
    EXPECT_EQ(values, (std::vector<int>{1, 2}));
    EXPECT_EQ(error, "");
    EXPECT_EQ(endedAt, 1);
}

TEST_F(RetryWhenTest, CancellingDuringTheBackOffStopsEverything) {
    subscribe(upstream() | retry(counting, {5, RetryBackoffStrategy::fibonacci()}));
    clock->advance(0.5);
    cancellable.cancel();
    clock->advance(10);
    EXPECT_EQ(subscribedAt.size(), 1u);
    EXPECT_EQ(asked, 0);
}

}  // namespace
}  // namespace mirevan
