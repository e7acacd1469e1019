#include <Mirevan/Services/Sync/Bots/QZUserProfileSyncService.h>

#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Services/Entities/QZPersistenceService.h>
#include <Mirevan/Utilities/Logging/LoggableJSON.h>

#include <Logger/Logger.h>
#include <nlohmann/json.hpp>

namespace mirevan {

QZUserProfileSyncService::QZUserProfileSyncService(std::shared_ptr<QZSocketClient> socketClient,
                                                   std::shared_ptr<QZPersistenceService> persistence)
    : socketClient_(std::move(socketClient)), persistence_(std::move(persistence)) {}

void QZUserProfileSyncService::wakeUp() {
    std::weak_ptr<QZUserProfileSyncService> weakSelf = weak_from_this();
    socketClient_->addHandlerToEventNamed("user_profile", shared_from_this(),
                                          [weakSelf](const platform::JSONValue& payload) {
                                              if (auto self = weakSelf.lock()) self->handle(payload);
                                          });
}

void QZUserProfileSyncService::handle(const platform::JSONValue& payload) {
    using JSONSignal = QZPersistenceService::JSONSignal;
    persistence_->persistJSONFromSignal(JSONSignal::value(payload), QZUserProfileEntity::schema())
        .subscribeNext(
            nullptr,
            [payload](platform::ErrorObject) {
                LogWarn("error syncing user profile " + loggableJSON(payload));
            },
            [payload] { LogInfo("successfully synced user profile: " + loggableJSON(payload)); });
}

}  // namespace mirevan
