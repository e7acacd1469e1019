#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItemMetrics.h>

#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItems.h>

namespace mirevan::Chat {

double leadingInset(ChatLayoutKind layout) {
    switch (layout) {
        case ChatLayoutKind::wide:
            return 0;
        case ChatLayoutKind::regular:
            return 90;
        case ChatLayoutKind::compact:
            return 132;
    }
    return 0;
}

ChatItemLayoutMetrics itemLayoutMetrics(const ChatItemProtocol& item, const ChatItemProtocol* next,
                                        ChatLayoutKind layout) {
    ChatItemLayoutMetrics metrics;
    metrics.leadingInset = item.isLeading() ? leadingInset(layout) : 0;
    const auto isLine = [](const ChatItemProtocol& row) {
        return chatItemModel<ServiceMessage::Model>(row) || chatItemModel<DateSeparator::Model>(row);
    };
    const auto* message = chatItemModel<DialogMessage::Model>(item);
    const auto* nextMessage = next ? chatItemModel<DialogMessage::Model>(*next) : nullptr;
    if (!next)
        metrics.spacing = 15;
    else if (message && nextMessage && message->author == nextMessage->author)
        metrics.spacing = 2;
    else if (message && chatItemModel<MessageControl::Model>(*next))
        metrics.spacing = 2;
    else if (isLine(item) || isLine(*next))
        metrics.spacing = 20;
    else
        metrics.spacing = 10;
    return metrics;
}

}  // namespace mirevan::Chat
