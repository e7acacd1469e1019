#pragma once

#include <Reactive/AnyCancellable.h>

#include <memory>
#include <optional>

namespace mirevan {
class QZSocketClient;
}

namespace mirevan::Chat {

class ChatVoiceInputDetectController {
public:
    virtual ~ChatVoiceInputDetectController() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
};

// While running, tells the server every 20 seconds that the user is speaking ("voice_input_detected"),
// for the time the call's own voice detector is paused. Stopped when made. Main thread only.
class VoiceInputDetectController final : public ChatVoiceInputDetectController,
                                         public std::enable_shared_from_this<VoiceInputDetectController> {
public:
    static constexpr double kInterval = 20;

    explicit VoiceInputDetectController(std::shared_ptr<QZSocketClient> socketClient);

    // (Re)starts the timer: the first event goes out 20 seconds from now.
    void start() override;
    void stop() override;
    bool isRunning() const { return timer_.has_value(); }

private:
    std::optional<platform::AnyCancellable> timer_;
    std::shared_ptr<QZSocketClient> socketClient_;
};

}  // namespace mirevan::Chat
