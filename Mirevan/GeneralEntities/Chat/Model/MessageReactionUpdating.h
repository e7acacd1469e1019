#pragma once

#include <cstdint>
#include <string>

namespace mirevan::Chat {

// Takes back (0) or sets a reaction (QZMessageActions) on the bot message `messageId` (a server id).
class MessageReactionUpdating {
public:
    virtual ~MessageReactionUpdating() = default;
    virtual void updateReaction(std::int64_t reaction, const std::string& messageId) = 0;
};

}  // namespace mirevan::Chat
