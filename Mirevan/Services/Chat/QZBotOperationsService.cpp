#include <Mirevan/Services/Chat/QZBotOperationsService.h>

#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Services/Chat/QZResponseJSON.h>
#include <Mirevan/Services/Chat/QZJSONStore.h>

#include <ObjectStore/DatabaseInstance.h>

namespace mirevan {

namespace {
using BotSignal = platform::SignalProducer<std::shared_ptr<QZBotEntity>, platform::ErrorObject>;
}

QZBotOperationsService::QZBotOperationsService(std::shared_ptr<QZHTTPClient> httpClient,
                                               std::shared_ptr<QZEntityStorageService> storage,
                                               std::function<std::string()> contentVersion)
    : httpClient_(std::move(httpClient)), storage_(std::move(storage)), contentVersion_(std::move(contentVersion)) {}

BotSignal QZBotOperationsService::requestBotWithId(const std::string&) { return fetchPersonalBot(); }

BotSignal QZBotOperationsService::getBotWithLastUpdatedDate(std::optional<platform::Date> lastUpdated) {
    platform::db::DatabaseInstance::defaultInstance()->refresh();
    auto stored = QZBotEntity::myPersonalBot();
    const auto version = contentVersion_ ? contentVersion_() : std::string();
    if (stored && lastUpdated && !(stored->lastUpdated < *lastUpdated) && stored->contentVersion.value_or("") == version)
        return BotSignal::value(stored);
    return fetchPersonalBot();
}

BotSignal QZBotOperationsService::fetchPersonalBot() {
    return storeJSON(storage_, responseJSON(httpClient_->getPersonalBot()), QZBotEntity::schema())
        .map([](platform::Void) {
            // The stored entities belong to the write thread; read the bot anew here.
            platform::db::DatabaseInstance::defaultInstance()->refresh();
            return QZBotEntity::myPersonalBot();
        });
}

}  // namespace mirevan
