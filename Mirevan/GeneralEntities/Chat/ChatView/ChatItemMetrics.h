#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItemProtocol.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ChatLayout.h>

namespace mirevan::Chat {

// Which of the chat's layouts is in force: wide without the avatar, regular beside it, compact while
// a chat popup is open.
enum class ChatLayoutKind { wide, regular, compact };

// How far leading rows stand from the list's leading edge, leaving room for the avatar.
double leadingInset(ChatLayoutKind layout);

// The gap after `item` and its insets; `next` is the row after it (null for the last row).
ChatItemLayoutMetrics itemLayoutMetrics(const ChatItemProtocol& item, const ChatItemProtocol* next,
                                        ChatLayoutKind layout);

}  // namespace mirevan::Chat
