#pragma once

#include <Mirevan/Services/Sync/History/QZChatHistoryEventDispatcher.h>

#include <Core/Date.h>
#include <Core/ErrorObject.h>
#include <Reactive/SignalProducer.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

class QZEntityStorageService;

// Loads pages of one chat's history and stores each: its reactions, its messages, and the removal of
// stored messages the page's range no longer holds. One handler per loader of the chat.
class QZChatHistorySyncHandler {
public:
    using Page = QZChatHistoryEventDispatcher::ResponsePtr;

    QZChatHistorySyncHandler(std::string chatId, std::shared_ptr<QZSocketClient> socketClient,
                             std::shared_ptr<QZEntityStorageService> storage);

    // Loads and stores one page, then sends whether older messages exist and completes. Started at
    // once; the outcome is replayed to later subscribers.
    platform::SignalProducer<bool, platform::ErrorObject> loadWithLimit(
        unsigned limit, const std::optional<std::string>& lastMessageId) const;

    // Loads pages from the newest back to the first one that reaches `since` (all the way back to
    // `maxPages` pages, or to the first message when there is no `since`), then stores them oldest
    // first, so that each page joins the conversation stored before it and none is taken for a gap.
    // Sends whether older messages exist than the pages loaded, and completes.
    platform::SignalProducer<bool, platform::ErrorObject> loadSince(std::optional<platform::Date> since,
                                                                    unsigned limit, unsigned maxPages) const;

    const std::shared_ptr<QZChatHistoryEventDispatcher>& dispatcher() const { return dispatcher_; }

private:
    // The pages from the one before `lastMessageId` (the newest without one) back to the first
    // that reaches `since`, newest first.
    static platform::SignalProducer<std::vector<Page>, platform::ErrorObject> collectPages(
        std::shared_ptr<QZChatHistoryEventDispatcher> dispatcher, unsigned limit,
        std::optional<platform::Date> since, std::optional<std::string> lastMessageId,
        std::vector<Page> pages, unsigned pagesLeft);

    std::shared_ptr<QZChatHistoryEventDispatcher> dispatcher_;
    std::shared_ptr<QZEntityStorageService> storage_;
};

}  // namespace mirevan
