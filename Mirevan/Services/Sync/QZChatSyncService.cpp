#include <Mirevan/Services/Sync/QZChatSyncService.h>

#include <Mirevan/Model/Entities/QZChatEntity.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Networking/QZResponseJSON.h>
#include <Mirevan/Networking/Socket/QZSyncService.h>
#include <Mirevan/Services/Entities/QZPersistenceService.h>

#include <Analytics/Analytics.h>
#include <Logger/Logger.h>
#include <Runtime/Guard.h>

#include <array>

namespace mirevan {
namespace {

using JSONSignal = QZPersistenceService::JSONSignal;

void logFailure(const platform::ErrorObject& error) {
    LogWarn("Failed to store the chat: " + error.localizedDescription());
}

}  // namespace

void QZChatSyncService::wakeUp() {
    std::weak_ptr<QZChatSyncService> weakSelf = weak_from_this();
    if (auto& socketClient = dependencies_.socketClient) {
        socketClient->addHandlerToEventNamed(
            "personal_bot_chat", shared_from_this(),
            platform::guard(weakSelf, [](QZChatSyncService& self, const platform::JSONValue& payload) {
                if (!self.dependencies_.persistence) return;
                self.dependencies_.persistence
                    ->persistJSONFromSignal(JSONSignal::value(payload), QZChatEntity::schema())
                    .startWithFailed(logFailure);
            }));
    }
    if (auto& syncService = dependencies_.syncService) {
        connectedObservation_ =
            syncService->syncStateProperty()
                .producer()
                .skipRepeats()
                .filter([](QZSyncState state) { return state == QZSyncState::connected; })
                .startWithValues(platform::guard(
                    weakSelf, [](QZChatSyncService& self, QZSyncState) { self.fetchChat(); }));
    }
}

void QZChatSyncService::fetchChat() {
    if (!dependencies_.httpClient || !dependencies_.persistence) return;
    dependencies_.persistence
        ->persistJSONFromSignal(responseJSON(dependencies_.httpClient->getChat()), QZChatEntity::schema())
        .startWithFailed(logFailure);
}

void logRelationshipStatusChange(int statusIndex) {
    static constexpr std::array<const char*, 6> kStatusNames = {"romantic", "spouse",  "friend",
                                                                "mentor",   "sibling", "organic"};
    if (statusIndex < 0 || statusIndex >= static_cast<int>(kStatusNames.size())) return;
    Analytics::track("Relationship status changed",
                     {{"relationship status", kStatusNames[static_cast<std::size_t>(statusIndex)]}});
}

}  // namespace mirevan
