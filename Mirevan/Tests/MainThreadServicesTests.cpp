#include <Mirevan/Utilities/BackgroundWorker.h>
#include <Mirevan/Utilities/Reachability.h>
#include <Mirevan/Utilities/SerialOperationQueue.h>

#include <Net/NetworkPathMonitor.h>
#include <Runtime/RunLoop.h>
#include <Runtime/Thread.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace mirevan {
namespace {

using Token = std::shared_ptr<SerialOperationQueue::Token>;

void turn() {
    platform::RunLoop::main()->runOnce();
}

TEST(SerialOperationQueueTest, OperationsRunOneAfterAnotherOnLaterTurns) {
    auto queue = SerialOperationQueue::create();
    std::vector<std::string> log;
    Token firstToken;
    queue->add(false, [&](Token token) { log.push_back("first"), firstToken = token; });
    queue->add(false, [&](Token) { log.push_back("second"); });
    EXPECT_TRUE(log.empty());
    turn();
    EXPECT_EQ(log, std::vector<std::string>{"first"});

    firstToken->complete();
    turn();
    EXPECT_EQ(log.size(), 1u);  // the unlock step only
    turn();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST(SerialOperationQueueTest, PauseHoldsWaitingOperationsAndFlushDropsFlushableOnes) {
    auto queue = SerialOperationQueue::create();
    std::vector<int> started;
    Token running;
    queue->add(false, [&](Token token) { started.push_back(0), running = token; });
    platform::RunLoop::main()->runUntilIdle();
    queue->setPaused(true);
    queue->add(true, [&](Token token) { started.push_back(1), token->complete(); });
    queue->add(false, [&](Token token) { started.push_back(2), token->complete(); });
    queue->add(true, [&](Token token) { started.push_back(3), token->complete(); });
    queue->flush();
    running->complete();
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(started, std::vector<int>{0});
    EXPECT_FALSE(queue->lockedByOperation());

    queue->setPaused(false);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(started, (std::vector<int>{0, 2}));
}

TEST(SerialOperationQueueTest, CompletingAfterTheQueueIsGoneDoesNothing) {
    auto queue = SerialOperationQueue::create();
    Token running;
    int secondRuns = 0;
    queue->add(false, [&](Token token) { running = token; });
    queue->add(false, [&](Token) { ++secondRuns; });
    platform::RunLoop::main()->runUntilIdle();
    queue.reset();
    running->complete();
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(secondRuns, 0);
}

TEST(ReachabilityTest, FollowsTheMonitorFromItsFirstReportOnTheMainThread) {
    platform::net::NetworkPathScope online(platform::net::NetworkPath{});
    auto& monitor = platform::net::NetworkPathMonitor::shared();
    auto reachability = Reachability::create(monitor);
    EXPECT_FALSE(reachability->isReachableValue());
    EXPECT_FALSE(reachability->isReachableValueBoxed()->boolValue());
    std::vector<bool> changes;
    auto disposable =
        reachability->reachabilitySignal().observeValues([&](bool value) { changes.push_back(value); });
    std::vector<bool> boxedChanges;
    auto boxedDisposable = reachability->reachabilitySignalBoxed().observeValues(
        [&](std::shared_ptr<const platform::Number> value) { boxedChanges.push_back(value->boolValue()); });
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_TRUE(reachability->isReachableValue());

    monitor.setPath(platform::net::NetworkPath::offline());
    EXPECT_FALSE(reachability->isReachableValue());

    std::thread([&] { monitor.setPath(platform::net::NetworkPath{}); }).join();
    EXPECT_FALSE(reachability->isReachableValue());  // applied on the main queue
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_TRUE(reachability->isReachableValue());
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(boxedChanges, changes);
    EXPECT_TRUE(reachability->isReachableValueBoxed()->boolValue());

    reachability->statusChanged(Reachability::Status::notDetermined);
    EXPECT_TRUE(reachability->isReachableValue());
}

TEST(BackgroundWorkerTest, BlocksRunInOrderOnTheWorkersThread) {
    BackgroundWorker worker;
    worker.start();
    ASSERT_TRUE(worker.thread());
    EXPECT_EQ(worker.thread()->name().rfind("BackgroundWorker-", 0), 0u);
    EXPECT_EQ(worker.thread()->name().size(), std::string("BackgroundWorker-").size() + 36);

    std::mutex mutex;
    std::condition_variable done;
    std::vector<std::string> ran;
    for (const char* name : {"a", "b"}) {
        worker.perform([&, name] {
            std::lock_guard lock(mutex);
            ran.push_back(std::string(name) + (platform::RunLoop::isMainThread()
                                                   ? "@main"
                                                   : "@" + platform::Thread::currentName()));
            done.notify_all();
        });
    }
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return ran.size() == 2; });
    const auto expected = "@" + worker.thread()->name();
    EXPECT_EQ(ran, (std::vector<std::string>{"a" + expected, "b" + expected}));
    lock.unlock();

    BackgroundWorker::runBlock(std::any(42));  // not a block: ignored
    worker.cancel();
}

}  // namespace
}  // namespace mirevan
