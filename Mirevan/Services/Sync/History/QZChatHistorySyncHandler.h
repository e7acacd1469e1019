#pragma once

#include <Mirevan/Services/Sync/History/QZChatHistoryEventDispatcher.h>

#include <Core/ErrorObject.h>
#include <Reactive/SignalProducer.h>

#include <memory>
#include <optional>
#include <string>

namespace mirevan {

class QZEntityStorageService;

// Loads pages of one chat's history and stores each: its reactions, its messages, and the removal of
// stored messages the page's range no longer holds. One handler per loader of the chat.
class QZChatHistorySyncHandler {
public:
    QZChatHistorySyncHandler(std::string chatId, std::shared_ptr<QZSocketClient> socketClient,
                             std::shared_ptr<QZEntityStorageService> storage);

    // Loads and stores one page, then sends whether older messages exist and completes. Started at
    // once; the outcome is replayed to later subscribers.
    platform::SignalProducer<bool, platform::ErrorObject> loadWithLimit(
        unsigned limit, const std::optional<std::string>& lastMessageId) const;

    const std::shared_ptr<QZChatHistoryEventDispatcher>& dispatcher() const { return dispatcher_; }

private:
    std::shared_ptr<QZChatHistoryEventDispatcher> dispatcher_;
    std::shared_ptr<QZEntityStorageService> storage_;
};

}  // namespace mirevan
