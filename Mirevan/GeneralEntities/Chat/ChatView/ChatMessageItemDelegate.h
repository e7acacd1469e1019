#pragma once

#include <Core/URL.h>

#include <cstdint>
#include <string>

namespace mirevan {

class ChatItemDisplayManager;

// What message rows ask of the chat screen. Held weakly by the rows' display managers.
class ChatMessageItemDelegate {
public:
    virtual ~ChatMessageItemDelegate() = default;
    // A tap on a message's bubble or its text or voice content.
    virtual void messageTapped(ChatItemDisplayManager& displayManager) = 0;
    // A long press on a message's content.
    virtual void showMessageMenu(ChatItemDisplayManager& displayManager) = 0;
    // A tap on a message's reaction badge: the reaction is taken back.
    virtual void reactionBadgeTapped(ChatItemDisplayManager& displayManager) = 0;
    // A reaction (QZMessageActions) chosen for the bot message `messageId` (a server id).
    virtual void reactionSelected(std::int64_t reaction, const std::string& messageId) = 0;
    // A tap on a photo message: its picture opens full screen. Nothing where no viewer exists.
    virtual void showFullscreenImage(ChatItemDisplayManager& displayManager) { (void)displayManager; }
    // The more-reactions control under the bot message `messageId`: the picker of the further
    // reactions in `availableReactions` (QZMessageActions).
    virtual void reactionPickerRequested(std::int64_t availableReactions, const std::string& messageId) {
        (void)availableReactions;
        (void)messageId;
    }
    // A tapped link of a message's text.
    virtual void openLink(const platform::URL& url) = 0;
    // Measures and draws the row of `id` again.
    virtual void reloadItem(const std::string& id) = 0;
};

}  // namespace mirevan
