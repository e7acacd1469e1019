#pragma once

#include <Core/ErrorObject.h>
#include <Core/JSONValue.h>
#include <Reactive/SignalProducer.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevan {

class QZEntityStorageService;
class QZMessageReactionEntity;
class QZSocketClient;

inline constexpr std::string_view kQZMessageReactionsErrorDomain = "QZMessageReactionsService";
// A reaction asked for without a message id or a chat id.
inline constexpr std::int64_t kQZMessageReactionsMissingIdError = 1;

// The user's reactions to bot messages over the socket event "message_reaction", in both directions,
// and the one stored reaction per message (QZMessageReactionEntity). Nothing is stored before the
// server has accepted it. Main thread only.
class QZMessageReactionsService : public std::enable_shared_from_this<QZMessageReactionsService> {
public:
    using Outcome = platform::SignalProducer<platform::Void, platform::ErrorObject>;

    QZMessageReactionsService(std::shared_ptr<QZSocketClient> socketClient,
                              std::shared_ptr<QZEntityStorageService> storageService);

    // Registers the handler of pushed reactions; it holds the service weakly.
    void wakeUp();

    // Sends the reaction and stores nothing (the chat and the voice call record it themselves).
    Outcome sendMessageAction(std::int64_t reaction, const std::string& messageId, const std::string& chatId);
    // Sends the reaction and stores it once the server has accepted it.
    Outcome addMessageAction(std::int64_t reaction, const std::string& messageId, const std::string& chatId);
    // `reaction` must be one bit of QZMessageActions; any other value throws std::logic_error.
    Outcome addMessageAction(std::int64_t reaction, const std::string& messageId, const std::string& chatId,
                             bool skipPersisting);
    // Takes the reaction back. The stored reaction stays until the server accepts the removal, and
    // is deleted then. When the server refuses, a message that was already shown without its
    // reaction gets it back.
    Outcome removeMessageReactionForMessageId(const std::string& messageId);

    // Stores a reaction (0: none), replacing the stored one of the message.
    Outcome persistReaction(std::int64_t reaction, const std::string& messageId);
    // Stores the reactions that came with a history page.
    Outcome handleMessageReactions(std::vector<std::shared_ptr<QZMessageReactionEntity>> reactions);
    // The stored reaction, 0 when none.
    std::int64_t reactionForMessageId(const std::string& messageId) const;

    // The wire name of a reaction ("Love") and back; nullopt and 0 for anything else.
    static std::optional<std::string> reactionStringForReaction(std::int64_t reaction);
    static std::int64_t reactionForReactionString(std::string_view name);

    // Applies a pushed "message_reaction": an addition first, then a removal.
    void syncReaction(const platform::JSONValue& payload);

private:
    std::shared_ptr<QZSocketClient> socketClient_;
    std::shared_ptr<QZEntityStorageService> storageService_;
};

}  // namespace mirevan
