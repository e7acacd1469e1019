#pragma once

#include <Core/ErrorObject.h>
#include <Core/JSONValue.h>
#include <Reactive/Disposable.h>
#include <Reactive/MutableProperty.h>
#include <Reactive/SignalProducer.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace mirevan {

class QZChatEntity;
class QZEntityStorageService;
class QZHTTPClient;

// The personal chat (fetched over REST and stored when none is stored yet) and the total of unread
// messages of all stored chats, shown on the app icon. Results are delivered on the main thread.
class QZChatOperationsService : public std::enable_shared_from_this<QZChatOperationsService> {
public:
    static constexpr double kBadgeRecountDelay = 0.1;

    QZChatOperationsService(std::shared_ptr<QZHTTPClient> httpClient,
                            std::shared_ptr<QZEntityStorageService> storage);

    // Whether the user lets the app show a badge; asked before each recount.
    void setBadgeAllowed(std::function<bool()> badgeAllowed) { badgeAllowed_ = std::move(badgeAllowed); }

    platform::SignalProducer<std::shared_ptr<QZChatEntity>, platform::ErrorObject> getChat();
    platform::SignalProducer<std::shared_ptr<QZChatEntity>, platform::ErrorObject>
    storeChatFromNotMappedSignal(
        platform::SignalProducer<platform::JSONValue, platform::ErrorObject> chatJSON);

    // Asks for a recount; a burst of requests gives one recount.
    void updateBadgeWithAllChatsCounters();
    void performUpdateBadgeWithAllChatsCounters();
    std::int64_t totalUnreadCount() const { return totalUnreadCount_.value(); }
    const platform::MutableProperty<std::int64_t>& totalUnreadCountProperty() const {
        return totalUnreadCount_;
    }

private:
    std::shared_ptr<QZHTTPClient> httpClient_;
    std::shared_ptr<QZEntityStorageService> storage_;
    std::function<bool()> badgeAllowed_;
    platform::MutableProperty<std::int64_t> totalUnreadCount_{0};
    std::uint64_t recountRequest_ = 0;
};

}  // namespace mirevan
