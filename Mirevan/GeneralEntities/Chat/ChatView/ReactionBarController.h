#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItemProtocol.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mirevan::Chat {

// Chooses the one bot message whose control row shows the reaction controls: the newest message
// when it is an unreacted bot message, or the bot message the user tapped. Main thread.
class ReactionBarController {
public:
    // Asks for a rebuild of the list.
    std::function<void()> needItemsUpdate;

    // Before each rebuild, with the chat's message rows oldest first: a new newest message resets the
    // choice.
    void update(const std::vector<ChatItemPtr>& items);
    // A tap on a bot message (its server id): toggles the controls there. Returns the new selection.
    std::optional<std::string> select(const std::string& messageId);
    // The user reacted where the controls were: they go.
    void hide();

    // The server id of the message showing the controls, if any.
    std::optional<std::string> reactionMessageId() const {
        return userSelectedMessageId_ ? userSelectedMessageId_ : lastBotMessageId_;
    }

private:
    std::optional<std::string> lastBotMessageId_;
    std::optional<std::string> userSelectedMessageId_;
    std::optional<std::string> lastUpdatedMessageId_;
};

}  // namespace mirevan::Chat
