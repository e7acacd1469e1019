#include "ChatSocketFixture.h"

#include <Mirevan/Services/Sync/ReadCursor/QZChatReader.h>
#include <Mirevan/Services/Sync/ReadCursor/QZReadCursorSyncHandler.h>

#include <CoreTesting/FullDisk.h>
#include <Logger/Logger.h>
#include <LoggerTesting/RecordingLogHandler.h>

using namespace mirevan;

namespace {

class ReadCursorTests : public ChatSocketFixture {
protected:
    ReadCursorTests() : ChatSocketFixture(StoreAtStart::profileAndChat) {}
    void SetUp() override { connectAndStartSession(); }

    std::shared_ptr<QZChatEntity> storedChat() const {
        return database()->object<QZChatEntity>(account.chatId);
    }
    double cursor() const { return storedChat()->ownReadCursor.timeIntervalSince1970(); }
    std::int64_t status(const std::string& clientId) const {
        return database()->object<QZMessageEntity>(clientId)->status;
    }
};

}  // namespace

TEST_F(ReadCursorTests, anActiveReaderMovesTheCursorPastEachNewLastMessageAndTellsTheServerOnce) {
    const auto reader = QZChatReader::make(account.chatId, client);
    reader->activate();
    clock->settle();
    EXPECT_EQ(cursor(), 0) << "a chat without messages keeps its cursor";

    reader->deactivate();
    store({storedMessage("m1", kDay, QZMessageEntity::authorshipBot, 5, "s1"),
           storedMessage("m2", kDay + 60, QZMessageEntity::authorshipBot, 5, "s2")});
    write([&](platform::db::DatabaseInstance& database) {
        auto chat = database.object<QZChatEntity>(account.chatId);
        chat->unreadCount = 2;
        database.add(chat, platform::db::UpdatePolicy::update);
    });
    clock->settle();
    EXPECT_EQ(cursor(), 0) << "an inactive reader does not move the cursor";
    EXPECT_EQ(storedChat()->unreadCount, 2);

    reader->activate();
    ASSERT_TRUE(waitFor([&] { return received("move_read_cursor").size() == 1; }));
    EXPECT_EQ(received("move_read_cursor")[0],
              json({{"chat_id", account.chatId}, {"cursor", iso(kDay + 60.01)}}));
    EXPECT_NEAR(cursor(), kDay + 60.01, 1e-6);
    EXPECT_EQ(storedChat()->unreadCount, 0);

    store({storedMessage("m0", kDay - 60, QZMessageEntity::authorshipBot, 5,
                         "s0")});  // a change without a newer message
    store({storedMessage("m3", kDay + 120, QZMessageEntity::authorshipBot, 5, "s3")});
    ASSERT_TRUE(waitFor([&] { return received("move_read_cursor").size() == 2; }));
    EXPECT_EQ(received("move_read_cursor")[1]["cursor"], iso(kDay + 120.01));

    reader->deactivate();
    store({storedMessage("m4", kDay + 180, QZMessageEntity::authorshipBot, 5, "s4")});
    clock->settle();
    EXPECT_NEAR(cursor(), kDay + 120.01, 1e-6);
    EXPECT_EQ(received("move_read_cursor").size(), 2u);
}

TEST_F(ReadCursorTests, aCursorMoveTheDiskRefusesIsRolledBackAndNotSent) {
    mirevan::testing::ScopedLogRecording recording;
    const auto errors = [&] { return recording->lines(LogLevelFlag::error); };
    const auto reader = QZChatReader::make(account.chatId, client);
    store({storedMessage("m1", kDay, QZMessageEntity::authorshipBot, 5, "s1")});
    // The full disk holds the whole process: the test's own store is opened before it, as opening
    // one may have to write (when no other connection holds it open, say).
    EXPECT_EQ(cursor(), 0);
    {
        platform::FullDisk full;
        reader->activate();
        ASSERT_TRUE(waitFor([&] { return !errors().empty(); }));
        EXPECT_TRUE(errors()[0].starts_with("Failed to move the read cursor: ")) << errors()[0];
        clock->settle();
        EXPECT_EQ(cursor(), 0);
        EXPECT_TRUE(received("move_read_cursor").empty());
    }

    // Once the disk takes writes again, the next change moves the cursor and tells the server.
    store({storedMessage("m2", kDay + 60, QZMessageEntity::authorshipBot, 5, "s2")});
    ASSERT_TRUE(waitFor([&] {
        const auto sent = received("move_read_cursor");
        return !sent.empty() && sent.back()["cursor"] == iso(kDay + 60.01);
    }));
    EXPECT_NEAR(cursor(), kDay + 60.01, 1e-6);
}

TEST_F(ReadCursorTests, serverCursorEventsMoveTheOwnCursorOnlyForwardAndMarkDeliveredMessagesRead) {
    mirevan::testing::ScopedLogRecording recording;
    const auto errors = [&] { return recording->lines(LogLevelFlag::error); };
    const auto handler = std::make_shared<QZReadCursorSyncHandler>(client);
    handler->wakeUp();
    store({storedMessage("delivered 1", kDay, QZMessageEntity::authorshipOwn, 3, "s1"),
           storedMessage("delivered 2", kDay + 60, QZMessageEntity::authorshipOwn, 3, "s2"),
           storedMessage("sending", kDay + 120, QZMessageEntity::authorshipOwn, 1)});
    const auto push = [&](const char* event, const json& payload) {
        chat.push(account.userId, event, payload.dump());
    };

    push("own_read_cursor_moved", {{"chat_id", account.chatId}, {"cursor", iso(kDay + 90)}});
    ASSERT_TRUE(waitFor([&] { return cursor() == kDay + 90; }));
    EXPECT_EQ(storedChat()->unreadCount, 1);

    push("own_read_cursor_moved",
         {{"chat_id", account.chatId}, {"cursor", iso(kDay + 30)}});  // earlier: ignored
    push("own_read_cursor_moved", {{"chat_id", "another chat"}, {"cursor", iso(kDay + 200)}});
    push("own_read_cursor_moved", {{"chat_id", account.chatId}, {"cursor", "soon"}});
    push("group_read_cursor_moved", {{"chat_id", "another chat"}, {"cursor", iso(kDay + 200)}});
    push("group_read_cursor_moved", {{"chat_id", account.chatId}, {"cursor", iso(kDay)}});
    ASSERT_TRUE(waitFor([&] { return status("delivered 1") == 5; }));

    EXPECT_EQ(cursor(), kDay + 90);
    EXPECT_EQ(storedChat()->unreadCount, 1);
    EXPECT_EQ(status("delivered 2"), 5);
    EXPECT_EQ(status("sending"), 1);
    EXPECT_EQ(database()->objects<QZChatEntity>().count(), 1u);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_TRUE(errors()[0].starts_with("Failed to parse event payload: ")) << errors()[0];
}
