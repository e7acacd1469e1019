#pragma once

#include <Core/JSONValue.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

class QZPersistenceService;
class QZSocketClient;

// Keeps the stored personal bot in step with the "bot" events the server pushes. Only the personal
// bot is stored: the one the session's "init" named, or while no session has named one, the bot
// already stored. A pushed bot with another id is logged and dropped, so that no second bot takes
// the personal bot's place. Main thread only.
class QZBotSyncService : public std::enable_shared_from_this<QZBotSyncService> {
public:
    // The id of the personal bot as the latest "init" answer named it; none before the first.
    using PersonalBotId = std::function<std::optional<std::string>()>;

    QZBotSyncService(std::shared_ptr<QZSocketClient> socketClient,
                     std::shared_ptr<QZPersistenceService> persistence, PersonalBotId personalBotId = {});

    // Registers the "bot" handler; once, after construction.
    void wakeUp();

    // The part of a "bot" payload that belongs to the personal bot `personalBotId` (every bot when
    // none is known): the object itself, or the matching elements of an array; null when nothing.
    static platform::JSONValue personalBotPart(const platform::JSONValue& payload,
                                               const std::optional<std::string>& personalBotId);

private:
    void handle(const platform::JSONValue& payload);
    std::optional<std::string> knownPersonalBotId() const;

    std::shared_ptr<QZSocketClient> socketClient_;
    std::shared_ptr<QZPersistenceService> persistence_;
    PersonalBotId personalBotId_;
};

}  // namespace mirevan
