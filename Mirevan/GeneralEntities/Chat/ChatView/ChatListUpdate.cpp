#include <Mirevan/GeneralEntities/Chat/ChatView/ChatListUpdate.h>

#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItems.h>

#include <unordered_map>
#include <unordered_set>

namespace mirevan::Chat {

namespace {
namespace ChatListUpdateSteps {

bool isMessageRow(const ItemDescriptor& d) {
    const auto type = d.item->type();
    return type == ChatItemType::botMessage || type == ChatItemType::userMessage;
}

bool isReactionRow(const ItemDescriptor& d) {
    const auto* control = chatItemModel<MessageControl::Model>(*d.item);
    return control && control->reactionControl;
}

template <class Rows, class Pred>
const ItemDescriptor* firstWhere(const Rows& rows, Pred pred) {
    for (const auto& row : rows)
        if (pred(row)) return &row;
    return nullptr;
}

template <class Pred>
const ItemDescriptor* lastWhere(const std::vector<ItemDescriptor>& rows, Pred pred) {
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (pred(*it)) return &*it;
    return nullptr;
}

bool differ(const ItemDescriptor* a, const ItemDescriptor* b) {
    if (!a || !b) return (a == nullptr) != (b == nullptr);
    return a->item->id() != b->item->id();
}

std::optional<std::size_t> hashOf(const ItemDescriptor* row) {
    return row ? row->item->layoutHash() : std::nullopt;
}

}  // namespace ChatListUpdateSteps
}  // namespace

ChatListUpdateFlags chatListUpdateFlags(const std::vector<ItemDescriptor>& rows,
                                        const std::vector<ItemDescriptor>& previous) {
    using namespace ChatListUpdateSteps;
    ChatListUpdateFlags flags;
    const auto* lastRow = rows.empty() ? nullptr : &rows.back();
    const auto* lastShown = previous.empty() ? nullptr : &previous.back();
    if (differ(lastRow, lastShown))
        flags.isLastItemChanged = true;
    else
        flags.isLastItemChanged =
            hashOf(lastWhere(rows, isMessageRow)) != hashOf(lastWhere(previous, isMessageRow));

    const auto* lastMessage = lastWhere(rows, isMessageRow);
    flags.isLastMessageChanged = differ(lastMessage, lastWhere(previous, isMessageRow));
    if (flags.isLastMessageChanged && lastMessage)
        if (const auto* message = chatItemModel<DialogMessage::Model>(*lastMessage->item))
            flags.isLastMessageFromUser = message->author == DialogMessage::Model::Author::user;
    flags.isFirstFill = previous.empty();
    flags.isFirstMessageChanged =
        !previous.empty() && differ(firstWhere(rows, isMessageRow), firstWhere(previous, isMessageRow));
    flags.isReactionRowChanged = differ(lastWhere(rows, isReactionRow), lastWhere(previous, isReactionRow));
    return flags;
}

ChatListUpdate prepareChatListUpdate(std::vector<ChatItemPtr> rows,
                                     const std::vector<ItemDescriptor>& previous,
                                     ChatItemDisplayManagerFactory& factory) {
    std::unordered_map<std::string, const ItemDescriptor*> byId;
    byId.reserve(previous.size());
    for (const auto& descriptor : previous) byId.emplace(descriptor.item->id(), &descriptor);

    std::unordered_set<std::string> seen;
    seen.reserve(rows.size());
    std::erase_if(rows, [&](const ChatItemPtr& row) { return !seen.insert(row->id()).second; });

    ChatListUpdate update;
    update.previousDescriptors = previous;
    update.descriptors.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const auto old = byId.find(row->id());
        if (old != byId.end()) {
            update.descriptors.push_back({row, old->second->displayManager});
            if (!old->second->item->isEqual(*row)) update.changedIndices.push_back(i);
        } else {
            update.descriptors.push_back({row, row->displayManager(factory)});
        }
    }
    update.flags = chatListUpdateFlags(update.descriptors, previous);
    return update;
}

}  // namespace mirevan::Chat
