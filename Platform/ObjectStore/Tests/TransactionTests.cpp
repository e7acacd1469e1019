#include "TestModel.h"

#include <ObjectStore/Error.h>

#include <Runtime/Thread.h>

#include <atomic>

namespace objectstore_test {
namespace {

class TransactionTests : public StoreTest {};

TEST_F(TransactionTests, AFailedWriteLeavesNothingHalfWritten) {
    auto database = open();
    database->write([&] { database->add(makeMessage("existing")); });

    auto fresh = makeMessage("fresh");
    fresh->tags.append(makeTag("t"));
    EXPECT_THROW(database->write([&] {
        database->add(fresh);
        database->add(makeMessage("existing"));  // duplicate primary key
    }),
                 db::Error);

    EXPECT_FALSE(database->isInWriteTransaction());
    EXPECT_EQ(database->objects<Message>().count(), 1u);
    EXPECT_EQ(database->objects<Tag>().count(), 0u);
    // The objects it had stored are unmanaged again, so adding them later makes new rows.
    EXPECT_FALSE(fresh->isManaged());
    EXPECT_FALSE(fresh->tags[0]->isManaged());
    database->write([&] { database->add(fresh); });
    EXPECT_EQ(database->objects<Tag>().count(), 1u);
}

TEST_F(TransactionTests, AnExceptionOfTheBlockRollsBackAndPassesOn) {
    auto database = open();
    EXPECT_THROW(database->write([&] {
        database->add(makeMessage("c1"));
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(database->objects<Message>().count(), 0u);

    // The writer's lock was given back: another thread can write now.
    platform::Thread writer("writer");
    bool written = false;
    writer.post([&] {
        auto other = open();
        other->write([&] { other->add(makeMessage("c2")); });
        written = true;
    });
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return written; }, 10));
}

TEST_F(TransactionTests, CancelWriteDiscardsTheChanges) {
    auto database = open();
    database->beginWrite();
    database->add(makeMessage("c1"));
    EXPECT_EQ(database->objects<Message>().count(), 1u);  // a write sees its own changes
    database->cancelWrite();
    EXPECT_EQ(database->objects<Message>().count(), 0u);
}

TEST_F(TransactionTests, ChangesNeedAWriteTransaction) {
    auto database = open();
    database->write([&] { database->add(makeMessage("c1")); });
    auto stored = database->object<Message>("c1");
    EXPECT_THROW(database->add(makeMessage("c2")), db::Error);
    EXPECT_THROW(database->remove(*stored), db::Error);
    EXPECT_THROW(database->removeAll(), db::Error);
    EXPECT_THROW(database->commitWrite(), db::Error);
    database->beginWrite();
    EXPECT_THROW(database->beginWrite(), db::Error);
    EXPECT_THROW(database->remove(*makeMessage("unstored")), db::Error);
    database->cancelWrite();
}

TEST_F(TransactionTests, AnInstanceAndItsObjectsRefuseOtherThreads) {
    auto database = open();
    auto stored = makeMessage("c1");
    stored->parentChat = std::make_shared<Chat>();
    database->write([&] { database->add(stored); });
    auto message = database->object<Message>("c1");
    const auto refused = [](const std::function<void()>& use) {
        try {
            use();
        } catch (const db::Error& error) {
            return error.code() == db::ErrorCode::wrongThread;
        }
        return false;
    };
    platform::Thread other("other");
    std::vector<bool> outcomes;
    std::atomic<bool> done = false;
    other.post([&] {
        outcomes.push_back(refused([&] { database->objects<Message>().count(); }));
        outcomes.push_back(refused([&] { database->beginWrite(); }));
        outcomes.push_back(refused([&] { (void)message->parentChat.get(); }));
        outcomes.push_back(refused([&] { message->tags.size(); }));
        outcomes.push_back(open()->objects<Message>().count() == 1);  // its own instance works
        done = true;
    });
    ASSERT_TRUE(platform::RunLoop::main()->runUntil([&] { return done.load(); }, 10));
    EXPECT_EQ(outcomes, std::vector<bool>(5, true));
}

}  // namespace
}  // namespace objectstore_test
