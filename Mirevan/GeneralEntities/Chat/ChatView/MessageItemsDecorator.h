#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItems.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace mirevan::Chat {

// A memory control the memory controller wants shown: a button under one message, or a popup.
struct MemoryControlEntry {
    struct Button {
        std::string messageId;
        friend bool operator==(const Button&, const Button&) = default;
    };
    struct Popup {
        friend bool operator==(Popup, Popup) = default;
    };
    MemoryItemID memoryItemId;
    std::variant<Button, Popup> type;
};

// What the list shows besides the messages themselves.
struct MessageDecorations {
    ChatItemPtr embeddedWidgetItem;
    std::optional<std::string> reactionMessageId;
    std::vector<MemoryControlEntry> memoryControls;
    std::optional<std::string> rerollMessageId;
    std::optional<MessageControl::RerollControl> rerollControl;
    bool showsTypingIndicator = false;
};

class ChatMessageItemsDecorator {
public:
    virtual ~ChatMessageItemsDecorator() = default;
    // The rows the list shows for `items` (message rows, oldest first).
    virtual std::vector<ChatItemPtr> decorate(const std::vector<ChatItemPtr>& items,
                                              const MessageDecorations& decorations) const = 0;
};

// Puts a date line before the first message of each day and a control row under every message that
// needs one, groups runs of one author, and closes with the embedded widget and the typing row.
// Stateless; main thread.
class MessageItemsDecorator final : public ChatMessageItemsDecorator {
public:
    std::vector<ChatItemPtr> decorate(const std::vector<ChatItemPtr>& items,
                                      const MessageDecorations& decorations) const override;
};

}  // namespace mirevan::Chat
