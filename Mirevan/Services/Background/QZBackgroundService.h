#pragma once

#include <Reactive/Disposable.h>

#include <memory>

namespace mirevan {

class QZSocketClient;

// Tells the server over the chat socket when the application goes to the background
// ("app_background") and when it comes back ("app_foreground"); repeats are dropped.
class QZBackgroundService : public std::enable_shared_from_this<QZBackgroundService> {
public:
    explicit QZBackgroundService(std::shared_ptr<QZSocketClient> socketClient);
    ~QZBackgroundService();

    // Starts observing the application (main thread, once).
    void wakeUp();

private:
    std::shared_ptr<QZSocketClient> socketClient_;
    platform::DisposablePtr observation_;
};

}  // namespace mirevan
