#pragma once

#include <Mirevan/GeneralEntities/Chat/MessageEntity.h>

#include <ObjectStore/NotificationToken.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevan::Chat {

// Selects the stored messages of one chat that the chat list shows.
class ChatMessageEnititesFetcher {
public:
    virtual ~ChatMessageEnititesFetcher() = default;
    std::function<void()> onStorageChanged;
    virtual std::size_t totalEnititiesCount() const = 0;
    virtual std::optional<std::string> earliestMessageId() const = 0;
    // At least the `limit` newest shown messages, and every older one back to `since`; oldest first.
    virtual std::vector<std::shared_ptr<const MessageEntity>> fetch(std::size_t limit,
                                                                    std::optional<platform::Date> since) = 0;
};

// Reads the calling thread's default database; the entities it returns stay on that thread.
// `onStorageChanged` runs on the main thread after the chat's stored messages change.
class MessagesEntitiesFetcher : public ChatMessageEnititesFetcher,
                                public std::enable_shared_from_this<MessagesEntitiesFetcher> {
public:
    static std::shared_ptr<MessagesEntitiesFetcher> make(std::string chatId);
    explicit MessagesEntitiesFetcher(std::string chatId) : chatId_(std::move(chatId)) {}

    std::size_t totalEnititiesCount() const override { return totalEnititiesCount_; }
    std::optional<std::string> earliestMessageId() const override { return earliestMessageId_; }
    std::vector<std::shared_ptr<const MessageEntity>> fetch(std::size_t limit,
                                                            std::optional<platform::Date> since) override;

private:
    std::size_t totalEnititiesCount_ = 0;
    std::optional<std::string> earliestMessageId_;
    std::string chatId_;
    std::optional<platform::db::NotificationToken> notificationToken_;
};

}  // namespace mirevan::Chat
