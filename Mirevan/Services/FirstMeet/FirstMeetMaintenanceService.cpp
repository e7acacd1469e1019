#include <Mirevan/Services/FirstMeet/FirstMeetMaintenanceService.h>

#include <Mirevan/Model/Entities/QZChatEntity.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Services/Sync/History/QZChatHistorySyncHandler.h>

#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <Logger/Logger.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>

namespace mirevan {

FirstMeetMaintenanceService::FirstMeetMaintenanceService(
    std::shared_ptr<QZSocketClient> socketClient, std::shared_ptr<QZEntityStorageService> storage,
    std::shared_ptr<PersonalDefaultsStorage> personalDefaults)
    : socketClient_(std::move(socketClient)),
      storage_(std::move(storage)),
      personalDefaults_(std::move(personalDefaults)) {}

FirstMeetMaintenanceService::~FirstMeetMaintenanceService() {
    if (request_) request_->dispose();
}

PersonalDefaultsStorage& FirstMeetMaintenanceService::personalDefaults() const {
    // The shared store is replaced at every logout, so it is looked up each time.
    return personalDefaults_ ? *personalDefaults_ : *PersonalDefaultsStorage::shared();
}

void FirstMeetMaintenanceService::processSessionDidInitialize() {
    if (personalDefaults().botMeetingState.value() != BotMeetingState::undefined) return;
    auto database = platform::db::DatabaseInstance::defaultInstance();
    database->refresh();
    auto chat = QZChatEntity::myChat();
    if (!chat || syncHandler_) return;
    syncHandler_ = std::make_shared<QZChatHistorySyncHandler>(chat->id, socketClient_, storage_);
    request_ = syncHandler_->loadWithLimit(kHistoryPageLimit, std::nullopt)
                   .subscribeNext(
                       platform::guard(weak_from_this(),
                                       [](FirstMeetMaintenanceService& self, bool) { self.decide(); }),
                       platform::guard(
                           weak_from_this(),
                           [](FirstMeetMaintenanceService& self, const platform::ErrorObject& error) {
                               // Without this the check would stay "running" for the rest of
                               // the run and no later session start would try again.
                               LogWarn("First-meet history request failed: " + error.localizedDescription(),
                                       LogCategoryFlag::chat);
                               self.syncHandler_.reset();
                           }),
                       nullptr);
}

void FirstMeetMaintenanceService::decide() {
    platform::DispatchQueue::global()->async([weak = weak_from_this()] {
        auto database = platform::db::DatabaseInstance::defaultInstance();
        database->refresh();
        auto messages = database->objects<QZMessageEntity>();
        const bool met = messages.count() > kMetMessageCount ||
                         !messages.where("authorship = %@", QZMessageEntity::authorshipOwn).empty();
        platform::DispatchQueue::main()->async(
            weak, [met](FirstMeetMaintenanceService& self) { self.finishCheck(met); });
    });
}

void FirstMeetMaintenanceService::finishCheck(bool met) {
    syncHandler_.reset();
    // Read again: the user may have decided while the check ran.
    auto& state = personalDefaults().botMeetingState;
    if (state.value() == BotMeetingState::undefined)
        state.set(met ? BotMeetingState::botIsMet : BotMeetingState::askForMeeting);
}

}  // namespace mirevan
