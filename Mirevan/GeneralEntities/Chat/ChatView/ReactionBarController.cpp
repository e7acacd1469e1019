#include <Mirevan/GeneralEntities/Chat/ChatView/ReactionBarController.h>

#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItems.h>

namespace mirevan::Chat {

void ReactionBarController::update(const std::vector<ChatItemPtr>& items) {
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        const auto* message = chatItemModel<DialogMessage::Model>(*item);
        if (!message) continue;
        if (lastUpdatedMessageId_ == message->id) return;
        lastUpdatedMessageId_ = message->id;
        userSelectedMessageId_.reset();
        if (message->author == DialogMessage::Model::Author::bot && !message->reaction)
            lastBotMessageId_ = message->serverId;
        else
            lastBotMessageId_.reset();
        return;
    }
}

std::optional<std::string> ReactionBarController::select(const std::string& messageId) {
    const auto current = reactionMessageId();
    userSelectedMessageId_ = current == messageId ? std::nullopt : std::optional<std::string>(messageId);
    lastBotMessageId_.reset();
    return userSelectedMessageId_;
}

void ReactionBarController::hide() {
    if (!userSelectedMessageId_ && !lastBotMessageId_) return;
    userSelectedMessageId_.reset();
    lastBotMessageId_.reset();
    if (needItemsUpdate) needItemsUpdate();
}

}  // namespace mirevan::Chat
