#include "TestModel.h"

#include <Runtime/DispatchQueue.h>
#include <Runtime/Thread.h>

namespace objectstore_test {
namespace {

using Indices = std::vector<std::size_t>;

class NotificationTests : public StoreTest {
protected:
    void runMainLoop() { platform::RunLoop::main()->runUntilIdle(); }

    // Runs `work` on a thread of its own with that thread's instance, and waits for it without
    // running the main loop.
    void onOtherThread(const std::function<void(db::DatabaseInstance&)>& work) {
        platform::Thread thread("writer");
        thread.post([&] { work(*open()); });
    }
};

struct Delivery {
    std::vector<std::string> ids;
    db::CollectionChange change;
};

TEST_F(NotificationTests, ResultsReportTheIndicesThatChanged) {
    auto database = open();
    database->write([&] {
        for (int i = 1; i <= 4; ++i) database->add(makeMessage("m" + std::to_string(i), i * 10));
    });
    const auto results = database->objects<Message>().where("status < 9").sorted("date", false);
    std::vector<Delivery> deliveries;
    auto token =
        results.observe([&](const db::Results<Message>& current, const db::CollectionChange& change) {
            Delivery delivery{{}, change};
            for (const auto& message : current.toVector()) delivery.ids.push_back(message->clientID);
            deliveries.push_back(delivery);
        });
    EXPECT_TRUE(deliveries.empty());  // the first delivery comes from the run loop
    runMainLoop();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_TRUE(deliveries[0].change.initial);
    EXPECT_EQ(deliveries[0].ids, (std::vector<std::string>{"m4", "m3", "m2", "m1"}));

    database->write([&] {
        database->remove(*database->object<Message>("m3"));
        database->add(makeMessage("m5", 25));
        auto modified = database->object<Message>("m1");
        modified->status = 2;
        database->add(modified);
        auto filteredOut = database->object<Message>("m4");
        filteredOut->status = 9;
        database->add(filteredOut);
        auto first = database->object<Message>("m2");
        first->date = 99;
        database->add(first);
    });
    runMainLoop();
    ASSERT_EQ(deliveries.size(), 2u);
    const auto& change = deliveries[1].change;
    EXPECT_FALSE(change.initial);
    EXPECT_EQ(deliveries[1].ids, (std::vector<std::string>{"m2", "m5", "m1"}));
    EXPECT_EQ(change.deletions, (Indices{0, 1}));
    EXPECT_EQ(change.insertions, (Indices{1}));
    EXPECT_EQ(change.modifications, (Indices{2, 3}));  // m2 kept its place among the rows that stayed
    EXPECT_EQ(change.modificationsNew, (Indices{0, 2}));

    database->write([&] {
        auto moved = database->object<Message>("m1");
        moved->date = 100;
        database->add(moved);
    });
    runMainLoop();
    ASSERT_EQ(deliveries.size(), 3u);
    EXPECT_EQ(deliveries[2].ids, (std::vector<std::string>{"m1", "m2", "m5"}));
    EXPECT_EQ(deliveries[2].change.deletions, (Indices{2}));
    EXPECT_EQ(deliveries[2].change.insertions, (Indices{0}));
    EXPECT_TRUE(deliveries[2].change.modifications.empty());

    // A commit that does not touch the results delivers nothing to them.
    database->write([&] {
        auto chat = std::make_shared<Chat>();
        chat->id = "unrelated";
        database->add(chat);
    });
    runMainLoop();
    EXPECT_EQ(deliveries.size(), 3u);
}

TEST_F(NotificationTests, AnotherThreadsCommitReachesTheSubscribingThread) {
    auto database = open();
    const auto results = database->objects<Message>();
    std::vector<std::thread::id> threads;
    std::vector<db::CollectionChange> changes;
    auto token = results.observe([&](const db::Results<Message>&, const db::CollectionChange& change) {
        threads.push_back(std::this_thread::get_id());
        changes.push_back(change);
    });
    int databaseChanges = 0;
    auto databaseToken = database->observe([&] { ++databaseChanges; });
    runMainLoop();

    onOtherThread([](db::DatabaseInstance& other) { other.write([&] { other.add(makeMessage("m1")); }); });
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return changes.size() == 2; }, 10));
    EXPECT_EQ(changes[1].insertions, Indices{0});
    EXPECT_EQ(threads, std::vector<std::thread::id>(2, std::this_thread::get_id()));
    EXPECT_EQ(databaseChanges, 1);
}

TEST_F(NotificationTests, ChangesSeenDuringAWriteAreDeliveredAfterIt) {
    auto database = open();
    std::vector<db::CollectionChange> changes;
    auto token = database->objects<Message>().observe(
        [&](const db::Results<Message>&, const db::CollectionChange& change) { changes.push_back(change); });
    runMainLoop();
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "cancel");
        const auto before = changes.size();
        onOtherThread([&](db::DatabaseInstance& other) {
            other.write([&] { other.add(makeMessage(commit ? "after-commit" : "after-cancel")); });
        });
        database->beginWrite();
        runMainLoop();  // the delivery waits for the write
        EXPECT_EQ(changes.size(), before);
        commit ? database->commitWrite() : database->cancelWrite();
        runMainLoop();
        ASSERT_EQ(changes.size(), before + 1);
        EXPECT_EQ(changes.back().insertions.size(), 1u);
    }
}

TEST_F(NotificationTests, AnInstanceReadsOneVersionUntilItRefreshes) {
    auto database = open();
    const auto results = database->objects<Message>();
    EXPECT_EQ(results.count(), 0u);
    onOtherThread([](db::DatabaseInstance& other) { other.write([&] { other.add(makeMessage("m1")); }); });
    EXPECT_EQ(results.count(), 0u);
    EXPECT_EQ(database->object<Message>("m1"), nullptr);
    database->refresh();
    EXPECT_EQ(results.count(), 1u);
    EXPECT_NE(database->object<Message>("m1"), nullptr);
}

TEST_F(NotificationTests, ObserversRegisteredOnAThreadAreCalledThere) {
    platform::Thread observerThread("observer");
    std::shared_ptr<db::DatabaseInstance> instance;
    std::optional<db::NotificationToken> token;
    std::atomic<int> calls = 0;
    std::atomic<bool> onObserverThread = true;
    std::atomic<bool> registered = false;
    observerThread.post([&] {
        instance = open();
        token = instance->observe([&] {
            onObserverThread = onObserverThread && observerThread.isCurrent();
            ++calls;
        });
        registered = true;
    });
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return registered.load(); }, 10));

    auto database = open();
    database->write([&] { database->add(makeMessage("m1")); });
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return calls == 1; }, 10));
    EXPECT_TRUE(onObserverThread);

    std::atomic<bool> released = false;
    observerThread.post([&] {
        token.reset();
        instance.reset();
        released = true;
    });
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return released.load(); }, 10));
}

TEST_F(NotificationTests, CommitObserversRunOnTheirQueue) {
    auto queue = std::make_shared<platform::DispatchQueue>("commits");
    std::atomic<int> calls = 0;
    std::atomic<bool> onQueue = true;
    auto token = db::DatabaseInstance::observeCommits(configuration_, queue, [&] {
        onQueue = onQueue && queue->isCurrent();
        ++calls;
    });
    auto database = open();
    database->write([&] { database->add(makeMessage("m1")); });
    database->write([&] { database->add(makeMessage("m2")); });
    queue->sync([] {});
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(onQueue);

    token.invalidate();
    database->write([&] { database->add(makeMessage("m3")); });
    queue->sync([] {});
    EXPECT_EQ(calls, 2);
}

TEST_F(NotificationTests, AnInvalidatedTokenStopsDeliveriesEvenFromItsOwnCallback) {
    auto database = open();
    int resultCalls = 0;
    int databaseCalls = 0;
    db::NotificationToken resultsToken;
    resultsToken = database->objects<Message>().observe([&](const auto&, const auto& change) {
        ++resultCalls;
        if (!change.initial) resultsToken.invalidate();
    });
    auto databaseToken = database->observe([&] { ++databaseCalls; });
    runMainLoop();
    database->write([&] { database->add(makeMessage("m1")); });
    runMainLoop();
    databaseToken.invalidate();
    database->write([&] { database->add(makeMessage("m2")); });
    runMainLoop();
    EXPECT_EQ(resultCalls, 2);
    EXPECT_EQ(databaseCalls, 1);
    EXPECT_FALSE(resultsToken.isValid());
}

}  // namespace
}  // namespace objectstore_test
