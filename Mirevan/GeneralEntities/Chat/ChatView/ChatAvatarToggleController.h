#pragma once

#include <Reactive/AnyPublisher.h>
#include <Reactive/Published.h>

#include <memory>

namespace mirevan {

class PersonalDefaultsStorage;

// Whether the bot's avatar shows in the chat: the user's setting, or forced on for a while. One per
// session. Main thread.
class ChatAvatarToggleController {
public:
    explicit ChatAvatarToggleController(std::shared_ptr<PersonalDefaultsStorage> defaultsStorage);

    // While true, the avatar counts as shown whatever the setting says.
    platform::Published<bool> isAvatarShowForced{false};

    // The stored setting, read afresh; true when nothing is stored.
    bool isAvatarInChatEnabled() const;
    // Stores the setting and reports the switch to analytics (also when it did not change).
    void setIsAvatarInChatEnabled(bool enabled);

    // Forced or enabled: the latest of both, sent again on every change of either.
    platform::AnyPublisher<bool> isAvatarEnabledPublisher() const;

private:
    std::shared_ptr<PersonalDefaultsStorage> defaultsStorage_;
};

}  // namespace mirevan
