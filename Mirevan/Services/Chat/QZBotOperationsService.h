#pragma once

#include <Core/Date.h>
#include <Core/ErrorObject.h>
#include <Reactive/SignalProducer.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

class QZBotEntity;
class QZEntityStorageService;
class QZHTTPClient;

// A server id with the time the server last changed that object.
struct QZIdWithTimestamp {
    std::string id;
    std::optional<platform::Date> lastUpdated;
};

// The personal bot: fetched when the stored one is stale, and its profile saved on the server.
class QZBotOperationsService {
public:
    QZBotOperationsService(std::shared_ptr<QZHTTPClient> httpClient, std::shared_ptr<QZEntityStorageService> storage,
                           std::function<std::string()> contentVersion);

    // Always fetches the personal bot (the id is not used) and stores it.
    platform::SignalProducer<std::shared_ptr<QZBotEntity>, platform::ErrorObject> requestBotWithId(const std::string& botId);
    // The stored bot when it is at least as new as `lastUpdated` and of the current content
    // version; otherwise fetched and stored.
    platform::SignalProducer<std::shared_ptr<QZBotEntity>, platform::ErrorObject> getBotWithLastUpdatedDate(
        std::optional<platform::Date> lastUpdated);
    platform::SignalProducer<std::shared_ptr<QZBotEntity>, platform::ErrorObject> getBotWithIdTimestamp(
        const QZIdWithTimestamp& idWithTimestamp) {
        return getBotWithLastUpdatedDate(idWithTimestamp.lastUpdated);
    }

private:
    platform::SignalProducer<std::shared_ptr<QZBotEntity>, platform::ErrorObject> fetchPersonalBot();

    std::shared_ptr<QZHTTPClient> httpClient_;
    std::shared_ptr<QZEntityStorageService> storage_;
    std::function<std::string()> contentVersion_;
};

}  // namespace mirevan
