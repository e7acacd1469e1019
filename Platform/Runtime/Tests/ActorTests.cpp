#include <Runtime/Actor.h>
#include <Runtime/Continuation.h>
#include <Runtime/InPlaceResumption.h>
#include <Runtime/ManualClock.h>
#include <Runtime/Task.h>
#include <Runtime/TaskGroup.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

class Account : public Actor {
public:
    // Not atomic on purpose: only the actor touches it.
    Task<int> deposit(int amount) {
        co_await isolated();
        if (inside_.fetch_add(1) != 0) overlapped_ = true;
        const int before = balance_;
        balance_ = before + amount;
        inside_.fetch_sub(1);
        co_return balance_;
    }

    // Reads the balance, waits, and reports what it read and what it finds afterwards.
    Task<std::pair<int, int>> auditAcrossASleep() {
        co_await isolated();
        const int before = balance_;
        co_await sleep(1);
        const bool backOnActor = isIsolated();
        co_return std::pair{before, backOnActor ? balance_ : -1};
    }

    Task<int> balance() {
        co_await isolated();
        co_return balance_;
    }

    bool overlapped() const { return overlapped_; }

private:
    int balance_ = 0;
    std::atomic<int> inside_{0};
    bool overlapped_ = false;
};

Task<void> depositMany(std::shared_ptr<Account> account, int times) {
    for (int i = 0; i < times; ++i) co_await account->deposit(1);
}

Task<int> depositsFromManyTasks(std::shared_ptr<Account> account) {
    TaskGroup<void> group;
    for (int i = 0; i < 8; ++i) group.add(depositMany(account, 50));
    co_await group.waitForAll();
    co_return co_await account->balance();
}

Task<std::vector<bool>> whereCallerResumes(std::shared_ptr<Account> account) {
    std::vector<bool> onMain{MainActor::isIsolated()};
    co_await account->deposit(1);
    onMain.push_back(MainActor::isIsolated());
    co_await switchTo(DispatchQueue::global());
    onMain.push_back(MainActor::isIsolated());
    co_await MainActor::isolated();
    onMain.push_back(MainActor::isIsolated());
    co_return onMain;
}

}  // namespace

TEST(ActorTests, MethodsRunOneAtATimeOnTheActor) {
    auto account = std::make_shared<Account>();
    EXPECT_EQ(blockingWait(depositsFromManyTasks(account)), 400);
    EXPECT_FALSE(account->overlapped());
}

TEST(ActorTests, StateMayChangeAcrossAnAwaitAndTheMethodResumesOnTheActor) {
    ManualClockScope scope;
    auto account = std::make_shared<Account>();
    auto audit = account->auditAcrossASleep().start(DispatchQueue::main());
    scope->advance(0.5);
    auto deposit = account->deposit(10).start(DispatchQueue::main());
    scope->advance(0.5);
    ASSERT_TRUE(audit.isDone());
    EXPECT_EQ(audit.result(), (std::pair{0, 10}));
    EXPECT_EQ(deposit.result(), 10);
}

TEST(ActorTests, CallersGoOnOnTheirOwnExecutor) {
    auto account = std::make_shared<Account>();
    EXPECT_EQ(blockingWait(whereCallerResumes(account)), (std::vector<bool>{true, true, false, true}));
}

namespace {

// Two actors that call each other: A → B → A, and a way to keep A busy on another thread.
class Journal : public Actor {
public:
    Task<void> write(std::string entry) {
        co_await isolated();
        entries_.push_back(std::move(entry));
    }

    // Writes, asks `other` to write back here through its own call, and writes again.
    Task<void> roundTrip(std::shared_ptr<class Relay> other, std::shared_ptr<Journal> self);

    // Holds the actor, without awaiting, until `release` opens; `taken` opens once it holds it.
    Task<void> holdUntil(std::shared_ptr<std::latch> taken, std::shared_ptr<std::latch> release) {
        co_await isolated();
        taken->count_down();
        release->wait();
        entries_.push_back("held");
    }

    Task<std::vector<std::string>> entries() {
        co_await isolated();
        co_return entries_;
    }

private:
    std::vector<std::string> entries_;
};

class Relay : public Actor {
public:
    Task<void> writeBack(std::shared_ptr<Journal> journal) {
        co_await isolated();
        co_await journal->write("relayed");
        onRelay_ = isIsolated();
    }
    bool backOnRelay() const { return onRelay_; }

private:
    bool onRelay_ = false;
};

Task<void> Journal::roundTrip(std::shared_ptr<Relay> other, std::shared_ptr<Journal> self) {
    co_await isolated();
    entries_.push_back("before");
    co_await other->writeBack(std::move(self));
    entries_.push_back(isIsolated() ? "after" : "after, off the actor");
}

Task<std::vector<std::string>> roundTripAndRead(std::shared_ptr<Journal> journal,
                                                std::shared_ptr<Relay> relay) {
    co_await journal->roundTrip(relay, journal);
    co_return co_await journal->entries();
}

}  // namespace

// An idle actor may run a call on the caller's thread; a call back into an actor whose call is still on
// this thread's stack must wait for its turn rather than run inside it or block on it.
TEST(ActorTests, ACallBackIntoAnActorUpTheStackWaitsForItsTurn) {
    auto journal = std::make_shared<Journal>();
    auto relay = std::make_shared<Relay>();
    EXPECT_EQ(blockingWait(roundTripAndRead(journal, relay)),
              (std::vector<std::string>{"before", "relayed", "after"}));
    EXPECT_TRUE(relay->backOnRelay());
}

TEST(ActorTests, ACallToAnActorBusyOnAnotherThreadRunsAfterTheRunningJob) {
    auto journal = std::make_shared<Journal>();
    auto taken = std::make_shared<std::latch>(1);
    auto release = std::make_shared<std::latch>(1);
    auto held = journal->holdUntil(taken, release).start(DispatchQueue::global());
    taken->wait();
    // Started on the main thread while the actor is held on the pool: it must queue, not run here.
    auto write = journal->write("from main").start(DispatchQueue::main());
    RunLoop::main()->runUntilIdle();
    EXPECT_FALSE(write.isDone());
    release->count_down();
    RunLoop::main()->runUntil([&] { return write.isDone() && held.isDone(); });
    EXPECT_EQ(blockingWait(journal->entries()), (std::vector<std::string>{"held", "from main"}));
}

namespace {

// A completion delivered from a thread of its own, as the network thread delivers a transfer's end.
struct Delivery {
    std::mutex mutex;
    std::condition_variable handed;
    std::optional<Continuation<int>> continuation;

    void take(Continuation<int> c) {
        std::lock_guard lock(mutex);
        continuation = std::move(c);
        handed.notify_all();
    }
    // On a new thread: waits for the continuation and resumes it, inside an InPlaceResumption when asked.
    std::thread::id deliverFromNewThread(bool inPlace) {
        std::thread::id deliverer;
        std::thread thread([&] {
            deliverer = std::this_thread::get_id();
            std::unique_lock lock(mutex);
            handed.wait(lock, [&] { return continuation.has_value(); });
            auto c = std::move(*continuation);
            lock.unlock();
            std::optional<InPlaceResumption> scope;
            if (inPlace) scope.emplace();
            c.resume(7);
        });
        thread.join();
        return deliverer;
    }
};

struct Threads {
    std::thread::id awaiting;
    std::thread::id caller;
};

class Transfer : public Actor {
public:
    Task<std::thread::id> await(std::shared_ptr<Delivery> delivery) {
        co_await isolated();
        auto handOver = [delivery](Continuation<int> c) { delivery->take(std::move(c)); };
        const int value = co_await withContinuation<int>(handOver);
        if (value != 7) throw Error("wrong value");
        co_return std::this_thread::get_id();
    }
};

class Client : public Actor {
public:
    Task<Threads> fetch(std::shared_ptr<Transfer> transfer, std::shared_ptr<Delivery> delivery) {
        co_await isolated();
        const auto awaiting = co_await transfer->await(std::move(delivery));
        co_return Threads{awaiting, std::this_thread::get_id()};
    }
};

}  // namespace

// Inside an InPlaceResumption the awaiting actor, and the idle actor it returns to, go on on the
// delivering thread; elsewhere the delivery only wakes the pool.
TEST(ActorTests, ADeliveryInPlaceRunsTheIdleAwaitingActorsOnTheDeliveringThread) {
    for (const bool inPlace : {true, false}) {
        auto delivery = std::make_shared<Delivery>();
        auto client = std::make_shared<Client>();
        auto fetch = client->fetch(std::make_shared<Transfer>(), delivery).start(DispatchQueue::global());
        const auto deliverer = delivery->deliverFromNewThread(inPlace);
        RunLoop::main()->runUntil([&] { return fetch.isDone(); });
        const auto threads = fetch.result();
        EXPECT_EQ(threads.awaiting == deliverer, inPlace);
        EXPECT_EQ(threads.caller == deliverer, inPlace);
    }
}

// An actor busy elsewhere is not entered from the delivering thread: its job waits for its turn.
TEST(ActorTests, ADeliveryInPlaceLeavesAnActorBusyOnAnotherThreadToItsTurn) {
    auto journal = std::make_shared<Journal>();
    auto taken = std::make_shared<std::latch>(1);
    auto release = std::make_shared<std::latch>(1);
    auto held = journal->holdUntil(taken, release).start(DispatchQueue::global());
    taken->wait();
    std::atomic<bool> ran = false;
    std::thread::id ranOn;
    std::thread deliverer([&] {
        InPlaceResumption scope;
        journal->executor()->enqueue([&] {
            ranOn = std::this_thread::get_id();
            ran = true;
        });
    });
    const auto delivererId = deliverer.get_id();
    deliverer.join();  // had it waited for the held actor, this would never return
    EXPECT_FALSE(ran);
    release->count_down();
    RunLoop::main()->runUntil([&] { return ran.load() && held.isDone(); });
    EXPECT_NE(ranOn, delivererId);
}
