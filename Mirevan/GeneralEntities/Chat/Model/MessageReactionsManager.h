#pragma once

#include <Mirevan/GeneralEntities/Chat/Model/MessageReactionUpdating.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace mirevan {
class QZEntityStorageService;
class QZMessageReactionsService;
class QZSettingsService;
}  // namespace mirevan

namespace mirevan::Chat {

// Carries the user's reaction to a bot message to the server and records it on the stored message
// once the server has accepted it, a removal included: a refused change leaves the message as it
// was. One per chat screen; main thread.
class MessageReactionsManager : public MessageReactionUpdating,
                                public std::enable_shared_from_this<MessageReactionsManager> {
public:
    MessageReactionsManager(std::shared_ptr<QZSettingsService> settingService,
                            std::shared_ptr<QZMessageReactionsService> reactionService,
                            std::shared_ptr<QZEntityStorageService> storageService, std::string chatId);

    // Asked for after an added reaction while the feedback hint is still needed.
    std::function<void()> onShowMotivationAlert;

    // Sends a reaction (QZMessageActions; 0 takes the current one back) for the message `messageId`
    // (a server id).
    void updateReaction(std::int64_t reaction, const std::string& messageId) override;

private:
    void onReactionSent(std::int64_t reaction, const std::string& messageId);

    std::shared_ptr<QZSettingsService> settingService_;
    std::shared_ptr<QZMessageReactionsService> reactionService_;
    std::shared_ptr<QZEntityStorageService> storageService_;
    std::string chatId_;
};

}  // namespace mirevan::Chat
