#include <Runtime/ManualClock.h>
#include <Runtime/Task.h>
#include <Runtime/TaskGroup.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

Task<int> after(double seconds, int value) {
    co_await sleep(seconds);
    if (value < 0) throw Error("failed " + std::to_string(value));
    co_return value;
}

Task<std::vector<int>> collect(std::vector<std::pair<double, int>> children) {
    TaskGroup<int> group;
    for (auto [seconds, value] : children) group.add(after(seconds, value));
    std::vector<int> finished;
    while (auto value = co_await group.next()) finished.push_back(*value);
    co_return finished;
}

Task<std::string> firstErrorAfterAll(std::vector<std::pair<double, int>> children, int* finishedCount) {
    TaskGroup<int> group;
    for (auto [seconds, value] : children) group.add(after(seconds, value));
    try {
        co_await group.waitForAll();
    } catch (const Error& error) {
        *finishedCount = static_cast<int>(Clock::shared()->uptime());
        co_return error.message();
    }
    co_return "";
}

Task<std::vector<std::string>> childrenOfACancelledParent() {
    TaskGroup<int> group;
    for (int i = 1; i <= 3; ++i) group.add(after(100, i));
    std::vector<std::string> outcomes;
    for (;;) {
        try {
            auto value = co_await group.next();
            if (!value) break;
            outcomes.push_back("value");
        } catch (const CancellationError&) {
            outcomes.push_back("cancelled");
        }
    }
    co_return outcomes;
}

Task<int> leavesEarly() {
    TaskGroup<int> group;
    for (int i = 1; i <= 3; ++i) group.add(after(100 * i, i));
    auto first = co_await group.next();
    co_return *first;  // the group goes away with two children still sleeping
}

}  // namespace

TEST(TaskGroupTests, ResultsArriveInTheOrderChildrenFinish) {
    ManualClockScope scope;
    auto task = collect({{3, 1}, {1, 2}, {2, 3}}).start(DispatchQueue::main());
    scope->advance(3);
    EXPECT_EQ(task.result(), (std::vector<int>{2, 3, 1}));

    auto empty = collect({}).start(DispatchQueue::main());
    scope->advance(0);
    EXPECT_TRUE(empty.result().empty());
}

TEST(TaskGroupTests, WaitForAllWaitsForEveryChildThenThrowsTheFirstError) {
    ManualClockScope scope;
    int finishedAt = 0;
    auto task = firstErrorAfterAll({{3, -1}, {1, -2}, {5, 3}}, &finishedAt).start(DispatchQueue::main());
    scope->advance(10);
    EXPECT_EQ(task.result(), "failed -2");
    EXPECT_EQ(finishedAt, 5);
}

TEST(TaskGroupTests, CancellingTheParentCancelsEveryChildPromptly) {
    ManualClockScope scope;
    auto task = childrenOfACancelledParent().start(DispatchQueue::main());
    scope->advance(1);
    task.cancel();
    scope->advance(0);
    ASSERT_TRUE(task.isDone());
    EXPECT_EQ(task.result(), (std::vector<std::string>{"cancelled", "cancelled", "cancelled"}));
    EXPECT_EQ(scope->pendingTimerCount(), 0u);
}

TEST(TaskGroupTests, AGroupLeftEarlyCancelsTheChildrenStillRunning) {
    ManualClockScope scope;
    auto task = leavesEarly().start(DispatchQueue::main());
    scope->advance(100);
    EXPECT_EQ(task.result(), 1);
    EXPECT_EQ(scope->pendingTimerCount(), 0u);
}
