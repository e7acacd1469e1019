#include <Mirevan/GeneralEntities/Chat/ChatView/MessageItemsDecorator.h>

#include <Mirevan/Utilities/Categories/DateDisplayFormats.h>

#include <Core/Calendar.h>

namespace mirevan::Chat {

namespace {
namespace DecoratorSteps {

std::optional<MessageControl::Model> controlRow(const DialogMessage::Model& message,
                                                const MessageDecorations& decorations) {
    const std::string& serverId = message.serverId;
    if (serverId.empty()) return std::nullopt;
    const MemoryControlEntry* memory = nullptr;
    for (const auto& entry : decorations.memoryControls) {
        const auto* button = std::get_if<MemoryControlEntry::Button>(&entry.type);
        if (button && button->messageId == serverId) {
            memory = &entry;
            break;
        }
    }
    const bool reaction = decorations.reactionMessageId == serverId;
    const bool reroll = decorations.rerollMessageId == serverId;
    if (!reaction && !memory && !reroll) return std::nullopt;
    MessageControl::Model row;
    row.messageServerId = serverId;
    row.messageAuthor = message.author;
    if (memory) row.memoryControl = MessageControl::MemoryControl{memory->memoryItemId};
    if (reaction) row.reactionControl = MessageControl::ReactionControl{message.availableReactions};
    if (reroll) row.rerollControl = decorations.rerollControl;
    return row;
}

void group(std::vector<ChatItemPtr>& rows) {
    const DialogMessage::Model* previous = nullptr;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto* message = chatItemModel<DialogMessage::Model>(*rows[i]);
        if (!message) {
            previous = nullptr;
            continue;
        }
        DialogMessage::Model::GroupingPosition position;
        if (previous && previous->author == message->author)
            position.rawValue |= DialogMessage::Model::GroupingPosition::joinedAbove;
        if (i + 1 < rows.size()) {
            const auto* next = chatItemModel<DialogMessage::Model>(*rows[i + 1]);
            if ((next && next->author == message->author) ||
                chatItemModel<MessageControl::Model>(*rows[i + 1]))
                position.rawValue |= DialogMessage::Model::GroupingPosition::joinedBelow;
        }
        if (position != message->groupingPosition) {
            auto copy = *message;
            copy.groupingPosition = position;
            rows[i] = makeChatItem(std::move(copy));
        }
        previous = chatItemModel<DialogMessage::Model>(*rows[i]);
    }
}

}  // namespace DecoratorSteps
}  // namespace

std::vector<ChatItemPtr> MessageItemsDecorator::decorate(const std::vector<ChatItemPtr>& items,
                                                         const MessageDecorations& decorations) const {
    std::vector<ChatItemPtr> rows;
    rows.reserve(items.size() + items.size() / 4 + 4);
    const auto calendar = platform::Calendar::current();
    std::optional<platform::Date> previousDate;
    for (const auto& item : items) {
        if (auto date = chatItemDate(*item)) {
            if (!previousDate || !calendar.isDate(*previousDate, *date))
                rows.push_back(makeChatItem(DateSeparator::Model{iso8601String(*date).value_or(""), *date}));
            previousDate = date;
        }
        rows.push_back(item);
        if (const auto* message = chatItemModel<DialogMessage::Model>(*item))
            if (auto control = DecoratorSteps::controlRow(*message, decorations))
                rows.push_back(makeChatItem(std::move(*control)));
    }
    DecoratorSteps::group(rows);
    if (decorations.embeddedWidgetItem) rows.push_back(decorations.embeddedWidgetItem);
    if (decorations.showsTypingIndicator) rows.push_back(makeChatItem(TypingIndicator::Model{}));
    return rows;
}

}  // namespace mirevan::Chat
