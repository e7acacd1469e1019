#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItemDisplayManager.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItemProtocol.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mirevan::Chat {

// A row of the chat list: its item and the display manager that renders it. Rows are identified by
// their item's id alone, so a content change under the same id is not a change of identity.
struct ItemDescriptor {
    ChatItemPtr item;
    std::shared_ptr<ChatItemDisplayManager> displayManager;
    friend bool operator==(const ItemDescriptor& a, const ItemDescriptor& b) {
        return a.item->id() == b.item->id();
    }
};

// The list's single section.
enum class Section { main = 0 };

// What an update did to the ends of the list, for scrolling and the world behind the chat.
struct ChatListUpdateFlags {
    bool isLastItemChanged = false;
    bool isLastMessageChanged = false;
    bool isLastMessageFromUser = false;
    bool isFirstFill = false;
    bool isFirstMessageChanged = false;
    bool isReactionRowChanged = false;
    friend bool operator==(const ChatListUpdateFlags&, const ChatListUpdateFlags&) = default;
};

struct ChatListUpdate {
    std::vector<ItemDescriptor> descriptors;
    std::vector<ItemDescriptor> previousDescriptors;
    // Positions in `descriptors` of rows shown before whose item changed.
    std::vector<std::size_t> changedIndices;
    ChatListUpdateFlags flags;
};

// Pairs `rows` with display managers (a row shown before keeps its own; the first of rows sharing an
// id wins), finds the rows whose content changed and the flags of the update.
ChatListUpdate prepareChatListUpdate(std::vector<ChatItemPtr> rows,
                                     const std::vector<ItemDescriptor>& previous,
                                     ChatItemDisplayManagerFactory& factory);

ChatListUpdateFlags chatListUpdateFlags(const std::vector<ItemDescriptor>& rows,
                                        const std::vector<ItemDescriptor>& previous);

}  // namespace mirevan::Chat

template <>
struct std::hash<mirevan::Chat::ItemDescriptor> {
    std::size_t operator()(const mirevan::Chat::ItemDescriptor& d) const noexcept {
        return std::hash<std::string>()(d.item->id());
    }
};
