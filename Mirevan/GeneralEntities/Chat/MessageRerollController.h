#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatMessageItem.h>
#include <Runtime/Error.h>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {
class QZSocketClient;
}

namespace mirevan::Chat {

// A reroll that got no answer in time.
struct RerollTimeoutError : platform::Error {
    RerollTimeoutError() : platform::Error("The reroll got no answer in time") {}
};

// The control shown under the bot message that can be answered again.
struct MessageRerollControl {
    enum class Action { rollNext, returnToInitial };

    std::string messageId;
    Action action = Action::rollNext;
    bool isRolling = false;

    friend bool operator==(const MessageRerollControl&, const MessageRerollControl&) = default;
};

// Picks the bot message of the chat that may be answered again, describes its control and sends the
// "reroll" request. The new answer arrives as an ordinary message with the same server id; the
// rolling state ends when update(with:) sees its new content, when the target changes, or when the
// request fails or gets no answer within 6 seconds. Main thread only.
class MessageRerollController : public std::enable_shared_from_this<MessageRerollController> {
public:
    static constexpr double kTimeout = 6;

    MessageRerollController(std::shared_ptr<QZSocketClient> socketClient, std::string chatId);

    // Called with no error when a reroll starts and with its error when it fails.
    std::function<void(std::exception_ptr)> needItemsUpdate;

    void update(const std::vector<ChatMessageItem>& items);
    MessageRerollControl control(const DialogMessage::Model& message) const;
    void rerollMessage(const std::string& messageId);

    const std::optional<DialogMessage::Model>& messageToReroll() const { return messageToReroll_; }
    const std::optional<std::string>& isRollingMessageId() const { return isRollingMessageId_; }
    bool isHidden() const { return isHidden_; }
    void setHidden(bool hidden) { isHidden_ = hidden; }

private:
    void finishRequest(std::uint64_t request, const std::string& messageId, std::exception_ptr error);

    std::optional<DialogMessage::Model> messageToReroll_;
    std::optional<std::string> isRollingMessageId_;
    bool isHidden_ = false;
    std::shared_ptr<QZSocketClient> socketClient_;
    std::string chatId_;
    // The request still waiting for its answer or its time-out; 0 when none.
    std::uint64_t runningRequest_ = 0;
    std::uint64_t lastRequest_ = 0;
};

}  // namespace mirevan::Chat
