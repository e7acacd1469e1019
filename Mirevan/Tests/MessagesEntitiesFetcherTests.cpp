#include "EntityStoreFixture.h"

#include <Mirevan/GeneralEntities/Chat/MessagesEntitiesFetcher.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>

namespace mirevan::Chat {
namespace {

class MessagesEntitiesFetcherTests : public EntityStoreFixture {
protected:
    // A message of chat "chat-1" at `date` seconds, with its server id "s<date>-<order>".
    void store(double date, std::int64_t order = 0, std::int64_t type = QZMessageContentType::text,
               std::int64_t status = 3, std::string chatId = "chat-1") {
        auto database = mainDatabase();
        database->write([&] {
            auto chat = database->object<QZChatEntity>(chatId);
            if (!chat) {
                chat = std::make_shared<QZChatEntity>();
                chat->id = chatId;
            }
            auto message = std::make_shared<QZMessageEntity>();
            message->clientID = "c" + std::to_string(++counter_);
            message->serverID = "s" + std::to_string(static_cast<int>(date)) + "-" + std::to_string(order);
            message->date = platform::Date(date);
            message->dateOrder = order;
            message->status = status;
            auto content = std::make_shared<QZMessageContentEntity>();
            content->type = type;
            content->text = "t";
            message->content = content;
            message->parentChat = chat;
            database->add(message, platform::db::UpdatePolicy::update);
        });
    }
    static std::vector<std::string> ids(const std::vector<std::shared_ptr<const MessageEntity>>& list) {
        std::vector<std::string> out;
        for (const auto& m : list) out.push_back(m->serverID());
        return out;
    }
    int counter_ = 0;
};

TEST_F(MessagesEntitiesFetcherTests, EmptyChatAndZeroLimit) {
    auto fetcher = MessagesEntitiesFetcher::make("chat-1");
    EXPECT_TRUE(fetcher->fetch(10, std::nullopt).empty());
    EXPECT_EQ(fetcher->totalEnititiesCount(), 0u);
    EXPECT_FALSE(fetcher->earliestMessageId());

    store(1);
    store(2);
    EXPECT_TRUE(fetcher->fetch(0, std::nullopt).empty());
    EXPECT_EQ(fetcher->totalEnititiesCount(), 2u);
    EXPECT_EQ(fetcher->earliestMessageId(), "s1-0");
}

TEST_F(MessagesEntitiesFetcherTests, WindowExtendsBackToSince) {
    for (int d = 1; d <= 12; ++d) store(d);
    store(13, 0, QZMessageContentType::map);        // counted, never shown
    store(14, 0, QZMessageContentType::images, 6);  // failed upload: neither
    store(15, 0, QZMessageContentType::text, 3, "chat-2");
    auto fetcher = MessagesEntitiesFetcher::make("chat-1");

    EXPECT_EQ(ids(fetcher->fetch(3, std::nullopt)), (std::vector<std::string>{"s10-0", "s11-0", "s12-0"}));
    EXPECT_EQ(fetcher->totalEnititiesCount(), 13u);

    const auto list = ids(fetcher->fetch(3, platform::Date(3)));
    EXPECT_EQ(list.size(), 10u) << "every message back to and at `since`";
    EXPECT_EQ(list.front(), "s3-0");
}

TEST_F(MessagesEntitiesFetcherTests, SameDateOrdersByDateOrderAndChangesAreReported) {
    auto fetcher = MessagesEntitiesFetcher::make("chat-1");
    int changes = 0;
    fetcher->onStorageChanged = [&] { ++changes; };
    store(5, 2);
    store(5, 1);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_GT(changes, 0);
    EXPECT_EQ(ids(fetcher->fetch(10, std::nullopt)), (std::vector<std::string>{"s5-1", "s5-2"}));
}

}  // namespace
}  // namespace mirevan::Chat
