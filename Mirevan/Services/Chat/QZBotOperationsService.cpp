#include <Mirevan/Services/Chat/QZBotOperationsService.h>

#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Networking/QZResponseJSON.h>
#include <Mirevan/Services/Entities/QZBotProfileJSONAdapter.h>
#include <Mirevan/Services/Entities/QZPersistenceService.h>

#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/Continuation.h>

namespace mirevan {

QZBotOperationsService::QZBotOperationsService(std::shared_ptr<QZHTTPClient> httpClient,
                                               std::shared_ptr<QZPersistenceService> persistence,
                                               std::function<std::string()> contentVersion)
    : httpClient_(std::move(httpClient)),
      persistence_(std::move(persistence)),
      contentVersion_(std::move(contentVersion)) {}

QZBotOperationsService::BotSignal QZBotOperationsService::requestBotWithId(const std::string&) {
    return storedBotFrom(responseJSON(httpClient_->getPersonalBot()));
}

QZBotOperationsService::BotSignal QZBotOperationsService::searchForBotsWithQuery(const std::string&) {
    return BotSignal::error(platform::ErrorObject("QZBotOperationsService", 0));
}

QZBotOperationsService::BotSignal QZBotOperationsService::getBotWithLastUpdatedDate(
    std::optional<platform::Date> lastUpdated) {
    platform::db::DatabaseInstance::defaultInstance()->refresh();
    auto stored = QZBotEntity::myPersonalBot();
    const auto version = contentVersion_ ? contentVersion_() : std::string();
    if (stored && lastUpdated && !(stored->lastUpdated < *lastUpdated) &&
        stored->contentVersion.value_or("") == version)
        return BotSignal::value(stored);
    return requestBotWithId(stored ? stored->id : std::string());
}

QZBotOperationsService::BotSignal QZBotOperationsService::updateBotWithProfile(const QZBotEntity& profile) {
    platform::JSONValue body;
    try {
        body = QZBotProfileJSONAdapter::JSONDictionaryFromModel(profile);
    } catch (const platform::ErrorObject& error) {
        return BotSignal::error(error);
    } catch (const std::exception& error) {
        return BotSignal::error(
            platform::ErrorObject("QZBotOperationsService", 1, {{"NSLocalizedDescription", error.what()}}));
    }
    return storedBotFrom(responseJSON(httpClient_->updateBotWithProfileDict(body)));
}

QZBotOperationsService::BotSignal QZBotOperationsService::storedBotFrom(
    platform::SignalProducer<platform::JSONValue, platform::ErrorObject> botJSON) {
    return persistence_->persistJSONFromSignal(std::move(botJSON), QZBotEntity::schema())
        .map([](const QZEntities&) {
            // The stored entities belong to the write thread; read the bot anew here.
            platform::db::DatabaseInstance::defaultInstance()->refresh();
            return QZBotEntity::myPersonalBot();
        });
}

platform::Task<void> QZBotOperationsService::updateBot(std::function<bool(QZBotEntity&)> edit) {
    platform::db::DatabaseInstance::defaultInstance()->refresh();
    auto stored = QZBotEntity::myPersonalBot();
    if (!stored) throw BotError(BotError::Code::botNotFound);
    auto copy = stored->safeCopyAs<QZBotEntity>();
    if (!edit(*copy)) co_return;
    auto saving = updateBotWithProfile(*copy);
    std::function<void(platform::Continuation<void>)> wait =
        [saving](platform::Continuation<void> continuation) {
            saving.subscribeNext(
                nullptr, [continuation](platform::ErrorObject error) { continuation.resumeThrowing(error); },
                [continuation] { continuation.resume(); });
        };
    auto saved = platform::withContinuation<void>(std::move(wait));
    co_await std::move(saved);
}

}  // namespace mirevan
