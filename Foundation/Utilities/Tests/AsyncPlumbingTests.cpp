#include <Utilities/AsyncIteration.h>
#include <Utilities/SerialTaskQueue.h>
#include <Utilities/TimeLimit.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <Runtime/Sleep.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>

namespace mirevan {
namespace {

using platform::Task;

struct Broken : std::runtime_error {
    explicit Broken(std::string what) : std::runtime_error(std::move(what)) {}
};

// Start and end times of the operations, in the order they happened.
struct Journal {
    std::mutex mutex;
    std::vector<std::string> entries;
    void add(std::string entry) {
        std::lock_guard lock(mutex);
        entries.push_back(std::move(entry));
    }
};

Task<int> journaled(std::shared_ptr<Journal> journal, int id, double seconds, bool fails = false) {
    journal->add("start " + std::to_string(id));
    co_await platform::sleep(seconds);
    journal->add("end " + std::to_string(id));
    if (fails) throw Broken("op " + std::to_string(id));
    co_return id;
}

template <class T>
Task<T> started(Task<T> task) {
    task.start(platform::DispatchQueue::main());
    platform::RunLoop::main()->runUntilIdle();
    return task;
}

class AsyncPlumbingTest : public ::testing::Test {
protected:
    platform::ManualClockScope clock;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(AsyncPlumbingTest, SerialQueueRunsOperationsOneAtATimeInOrderAndPassesErrors) {
    SerialTaskQueue queue;
    auto j = journal;
    auto first = started(queue.enqueue<int>([j] { return journaled(j, 1, 1); }));
    auto second = started(queue.enqueue<int>([j] { return journaled(j, 2, 1, true); }));
    auto third = started(queue.enqueue<int>([j] { return journaled(j, 3, 1); }));
    clock->advance(5);
    EXPECT_EQ(journal->entries,
              (std::vector<std::string>{"start 1", "end 1", "start 2", "end 2", "start 3", "end 3"}));
    EXPECT_EQ(first.result(), 1);
    EXPECT_THROW(second.result(), Broken);
    EXPECT_EQ(third.result(), 3);
}

TEST_F(AsyncPlumbingTest, PausingLetsTheRunningOperationFinishAndHoldsTheRest) {
    SerialTaskQueue queue;
    auto j = journal;
    auto first = started(queue.enqueue<int>([j] { return journaled(j, 1, 1); }));
    queue.setPaused(true);
    auto second = started(queue.enqueue<int>([j] { return journaled(j, 2, 1); }));
    clock->advance(5);
    EXPECT_TRUE(first.isDone());
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"start 1", "end 1"}));
    queue.setPaused(false);
    clock->advance(1);
    EXPECT_EQ(second.result(), 2);
}

TEST_F(AsyncPlumbingTest, CancelledOrTornDownWaitersNeverRunTheirOperation) {
    auto queue = std::make_unique<SerialTaskQueue>();
    auto j = journal;
    auto first = started(queue->enqueue<int>([j] { return journaled(j, 1, 1); }));
    auto cancelled = started(queue->enqueue<int>([j] { return journaled(j, 2, 1); }));
    auto third = started(queue->enqueue<int>([j] { return journaled(j, 3, 1); }));
    cancelled.cancel();
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_FALSE(cancelled.isDone()) << "a cancelled caller keeps its place until its turn";
    clock->advance(1);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_THROW(cancelled.result(), platform::CancellationError);  // its turn came: passed on at once
    EXPECT_FALSE(third.isDone());
    clock->advance(1.5);
    EXPECT_EQ(third.result(), 3);

    queue->setPaused(true);
    auto waiting = started(queue->enqueue<int>([j] { return journaled(j, 4, 1); }));
    queue.reset();
    clock->advance(1);
    EXPECT_THROW(waiting.result(), platform::CancellationError);
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"start 1", "end 1", "start 3", "end 3"}));
}

TEST_F(AsyncPlumbingTest, TimeLimit) {
    auto j = journal;
    auto fast = started(withTimeout<int>(1, true, [j] { return journaled(j, 1, 0.1); }));
    auto failing = started(withTimeout<int>(1, true, [j] { return journaled(j, 2, 0.1, true); }));
    auto slowCancelled = started(withTimeout<int>(1, true, [j] { return journaled(j, 3, 5); }));
    auto slowKept = started(withTimeout<int>(1, false, [j] { return journaled(j, 4, 5); }));
    clock->advance(0.1);
    EXPECT_EQ(fast.result(), 1);
    EXPECT_THROW(failing.result(), Broken);
    clock->advance(0.9);
    EXPECT_THROW(slowCancelled.result(), platform::TimeoutError);
    EXPECT_THROW(slowKept.result(), platform::TimeoutError);
    clock->advance(5);
    std::lock_guard lock(journal->mutex);
    EXPECT_EQ(std::count(journal->entries.begin(), journal->entries.end(), "end 3"), 0);
    EXPECT_EQ(std::count(journal->entries.begin(), journal->entries.end(), "end 4"), 1);
}

Task<int> afterDelay(int value, double seconds, bool fails) {
    co_await platform::sleep(seconds);
    if (fails) throw Broken("element " + std::to_string(value));
    co_return value * 10;
}

TEST_F(AsyncPlumbingTest, ConcurrentMapKeepsElementOrderAndReportsTheFirstFailingElement) {
    auto mapped =
        started(concurrentMap<int, int>({1, 2, 3}, [](int v) { return afterDelay(v, 4.0 - v, false); }));
    clock->advance(3);
    EXPECT_EQ(mapped.result(), (std::vector<int>{10, 20, 30}));

    auto failing = started(
        concurrentMap<int, int>({1, 2, 3}, [](int v) { return afterDelay(v, v == 1 ? 2 : 1, v < 3); }));
    clock->advance(3);
    try {
        failing.result();
        ADD_FAILURE();
    } catch (const Broken& error) {
        EXPECT_STREQ(error.what(), "element 1");
    }

    int calls = 0;
    auto empty = started(asyncMap<int, int>({}, [&](int v) { return ++calls, afterDelay(v, 0, false); }));
    EXPECT_TRUE(empty.result().empty());
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace mirevan
