#pragma once

#include <Reactive/Disposable.h>

#include <memory>

namespace mirevan {

class PersonalDefaultsStorage;
class QZChatHistorySyncHandler;
class QZEntityStorageService;
class QZSocketClient;

// Decides once per user whether the first meeting with the bot is to be offered: after a session
// has started it loads the newest history page and looks at the stored messages. A user who wrote
// to the bot, or a conversation of more than five messages, counts as met. Main thread.
class FirstMeetMaintenanceService : public std::enable_shared_from_this<FirstMeetMaintenanceService> {
public:
    static constexpr unsigned kHistoryPageLimit = 10;
    static constexpr std::size_t kMetMessageCount = 5;

    FirstMeetMaintenanceService(std::shared_ptr<QZSocketClient> socketClient,
                                std::shared_ptr<QZEntityStorageService> storage,
                                std::shared_ptr<PersonalDefaultsStorage> personalDefaults = {});
    ~FirstMeetMaintenanceService();

    // Called by the session service every time the session has started.
    void processSessionDidInitialize();

    // Whether a check is waiting for its history page.
    bool isChecking() const { return syncHandler_ != nullptr; }

private:
    PersonalDefaultsStorage& personalDefaults() const;
    void decide();
    void finishCheck(bool met);

    std::shared_ptr<QZSocketClient> socketClient_;
    std::shared_ptr<QZEntityStorageService> storage_;
    std::shared_ptr<PersonalDefaultsStorage> personalDefaults_;
    std::shared_ptr<QZChatHistorySyncHandler> syncHandler_;
    platform::DisposablePtr request_;
};

using QZFirstMeetMaintenanceService = FirstMeetMaintenanceService;

}  // namespace mirevan
