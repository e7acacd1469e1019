#pragma once

#include <memory>

namespace mirevan {

class QZSocketClient;

// Tells the server that the application has started and that the chat or the main screen has been
// opened. The events wait in the socket client's queue until the session has started.
class AppEventsService {
public:
    static constexpr const char* kApplicationStarted = "application_started";
    static constexpr const char* kChatScreen = "chat_screen";
    static constexpr const char* kMainScreen = "main_screen";

    explicit AppEventsService(std::shared_ptr<QZSocketClient> socketClient);

    // Once per launch. The payload carries the personal chat's id as it is when the event goes out.
    void applicationStarted();
    void chatOpened();
    void mainScreenOpened();

private:
    std::shared_ptr<QZSocketClient> socketClient_;
};

}  // namespace mirevan
