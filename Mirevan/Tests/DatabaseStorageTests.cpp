#include "EntityStoreFixture.h"

#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Services/DatabaseStorage/DatabaseInstanceCategories.h>
#include <Mirevan/Services/DatabaseStorage/DatabaseStorage.h>
#include <Mirevan/Utilities/BackgroundWorker.h>

#include <Reactive/Sink.h>
#include <Runtime/Thread.h>

#include <algorithm>
#include <atomic>
#include <mutex>

using namespace mirevan;
namespace db = platform::db;

namespace {

using Indices = std::vector<std::size_t>;

class BotNames : public Database::EntityMapper<QZBotEntity, std::string> {
public:
    // Bots without a name are left out.
    std::optional<std::string> map(const QZBotEntity& bot) const override { return bot.name; }
};

// What the observers saw, written on the worker thread and read on the main one.
template <class T>
class Inbox {
public:
    void push(T value, bool onWorker) {
        std::lock_guard lock(mutex_);
        values_.push_back(std::move(value));
        allOnWorker_ = allOnWorker_ && onWorker;
    }
    // Waits (running the main loop) until `count` values came.
    std::vector<T> await(std::size_t count) {
        platform::RunLoop::main()->runUntil([&] { return size() >= count; }, 10);
        std::lock_guard lock(mutex_);
        return values_;
    }
    std::size_t size() {
        std::lock_guard lock(mutex_);
        return values_.size();
    }
    bool allOnWorker() {
        std::lock_guard lock(mutex_);
        return allOnWorker_;
    }

private:
    std::mutex mutex_;
    std::vector<T> values_;
    bool allOnWorker_ = true;
};

class DatabaseStorageTests : public EntityStoreFixture {
protected:
    void TearDown() override {
        database_.reset();
        EntityStoreFixture::TearDown();
    }
    void writeBots(std::function<void(db::DatabaseInstance&)> block) {
        ASSERT_FALSE(run(storage_->write(std::move(block))));
    }
    static std::shared_ptr<QZBotEntity> bot(std::string id, std::optional<std::string> name) {
        auto bot = std::make_shared<QZBotEntity>();
        bot->id = std::move(id);
        bot->name = std::move(name);
        return bot;
    }
    bool onWorker() const { return database_->worker().thread()->isCurrent(); }
    // Waits until the worker has handled everything queued before, the notifications of earlier commits
    // among them.
    static void barrier(const Database::Storage& storage) {
        std::atomic<bool> done = false;
        storage.perform([&](db::DatabaseInstance&) { done = true; });
        platform::RunLoop::main()->runUntil([&] { return done.load(); }, 10);
    }

    std::shared_ptr<Database::Storage> database_ = std::make_shared<Database::Storage>();
};

}  // namespace

TEST_F(DatabaseStorageTests, CollectionEventsCarryTheMappedModelsAndIndicesOnTheWorkerThread) {
    writeBots([](db::DatabaseInstance& d) {
        d.add(bot("a", "Ada"), db::UpdatePolicy::update);
        d.add(bot("c", "Cy"), db::UpdatePolicy::update);
    });
    using Event = Database::ReactiveCollectionEvent<std::optional<std::string>>;
    Inbox<Event> inbox;
    auto run = database_->observeCollection(std::make_shared<BotNames>(), {{"id", true}})
                   .startWithValues([&](Event event) { inbox.push(std::move(event), onWorker()); });
    ASSERT_EQ(inbox.await(1).size(), 1u);

    writeBots([](db::DatabaseInstance& d) {
        d.add(bot("b", std::nullopt), db::UpdatePolicy::update);  // inserted at 1, mapped to nothing
        d.remove(*d.object<QZBotEntity>("c"));
        auto renamed = d.object<QZBotEntity>("a");
        renamed->name = "Ava";
        d.add(renamed);
    });
    const auto events = inbox.await(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(inbox.allOnWorker());

    const auto* initial = std::get_if<Database::CollectionInitial<std::optional<std::string>>>(&events[0]);
    ASSERT_TRUE(initial);
    EXPECT_EQ(initial->items, (std::vector<std::optional<std::string>>{"Ada", "Cy"}));
    const auto* update = std::get_if<Database::CollectionUpdate<std::optional<std::string>>>(&events[1]);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->items, (std::vector<std::optional<std::string>>{"Ava", std::nullopt}));
    EXPECT_EQ(update->deletions, (Indices{1}));
    EXPECT_EQ(update->insertions, (Indices{1}));
    EXPECT_EQ(update->modifications, (Indices{0}));

    run->dispose();
    writeBots([](db::DatabaseInstance& d) { d.add(bot("d", "Di"), db::UpdatePolicy::update); });
    barrier(*database_);
    EXPECT_EQ(inbox.size(), 2u);  // nothing after disposal
}

TEST_F(DatabaseStorageTests, CountChangesOnlyWithInsertionsAndDeletions) {
    Inbox<int> inbox;
    auto run =
        database_->observeCount(Database::TablePointer::of<QZBotEntity>(), {db::Predicate("name != nil")})
            .startWithValues([&](int count) { inbox.push(count, onWorker()); });
    ASSERT_EQ(inbox.await(2), (std::vector<int>{0, 0}));  // at once, then with the initial notification

    writeBots([](db::DatabaseInstance& d) {
        d.add(bot("a", "Ada"), db::UpdatePolicy::update);
        d.add(bot("b", std::nullopt), db::UpdatePolicy::update);
    });
    ASSERT_EQ(inbox.await(3).back(), 1);
    writeBots([](db::DatabaseInstance& d) {  // a change that keeps the count tells nothing
        auto a = d.object<QZBotEntity>("a");
        a->name = "Ava";
        d.add(a);
    });
    writeBots([](db::DatabaseInstance& d) { d.remove(*d.object<QZBotEntity>("a")); });
    EXPECT_EQ(inbox.await(4), (std::vector<int>{0, 0, 1, 0}));
    EXPECT_TRUE(inbox.allOnWorker());
}

TEST_F(DatabaseStorageTests, ObjectsAreFilteredByIdsAndNothingComesOnceTheStorageIsGone) {
    writeBots([](db::DatabaseInstance& d) {
        for (const auto* id : {"a", "b", "c", "d"})
            d.add(bot(id, std::string("bot ") + id), db::UpdatePolicy::update);
    });
    Inbox<std::vector<std::string>> inbox;
    auto cancellable =
        database_->observeObjects(std::make_shared<BotNames>(), std::vector<std::string>{"a", "b", "c"},
                                  std::vector<std::string>{"b"}, false) |
        platform::sink([&](std::vector<std::string> names) {
            std::sort(names.begin(), names.end());
            inbox.push(std::move(names), true);
        });
    EXPECT_EQ(inbox.await(1).front(), (std::vector<std::string>{"bot a", "bot c"}));
    writeBots([](db::DatabaseInstance& d) { d.add(bot("c", "Cy"), db::UpdatePolicy::update); });
    EXPECT_EQ(inbox.await(2).back(), (std::vector<std::string>{"Cy", "bot a"}));

    std::weak_ptr<Database::Storage> weak = database_;
    database_.reset();
    EXPECT_TRUE(weak.expired());  // the observation does not keep it
    // Another storage sees the next write; the one gone tells nothing of it.
    auto other = std::make_shared<Database::Storage>();
    Inbox<int> counts;
    auto counting =
        other->observeCount(Database::TablePointer::of<QZBotEntity>(), {}).startWithValues([&](int count) {
            counts.push(count, true);
        });
    ASSERT_EQ(counts.await(2).back(), 4);
    writeBots([](db::DatabaseInstance& d) { d.add(bot("e", "Eve"), db::UpdatePolicy::update); });
    ASSERT_EQ(counts.await(3).back(), 5);
    counting->dispose();
    EXPECT_EQ(inbox.size(), 2u);
}

TEST_F(DatabaseStorageTests, TheChangesSignalTicksOnItsSchedulersThread) {
    auto scheduler = platform::Scheduler::privateThread("changes");
    Inbox<int> ticks;
    auto run = qz_changesSignalOnScheduler(scheduler).startWithValues(
        [&](platform::Void) { ticks.push(1, scheduler->isCurrent()); });
    ASSERT_EQ(ticks.await(1).size(), 1u);  // at once
    writeBots([](db::DatabaseInstance& d) { d.add(bot("a", "Ada"), db::UpdatePolicy::update); });
    EXPECT_EQ(ticks.await(2).size(), 2u);
    EXPECT_TRUE(ticks.allOnWorker());
    run->dispose();
}

TEST_F(DatabaseStorageTests, ObservedModelsStartWithWhatIsStoredAndFollowOnTheMainThread) {
    writeBots([](db::DatabaseInstance& d) {
        for (const auto* id : {"a", "b", "c"})
            d.add(bot(id, std::string("bot ") + id), db::UpdatePolicy::update);
    });
    const auto names = database_->observedModels(std::make_shared<BotNames>(), {{"id", false}},
                                                 db::Predicate("id != 'b'"), 1);
    EXPECT_EQ(names.value(), (std::vector<std::string>{"bot c"}));  // at once, before any notification

    writeBots([](db::DatabaseInstance& d) { d.add(bot("d", "Di"), db::UpdatePolicy::update); });
    EXPECT_TRUE(platform::RunLoop::main()->runUntil(
        [&] { return names.value() == std::vector<std::string>{"Di"}; }, 10));
}
