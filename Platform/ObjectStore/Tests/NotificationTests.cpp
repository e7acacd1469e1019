#include "TestModel.h"

#include <Runtime/DispatchQueue.h>
#include <Runtime/Thread.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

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

namespace objectstore_test {
namespace {

// Random writes, on this thread and another, against observers of sorted, filtered, joined and
// limited queries. After each turn every observer's change must turn the rows it had into the rows
// a fresh query reads now: deletions and insertions consistent with both, rows kept in the longest
// common order, and exactly the written rows among them reported modified.
class NotificationAgreementTests : public StoreTest {
protected:
    struct Observed {
        std::function<db::Results<Message>()> query;
        db::NotificationToken token;
        std::vector<std::string> rows;           // as the last delivery left them
        std::vector<std::string> deliveredRows;  // what the results held in the last callback
        std::optional<db::CollectionChange> change;
    };

    static std::vector<std::string> ids(const db::Results<Message>& results) {
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < results.count(); ++i) {
            auto message = results[i];
            ids.push_back(message ? message->clientID : "<deleted>");
        }
        return ids;
    }

    static std::size_t longestIncreasingRun(const std::vector<std::size_t>& values) {
        std::vector<std::size_t> tails;
        for (const auto value : values) {
            const auto it = std::lower_bound(tails.begin(), tails.end(), value);
            if (it == tails.end())
                tails.push_back(value);
            else
                *it = value;
        }
        return tails.size();
    }

    static void check(const Observed& observed, const std::vector<std::string>& before,
                      const std::vector<std::string>& now, const std::set<std::string>& written) {
        if (!observed.change) {
            EXPECT_EQ(before, now) << "rows changed without a notification";
            return;
        }
        const auto& change = *observed.change;
        EXPECT_EQ(observed.deliveredRows, now);
        std::vector<std::string> keptBefore;
        for (std::size_t i = 0; i < before.size(); ++i)
            if (!std::binary_search(change.deletions.begin(), change.deletions.end(), i))
                keptBefore.push_back(before[i]);
        std::vector<std::string> keptNow;
        for (std::size_t j = 0; j < now.size(); ++j)
            if (!std::binary_search(change.insertions.begin(), change.insertions.end(), j))
                keptNow.push_back(now[j]);
        EXPECT_EQ(keptBefore, keptNow) << "deletions and insertions do not lead from the old rows to the new";

        // The rows kept in place are a longest run of rows in both that kept their order.
        std::map<std::string, std::size_t> oldIndex;
        for (std::size_t i = 0; i < before.size(); ++i) oldIndex[before[i]] = i;
        std::vector<std::size_t> common;
        for (const auto& row : now)
            if (oldIndex.count(row)) common.push_back(oldIndex[row]);
        EXPECT_EQ(keptNow.size(), longestIncreasingRun(common));

        std::set<std::string> expectedModified;
        for (const auto& row : keptNow)
            if (written.count(row)) expectedModified.insert(row);
        std::set<std::string> modified;
        ASSERT_EQ(change.modifications.size(), change.modificationsNew.size());
        for (std::size_t k = 0; k < change.modifications.size(); ++k) {
            ASSERT_LT(change.modifications[k], before.size());
            ASSERT_LT(change.modificationsNew[k], now.size());
            EXPECT_EQ(before[change.modifications[k]], now[change.modificationsNew[k]]);
            modified.insert(now[change.modificationsNew[k]]);
        }
        EXPECT_EQ(modified, expectedModified);
    }
};

TEST_F(NotificationAgreementTests, ChangesAgreeWithAFreshQueryOverRandomWrites) {
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        auto database = open();
        database->write([&] { database->removeAll(); });
        platform::RunLoop::main()->runUntilIdle();

        std::vector<Observed> observed(7);
        observed[0].query = [&] {
            return database->objects<Message>().sorted({{"date", false}, {"dateOrder", false}});
        };
        observed[1].query = [&] {
            return database->objects<Message>()
                .where("parentChat.id = %@", "A")
                .sorted({{"date", false}, {"dateOrder", false}})
                .limit(5);
        };
        observed[2].query = [&] {
            return database->objects<Message>().where("status IN {1, 4}").sorted("clientID");
        };
        observed[3].query = [&] { return database->objects<Message>().where("date >= 20"); };
        observed[4].query = [&] {
            return database->objects<Message>().where("parentChat.unreadCount > 0").sorted("parentChat.id");
        };
        observed[5].query = [&] {
            return database->objects<Message>().sorted({{"date", true}, {"dateOrder", false}}).limit(4);
        };
        observed[6].query = [&] {
            return database->objects<Message>().where("status < 3").sorted("serverID").limit(3);
        };
        for (auto& o : observed) {
            o.token = o.query().observe(
                [&o](const db::Results<Message>& results, const db::CollectionChange& change) {
                    o.deliveredRows = ids(results);
                    if (!change.initial) o.change = change;
                });
        }
        platform::RunLoop::main()->runUntilIdle();

        int next = 0;
        std::vector<std::string> stored;
        for (int turn = 0; turn < 60; ++turn) {
            SCOPED_TRACE("turn " + std::to_string(turn));
            std::set<std::string> written;
            // One or two commits per turn, each of a few writes, some from another thread.
            const int commits = 1 + pick(2);
            for (int c = 0; c < commits; ++c) {
                std::vector<std::function<void(db::DatabaseInstance&)>> writes;
                for (int w = 0, n = 1 + pick(3); w < n; ++w) {
                    const int kind = stored.empty() ? 0 : pick(5);
                    const auto chatId = std::string(1, static_cast<char>('A' + pick(3)));
                    const double date = 10.0 * pick(5);
                    const std::int64_t order = pick(3);
                    const std::int64_t status = pick(6);
                    const std::int64_t unread = pick(3);
                    if (kind == 0 || kind == 1) {
                        // A new message, or new values for a stored one.
                        const auto id =
                            kind == 0
                                ? "m" + std::to_string(next++)
                                : stored[static_cast<std::size_t>(pick(static_cast<int>(stored.size())))];
                        if (kind == 0) stored.push_back(id);
                        written.insert(id);
                        writes.push_back([=](db::DatabaseInstance& d) {
                            auto message = d.object<Message>(id);
                            if (!message) message = makeMessage(id);
                            message->date = date;
                            message->dateOrder = order;
                            message->status = status;
                            auto chat = d.object<Chat>(chatId);
                            if (!chat) {
                                chat = std::make_shared<Chat>();
                                chat->id = chatId;
                            }
                            message->parentChat = chat;
                            d.add(message, db::UpdatePolicy::update);
                        });
                    } else if (kind == 2) {
                        const auto index = static_cast<std::size_t>(pick(static_cast<int>(stored.size())));
                        const auto id = stored[index];
                        stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(index));
                        writes.push_back([=](db::DatabaseInstance& d) {
                            if (auto message = d.object<Message>(id)) d.remove(*message);
                        });
                    } else if (kind == 3) {
                        // A chat's own values: messages joined to it may enter or leave, none is written.
                        writes.push_back([=](db::DatabaseInstance& d) {
                            if (auto chat = d.object<Chat>(chatId)) {
                                chat->unreadCount = unread;
                                d.add(chat, db::UpdatePolicy::update);
                            }
                        });
                    } else {
                        // Deleting a chat empties the links to it, which writes its messages.
                        for (const auto& message :
                             database->objects<Message>().where("parentChat.id = %@", chatId))
                            if (message) written.insert(message->clientID);
                        writes.push_back([=](db::DatabaseInstance& d) {
                            if (auto chat = d.object<Chat>(chatId)) d.remove(*chat);
                        });
                    }
                }
                const auto commit = [writes](db::DatabaseInstance& d) {
                    d.write([&] {
                        for (const auto& write : writes) write(d);
                    });
                };
                if (pick(3) == 0) {
                    platform::Thread thread("writer");
                    thread.post([&] { commit(*open()); });
                } else {
                    commit(*database);
                }
            }
            for (auto& o : observed) o.change.reset();
            platform::RunLoop::main()->runUntilIdle();
            for (std::size_t q = 0; q < observed.size(); ++q) {
                SCOPED_TRACE("query " + std::to_string(q));
                auto& o = observed[q];
                const auto now = ids(o.query());
                check(o, o.rows, now, written);
                o.rows = now;
            }
        }
    }
}

}  // namespace
}  // namespace objectstore_test
