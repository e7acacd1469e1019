#pragma once

#include <Mirevan/Services/Entities/QZIdWithTimestamp.h>
#include <Mirevan/Services/Sync/History/QZTokenizedEventDispatcher.h>

#include <Core/Date.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

class QZMessageReactionEntity;

// One page of a chat's history as the server sends it.
struct QZChatHistoryResponse {
    bool haveMore = false;                                    // older messages exist
    std::shared_ptr<const platform::JSONValue> messagesJSON;  // an array of message objects
    std::optional<platform::Date> from;                       // start of the page's time range
    std::optional<platform::Date> to;                         // end of the page's time range
    unsigned limit = 0;
    std::vector<QZIdWithTimestamp> dayTids;
    std::vector<std::shared_ptr<QZMessageReactionEntity>> reactions;

    // Throws QZMappingError when the payload does not map.
    static QZChatHistoryResponse fromJSON(const platform::JSONValue& payload);
};

// Loads pages of one chat's history with the "history" event.
class QZChatHistoryEventDispatcher final : public QZTokenizedEventDispatcher<QZChatHistoryResponse> {
public:
    static std::shared_ptr<QZChatHistoryEventDispatcher> make(std::string chatId,
                                                              std::shared_ptr<QZSocketClient> socketClient);

    std::string eventName() const override { return "history"; }
    platform::JSONValue additionalEventParameters() const override;

    // The `limit` messages before `lastMessageId` (a server id), or the newest page without one.
    Load loadWithLimit(unsigned limit, const std::optional<std::string>& lastMessageId) const;

    const std::string& chatId() const { return chatId_; }

private:
    QZChatHistoryEventDispatcher(std::string chatId, std::shared_ptr<QZSocketClient> socketClient)
        : QZTokenizedEventDispatcher(std::move(socketClient)), chatId_(std::move(chatId)) {}

    std::string chatId_;
};

}  // namespace mirevan
