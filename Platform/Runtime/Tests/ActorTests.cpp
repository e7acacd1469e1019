#include <Runtime/Actor.h>
#include <Runtime/ManualClock.h>
#include <Runtime/Task.h>
#include <Runtime/TaskGroup.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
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
