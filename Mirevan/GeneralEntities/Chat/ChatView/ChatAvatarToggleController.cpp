#include <Mirevan/GeneralEntities/Chat/ChatView/ChatAvatarToggleController.h>

#include <Analytics/Analytics.h>
#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <Reactive/CombiningOperators.h>
#include <Utilities/PublisherOperators.h>

namespace mirevan {

ChatAvatarToggleController::ChatAvatarToggleController(
    std::shared_ptr<PersonalDefaultsStorage> defaultsStorage)
    : defaultsStorage_(std::move(defaultsStorage)) {}

bool ChatAvatarToggleController::isAvatarInChatEnabled() const {
    return defaultsStorage_->avatarInChatEnabled.value();
}

void ChatAvatarToggleController::setIsAvatarInChatEnabled(bool enabled) {
    defaultsStorage_->avatarInChatEnabled.set(enabled);
    Analytics::track("Chat avatar on-off", {{"status", enabled ? "enabled" : "disabled"}});
}

platform::AnyPublisher<bool> ChatAvatarToggleController::isAvatarEnabledPublisher() const {
    return isAvatarShowForced.publisher() | logicalOr(defaultsStorage_->avatarInChatEnabled.property());
}

}  // namespace mirevan
