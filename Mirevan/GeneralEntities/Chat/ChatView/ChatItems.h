#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatMessageItem.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItemProtocol.h>
#include <Mirevan/GeneralEntities/Chat/MessageRerollController.h>
#include <Mirevan/GeneralEntities/Memories/MemoryItemID.h>

#include <Core/Date.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan::Chat {

namespace DateSeparator {
// The line between two days of the conversation.
struct Model {
    std::string id;
    platform::Date date;
    friend bool operator==(const Model&, const Model&) = default;
};
}  // namespace DateSeparator

namespace TypingIndicator {
// The row that shows the bot typing; there is at most one.
struct Model {
    friend bool operator==(const Model&, const Model&) = default;
};
}  // namespace TypingIndicator

namespace MessageControl {
struct MemoryControl {
    MemoryItemID memoryItemId;
    friend bool operator==(const MemoryControl&, const MemoryControl&) = default;
};
struct ReactionControl {
    std::int64_t availableReactions = 0;  // QZMessageActions
    friend bool operator==(const ReactionControl&, const ReactionControl&) = default;
};
struct RerollControl {
    MessageRerollControl::Action action = MessageRerollControl::Action::rollNext;
    bool isRolling = false;
    friend bool operator==(const RerollControl&, const RerollControl&) = default;
};
// The row of memory, reaction and reroll controls under one message.
struct Model {
    std::string messageServerId;
    DialogMessage::Model::Author messageAuthor = DialogMessage::Model::Author::bot;
    std::optional<MemoryControl> memoryControl;
    std::optional<ReactionControl> reactionControl;
    std::optional<RerollControl> rerollControl;
    friend bool operator==(const Model&, const Model&) = default;
};
}  // namespace MessageControl

// A row of the chat list over one of the models above or a message model. The answers of each model
// are in ChatItems.cpp, where every supported model is instantiated.
template <class Model>
class ChatItemBox final : public ChatItemProtocol {
public:
    explicit ChatItemBox(Model model) : model(std::move(model)) {}

    std::string id() const override;
    ChatItemType type() const override;
    bool isLeading() const override;
    std::shared_ptr<ChatItemDisplayManager> displayManager(
        ChatItemDisplayManagerFactory& factory) const override;
    bool isEqual(const ChatItemProtocol& other) const override {
        const auto* same = dynamic_cast<const ChatItemBox*>(&other);
        return same && same->model == model;
    }
    std::optional<std::size_t> layoutHash() const override;

    const Model model;
};

extern template class ChatItemBox<DialogMessage::Model>;
extern template class ChatItemBox<ServiceMessage::Model>;
extern template class ChatItemBox<DateSeparator::Model>;
extern template class ChatItemBox<TypingIndicator::Model>;
extern template class ChatItemBox<MessageControl::Model>;

template <class Model>
ChatItemPtr makeChatItem(Model model) {
    return std::make_shared<const ChatItemBox<Model>>(std::move(model));
}

// The row of one message item of the data source.
ChatItemPtr makeChatItem(const ChatMessageItem& item);

// The date of a message-like row (dialog message or service line); none for other rows.
std::optional<platform::Date> chatItemDate(const ChatItemProtocol& item);

}  // namespace mirevan::Chat

namespace mirevan {
template <class Model>
const Model* chatItemModel(const ChatItemProtocol& item) {
    const auto* box = dynamic_cast<const Chat::ChatItemBox<Model>*>(&item);
    return box ? &box->model : nullptr;
}
}  // namespace mirevan
