#pragma once

#include <Core/Date.h>
#include <Core/JSONValue.h>

#include <functional>
#include <memory>
#include <string>

namespace mirevan {

class QZPrivateThreadScheduler;
class QZSocketClient;

// The payload of the read-cursor events: {"chat_id", "cursor" (ISO 8601 date)}.
struct QZCursorEventPayload {
    std::string chatId;
    platform::Date cursor;

    // Throws QZMappingError when the payload does not map.
    static QZCursorEventPayload fromJSON(const platform::JSONValue& payload);
};

// Applies the cursor moves the server reports: the user's own cursor moved elsewhere
// ("own_read_cursor_moved", which never moves the stored cursor back) and the bot having read the
// chat ("group_read_cursor_moved", which marks delivered messages read). Works on its own thread.
class QZReadCursorSyncHandler : public std::enable_shared_from_this<QZReadCursorSyncHandler> {
public:
    explicit QZReadCursorSyncHandler(std::shared_ptr<QZSocketClient> socketClient);

    // Registers the two event handlers.
    void wakeUp();

    void addHandlerToCursorEventNamed(const std::string& eventName,
                                      std::function<void(const QZCursorEventPayload&)> body);
    // On the handler's thread.
    void handleNewOwnCursor(const QZCursorEventPayload& payload);
    void handleNewGroupCursor(const QZCursorEventPayload& payload);

private:
    std::shared_ptr<QZSocketClient> socketClient_;
    std::shared_ptr<QZPrivateThreadScheduler> scheduler_;
};

}  // namespace mirevan
