#include <Mirevan/Services/Sync/Bots/QZUserProfileSyncService.h>

#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Services/Entities/QZPersistenceService.h>
#include <Utilities/LogMasking.h>

#include <Logger/Logger.h>
#include <Runtime/Guard.h>
#include <nlohmann/json.hpp>

namespace mirevan {

QZUserProfileSyncService::QZUserProfileSyncService(std::shared_ptr<QZSocketClient> socketClient,
                                                   std::shared_ptr<QZPersistenceService> persistence)
    : socketClient_(std::move(socketClient)), persistence_(std::move(persistence)) {}

void QZUserProfileSyncService::wakeUp() {
    socketClient_->addHandlerToEventNamed(
        "user_profile", shared_from_this(),
        platform::guard(weak_from_this(), &QZUserProfileSyncService::handle));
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
