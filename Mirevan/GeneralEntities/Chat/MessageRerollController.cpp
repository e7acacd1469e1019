#include <Analytics/Analytics.h>
#include <Logger/Logger.h>
#include <Mirevan/GeneralEntities/Chat/MessageRerollController.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <nlohmann/json.hpp>

namespace mirevan::Chat {

namespace {

bool isEligible(const DialogMessage::Model& message) {
    return message.author == DialogMessage::Model::Author::bot &&
           std::holds_alternative<DialogMessage::TextContentModel>(message.content) && message.rerollState &&
           !message.rememberedMemoryItemId && !message.sensitiveContentState.isBlocked() &&
           !message.isInputHidden;
}

bool isLastReroll(const std::optional<DialogMessage::Model>& message) {
    return message && message->rerollState == DialogMessage::Model::RerollState::lastReroll;
}

}  // namespace

MessageRerollController::MessageRerollController(std::shared_ptr<QZSocketClient> socketClient,
                                                 std::string chatId)
    : socketClient_(std::move(socketClient)), chatId_(std::move(chatId)) {}

void MessageRerollController::update(const std::vector<ChatMessageItem>& items) {
    const DialogMessage::Model* last = nullptr;
    for (auto item = items.rbegin(); item != items.rend() && !last; ++item)
        last = std::get_if<DialogMessage::Model>(&*item);

    if (!last || !isEligible(*last)) {
        messageToReroll_.reset();
        isRollingMessageId_.reset();
        isHidden_ = false;
        return;
    }
    if (messageToReroll_ && messageToReroll_->serverId == last->serverId) {
        if (!(messageToReroll_->content == last->content))
            isRollingMessageId_.reset();  // the new answer is here
    } else {
        isRollingMessageId_.reset();
        isHidden_ = false;
    }
    messageToReroll_ = *last;
}

MessageRerollControl MessageRerollController::control(const DialogMessage::Model& message) const {
    return {message.serverId,
            isLastReroll(messageToReroll_) ? MessageRerollControl::Action::returnToInitial
                                           : MessageRerollControl::Action::rollNext,
            isRollingMessageId_ == message.serverId};
}

void MessageRerollController::rerollMessage(const std::string& messageId) {
    if (!messageToReroll_ || messageToReroll_->serverId != messageId) {
        LogError("Attempt to reroll invalid message with id " + messageId, LogCategoryFlag::chat);
        return;
    }
    Analytics::track("Re-roll button tapped",
                     {{"direction", isLastReroll(messageToReroll_) ? "backward" : "forward"}});
    isRollingMessageId_ = messageId;
    if (needItemsUpdate) needItemsUpdate(nullptr);

    const std::uint64_t request = ++lastRequest_;
    runningRequest_ = request;
    std::weak_ptr<MessageRerollController> weakSelf = weak_from_this();
    socketClient_->sendEvent(
        "reroll", {{"message_id", messageId}, {"chat_id", chatId_}},
        platform::guard(
            weakSelf, [request, messageId](MessageRerollController& self, const QZSocketAnswer& answer) {
                self.finishRequest(request, messageId,
                                   answer.error ? std::make_exception_ptr(*answer.error) : nullptr);
            }));
    platform::DispatchQueue::main()->asyncAfter(
        kTimeout, weakSelf, [request, messageId](MessageRerollController& self) {
            self.finishRequest(request, messageId, std::make_exception_ptr(RerollTimeoutError()));
        });
}

void MessageRerollController::finishRequest(std::uint64_t request, const std::string& messageId,
                                            std::exception_ptr error) {
    // Whichever comes first, the answer or the time-out, ends the request.
    if (request != runningRequest_) return;
    runningRequest_ = 0;
    if (!error || isRollingMessageId_ != messageId) return;
    isRollingMessageId_.reset();
    if (needItemsUpdate) needItemsUpdate(error);
}

}  // namespace mirevan::Chat
