#include <Runtime/DispatchQueue.h>
#include <Runtime/Error.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <Runtime/Thread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

TEST(DispatchQueueTests, SerialQueueRunsBlocksOneAtATimeInTheOrderAdded) {
    auto queue = std::make_shared<DispatchQueue>("serial");
    std::vector<int> order;
    std::atomic<int> running{0};
    bool overlapped = false;
    for (int i = 0; i < 200; ++i) {
        queue->async([&, i] {
            if (running.fetch_add(1) != 0) overlapped = true;
            order.push_back(i);
            running.fetch_sub(1);
        });
    }
    queue->sync([] {});
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
}

TEST(DispatchQueueTests, BlocksFromSeveralThreadsKeepEachSendersOrder) {
    auto queue = std::make_shared<DispatchQueue>("serial");
    std::vector<std::pair<int, int>> seen;
    std::vector<std::thread> senders;
    for (int sender = 0; sender < 4; ++sender) {
        senders.emplace_back([&, sender] {
            for (int i = 0; i < 100; ++i) queue->async([&, sender, i] { seen.emplace_back(sender, i); });
        });
    }
    for (auto& thread : senders) thread.join();
    queue->sync([] {});
    std::vector<int> next(4, 0);
    for (auto [sender, i] : seen) EXPECT_EQ(i, next[sender]++);
    EXPECT_EQ(seen.size(), 400u);
}

TEST(DispatchQueueTests, SyncReturnsAfterTheBlockRanAndPassesItsErrorOn) {
    auto queue = std::make_shared<DispatchQueue>("serial");
    bool ranOnQueue = false;
    queue->sync([&] { ranOnQueue = queue->isCurrent(); });
    EXPECT_TRUE(ranOnQueue);
    EXPECT_FALSE(queue->isCurrent());
    EXPECT_THROW(queue->sync([] { throw TimeoutError(); }), TimeoutError);

    bool nested = false;
    queue->sync([&] { queue->sync([&] { nested = true; }); });  // runs in place instead of deadlocking
    EXPECT_TRUE(nested);
}

TEST(DispatchQueueTests, MainQueueRunsOnTheMainLoopAndSyncFromAWorkerWaitsForIt) {
    std::vector<std::string> order;
    DispatchQueue::main()->async([&] { order.push_back("first"); });
    DispatchQueue::main()->async(
        [&] { order.push_back(DispatchQueue::main()->isCurrent() ? "second on main" : "?"); });
    EXPECT_TRUE(order.empty());
    RunLoop::main()->runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second on main"}));

    auto queue = std::make_shared<DispatchQueue>("worker");
    std::atomic<bool> done{false};
    queue->async([&] {
        DispatchQueue::main()->sync([&] { order.push_back("from worker"); });
        done = true;
    });
    EXPECT_TRUE(RunLoop::main()->runUntil([&] { return done.load(); }, 10));
    EXPECT_EQ(order.back(), "from worker");
}

TEST(DispatchQueueTests, CancelledWorkItemDoesNotRun) {
    ManualClockScope scope;
    auto queue = std::make_shared<DispatchQueue>("serial");
    std::atomic<int> runs{0};
    auto now = std::make_shared<DispatchWorkItem>([&] { ++runs; });
    auto later = std::make_shared<DispatchWorkItem>([&] { runs += 10; });
    auto kept = std::make_shared<DispatchWorkItem>([&] { runs += 100; });
    queue->sync([&] {
        queue->async(now);
        now->cancel();
    });
    queue->asyncAfter(1, later);
    queue->asyncAfter(1, kept);
    later->cancel();
    scope->advance(1);
    EXPECT_EQ(runs.load(), 100);
}

TEST(DispatchQueueTests, GlobalQueueRunsBlocksConcurrently) {
    // Two blocks that each wait for the other can only finish when they run at the same time.
    std::atomic<int> arrived{0};
    std::atomic<int> finished{0};
    for (int i = 0; i < 2; ++i) {
        DispatchQueue::global()->async([&] {
            ++arrived;
            while (arrived.load() < 2) std::this_thread::yield();
            ++finished;
        });
    }
    EXPECT_TRUE(RunLoop::main()->runUntil([&] { return finished.load() == 2; }, 10));
}

TEST(DispatchQueueTests, AQueueWhoseLastOwnerIsItsOwnBlockEndsCleanly) {
    std::atomic<bool> released{false};
    std::atomic<bool> done{false};
    auto queue = std::make_shared<DispatchQueue>("self-owned");
    queue->async([self = queue, &released, &done]() mutable {
        while (!released.load()) std::this_thread::yield();
        self.reset();  // destroys the queue on its own thread
        done = true;
    });
    queue.reset();
    released = true;
    EXPECT_TRUE(RunLoop::main()->runUntil([&] { return done.load(); }, 10));
}
