#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItemMetrics.h>

#include <Reactive/AnyPublisher.h>
#include <Reactive/Cancellable.h>
#include <Reactive/Published.h>

#include <functional>
#include <memory>
#include <optional>

namespace mirevan {

class ChatAvatarToggleController;

namespace Chat {

// Which layout the chat is in: wide while the avatar does not show, otherwise the preferred one
// (regular, or compact while a chat popup is open). Main thread.
class LayoutConfiguration : public std::enable_shared_from_this<LayoutConfiguration> {
public:
    LayoutConfiguration(std::shared_ptr<ChatAvatarToggleController> avatarToggleController,
                        std::function<void()> onConfigChanged);

    platform::Published<ChatLayoutKind> preferredLayout{ChatLayoutKind::regular};
    ChatLayoutKind layout() const { return layout_; }

    // Follows whether the scene shows the avatar; replaces an earlier binding.
    void bind(platform::AnyPublisher<bool> avatarShownInScene);

private:
    std::shared_ptr<ChatAvatarToggleController> avatarToggleController_;
    std::function<void()> onConfigChanged_;
    std::optional<platform::AnyCancellable> avatarObserving_;
    ChatLayoutKind layout_ = ChatLayoutKind::regular;
};

}  // namespace Chat
}  // namespace mirevan
