#include <Utilities/RetryTask.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace mirevan {
namespace {

using platform::Task;

struct Failure : std::runtime_error {
    explicit Failure(int run) : std::runtime_error("run " + std::to_string(run)), run(run) {}
    int run;
};

TEST(RetryBackoffTest, DelayTables) {
    const FibonacciBackoff fibonacci;
    const ExponentialBackoff exponential;
    const ConstantBackoff constant(3);
    const PerAttemptBackoff perAttempt({0.5, 2});
    const PerAttemptBackoff empty({});
    const double fib[] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89};
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(fibonacci.delay(n), fib[n - 1]) << n;
    EXPECT_EQ(fibonacci.delay(50), 20365011074.0);
    EXPECT_EQ(fibonacci.delay(200), 9223372036854775807.0);

    struct Case {
        const RetryBackoffStrategy& strategy;
        std::int64_t attempt;
        double delay;
    };
    const Case cases[] = {
        {fibonacci, 0, 0},   {fibonacci, -3, 0},     {exponential, 1, 2}, {exponential, 10, 1024},
        {exponential, 0, 1}, {exponential, -1, 0.5}, {constant, 0, 0},    {constant, 1, 3},
        {constant, 7, 3},    {perAttempt, 1, 0.5},   {perAttempt, 2, 2},  {perAttempt, 9, 2},
        {perAttempt, 0, 0},  {empty, 3, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.strategy.delay(c.attempt), c.delay) << c.attempt;
}

TEST(RetryConditionTest, ListStopsAtTheFirstYes) {
    int secondAsked = 0;
    const RetryConditionList list(
        {RetryCondition::always(), std::make_shared<BlockRetryCondition>([&](const std::exception_ptr&) {
             ++secondAsked;
             return false;
         })});
    EXPECT_TRUE(list.shouldRetry(nullptr));
    EXPECT_EQ(secondAsked, 0);
    EXPECT_FALSE(RetryConditionList({}).shouldRetry(nullptr));
    EXPECT_FALSE(RetryConditionList({RetryCondition::never()}).shouldRetry(nullptr));
}

// Runs the loop on the main queue under a manual clock and records when each run started.
class RetryTaskTest : public ::testing::Test {
protected:
    Task<int> operation(int succeedOnRun) {
        const int run = ++runs;
        runTimes.push_back(clock->uptime());
        if (run != succeedOnRun) throw Failure(run);
        co_return run;
    }

    Task<int> start(RetryTask::Strategy strategy, RetryConditionPtr condition, int succeedOnRun = 0) {
        Task<int> task = RetryTask::run<int>(std::move(strategy), std::move(condition),
                                             [this, succeedOnRun] { return operation(succeedOnRun); });
        task.start(platform::DispatchQueue::main());
        platform::RunLoop::main()->runUntilIdle();
        return task;
    }

    platform::ManualClockScope clock;
    int runs = 0;
    std::vector<double> runTimes;
};

TEST_F(RetryTaskTest, SucceedingAtOnceRunsOnceAndAsksNothing) {
    int asked = 0;
    auto condition =
        std::make_shared<BlockRetryCondition>([&](const std::exception_ptr&) { return ++asked, true; });
    auto task = start({3, RetryBackoffStrategy::fibonacci()}, condition, 1);
    ASSERT_TRUE(task.isDone());
    EXPECT_EQ(task.result(), 1);
    EXPECT_EQ(asked, 0);
}

TEST_F(RetryTaskTest, RetriesWithFibonacciPausesThenFailsWithTheLastError) {
    auto task = start({3, RetryBackoffStrategy::fibonacci()}, RetryCondition::always());
    clock->advance(10);
    ASSERT_TRUE(task.isDone());
    EXPECT_EQ(runTimes, (std::vector<double>{0, 1, 3, 6}));
    try {
        task.result();
        ADD_FAILURE();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.run, 4);
    }
}

TEST_F(RetryTaskTest, NoRetriesOrARefusingConditionEndAtOnceWithTheError) {
    int asked = 0;
    auto refusing =
        std::make_shared<BlockRetryCondition>([&](const std::exception_ptr&) { return ++asked, false; });
    auto noRetries = start({0, RetryBackoffStrategy::fibonacci()}, refusing);
    ASSERT_TRUE(noRetries.isDone());
    EXPECT_THROW(noRetries.result(), Failure);
    EXPECT_EQ(asked, 0);

    auto refused = start({5, RetryBackoffStrategy::fibonacci()}, refusing);
    ASSERT_TRUE(refused.isDone());
    EXPECT_THROW(refused.result(), Failure);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(runs, 2);
}

TEST_F(RetryTaskTest, CancellingDuringTheSleepEndsWithCancellation) {
    auto task = start({5, std::make_shared<ConstantBackoff>(10)}, RetryCondition::always());
    clock->advance(4);
    task.cancel();
    clock->advance(0);
    ASSERT_TRUE(task.isDone());
    EXPECT_THROW(task.result(), platform::CancellationError);
    clock->advance(100);
    EXPECT_EQ(runs, 1);
}

TEST_F(RetryTaskTest, ARunThatFailsAfterCancellationEndsWithCancellation) {
    Task<int> task;
    task = RetryTask::run<int>({5, RetryBackoffStrategy::fibonacci()}, RetryCondition::always(),
                               [&]() -> Task<int> {
                                   ++runs;
                                   task.cancel();
                                   throw Failure(runs);
                               });
    task.start(platform::DispatchQueue::main());
    platform::RunLoop::main()->runUntilIdle();
    ASSERT_TRUE(task.isDone());
    EXPECT_THROW(task.result(), platform::CancellationError);
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace mirevan
