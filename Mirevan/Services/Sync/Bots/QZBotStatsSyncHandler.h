#pragma once

#include <Mirevan/Services/Sync/Bots/BotNotification.h>

#include <Core/JSONValue.h>
#include <Reactive/AnyPublisher.h>
#include <Reactive/Never.h>
#include <Reactive/Signal.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

class QZBotStatsEntity;
class QZEntityMapperService;
class QZEntityStorageService;
class QZSocketClient;

// One "personal_bot_stats" payload as mapped; never stored.
struct QZPersonalBotStatsPayload {
    std::int64_t scoreGranted = 0;
    // The client id of the user's message that earned the score; may be empty.
    std::string messageId;
    std::shared_ptr<QZBotStatsEntity> stats;
    // The raw notifications array; null when the payload had no "notifications".
    std::shared_ptr<const platform::JSONValue> notifications;

    // Throws QZMappingError when the payload does not map.
    static QZPersonalBotStatsPayload map(const platform::JSONValue& payload);
};

// Keeps the personal bot's mood ("bot_mood") and stats ("personal_bot_stats") in step with the
// server, records the score a message earned on that message, and republishes the bot
// notifications each stats event carries. An event that does not map is logged and skipped; the
// events after it are handled as usual. Main thread only.
class QZBotStatsSyncHandler : public std::enable_shared_from_this<QZBotStatsSyncHandler> {
public:
    // A notifications array, or null for a stats event without one.
    using NotificationsJSON = std::shared_ptr<const platform::JSONValue>;

    QZBotStatsSyncHandler(std::shared_ptr<QZSocketClient> socketClient,
                          std::shared_ptr<QZEntityStorageService> storageService,
                          std::shared_ptr<QZEntityMapperService> mapperService);

    // Starts observing both events; once, after construction.
    void wakeUp();

    // After each stored stats event: its notifications array, or none when it had none. Hot: a
    // subscriber sees only what is sent after it subscribed.
    platform::Signal<NotificationsJSON, platform::Never> botNotificationsJSON() const {
        return notificationsJSON_.first;
    }
    // One batch per notifications array, in array order; elements that do not decode are logged and
    // left out (an array of nothing but those gives an empty batch).
    platform::AnyPublisher<std::vector<BotNotification>, platform::Never> botNotificationsBatchPublisher()
        const;

    static std::vector<BotNotification> decodeBatch(const platform::JSONValue& notifications);

private:
    void handleStats(const platform::JSONValue& payload);
    void handleMood(const platform::JSONValue& payload);

    std::shared_ptr<QZSocketClient> socketClient_;
    std::shared_ptr<QZEntityStorageService> storageService_;
    std::shared_ptr<QZEntityMapperService> mapperService_;
    std::pair<platform::Signal<NotificationsJSON, platform::Never>,
              platform::Observer<NotificationsJSON, platform::Never>>
        notificationsJSON_;
};

}  // namespace mirevan
