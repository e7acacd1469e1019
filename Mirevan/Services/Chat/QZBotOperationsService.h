#pragma once

#include <Core/Date.h>
#include <Core/ErrorObject.h>
#include <Core/JSONValue.h>
#include <Mirevan/Services/Entities/QZIdWithTimestamp.h>
#include <Reactive/SignalProducer.h>
#include <Runtime/Error.h>
#include <Runtime/Task.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

class QZBotEntity;
class QZHTTPClient;
class QZPersistenceService;

// Edits the stored personal bot and saves it on the server.
class BotInteracting {
public:
    virtual ~BotInteracting() = default;
    // `edit` changes a detached copy of the stored bot in place and answers whether to save it.
    // Throws `BotError` without a stored bot, or the error of the save.
    virtual platform::Task<void> updateBot(std::function<bool(QZBotEntity&)> edit) = 0;
};

// The personal bot: fetched when the stored one is stale, and its profile saved on the server.
// Results are delivered on the main thread.
class QZBotOperationsService : public BotInteracting {
public:
    using BotSignal = platform::SignalProducer<std::shared_ptr<QZBotEntity>, platform::ErrorObject>;

    struct BotError : platform::Error {
        enum class Code { botNotFound };
        explicit BotError(Code code) : platform::Error("No personal bot is stored"), code(code) {}
        Code code;
    };

    QZBotOperationsService(std::shared_ptr<QZHTTPClient> httpClient,
                           std::shared_ptr<QZPersistenceService> persistence,
                           std::function<std::string()> contentVersion);

    // Always fetches the personal bot (the id is not used) and stores it.
    BotSignal requestBotWithId(const std::string& botId);
    // Searching for bots is not offered: fails at once, without a request.
    BotSignal searchForBotsWithQuery(const std::string& query);
    // The stored bot when it is at least as new as `lastUpdated` and of the current content
    // version; otherwise fetched and stored.
    BotSignal getBotWithLastUpdatedDate(std::optional<platform::Date> lastUpdated);
    BotSignal getBotWithIdTimestamp(const QZIdWithTimestamp& idWithTimestamp) {
        const bool dated = idWithTimestamp.lastUpdated.timeIntervalSince1970() != 0;
        return getBotWithLastUpdatedDate(dated ? std::optional(idWithTimestamp.lastUpdated) : std::nullopt);
    }
    // Sends the bot's profile to the server and stores the bot it answers with; the stored bot.
    BotSignal updateBotWithProfile(const QZBotEntity& profile);

    platform::Task<void> updateBot(std::function<bool(QZBotEntity&)> edit) override;

private:
    BotSignal storedBotFrom(platform::SignalProducer<platform::JSONValue, platform::ErrorObject> botJSON);

    std::shared_ptr<QZHTTPClient> httpClient_;
    std::shared_ptr<QZPersistenceService> persistence_;
    std::function<std::string()> contentVersion_;
};

}  // namespace mirevan
