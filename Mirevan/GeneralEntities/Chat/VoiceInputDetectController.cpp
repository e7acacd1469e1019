#include <Mirevan/GeneralEntities/Chat/VoiceInputDetectController.h>

#include <Mirevan/Networking/Socket/QZSocketClient.h>

#include <Reactive/Scheduler.h>
#include <Reactive/Sink.h>
#include <Reactive/TimerPublisher.h>
#include <nlohmann/json.hpp>

namespace mirevan::Chat {

VoiceInputDetectController::VoiceInputDetectController(std::shared_ptr<QZSocketClient> socketClient)
    : socketClient_(std::move(socketClient)) {}

void VoiceInputDetectController::start() {
    std::weak_ptr<VoiceInputDetectController> weakSelf = weak_from_this();
    timer_.reset();
    timer_ =
        platform::timerPublisher(kInterval, platform::Scheduler::main()) | platform::sink([weakSelf](double) {
            if (auto self = weakSelf.lock())
                self->socketClient_->sendEvent("voice_input_detected", platform::JSONValue::object());
        });
}

void VoiceInputDetectController::stop() {
    timer_.reset();
}

}  // namespace mirevan::Chat
