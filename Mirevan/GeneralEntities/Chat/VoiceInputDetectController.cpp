#include <Mirevan/GeneralEntities/Chat/VoiceInputDetectController.h>

#include <Mirevan/Networking/Socket/QZSocketClient.h>

#include <Reactive/Scheduler.h>
#include <Reactive/Sink.h>
#include <Reactive/TimerPublisher.h>
#include <Runtime/Guard.h>
#include <nlohmann/json.hpp>

namespace mirevan::Chat {

VoiceInputDetectController::VoiceInputDetectController(std::shared_ptr<QZSocketClient> socketClient)
    : socketClient_(std::move(socketClient)) {}

void VoiceInputDetectController::start() {
    timer_.reset();
    timer_ = platform::timerPublisher(kInterval, platform::Scheduler::main()) |
             platform::sink(platform::guard(weak_from_this(), [](VoiceInputDetectController& self, double) {
                 self.socketClient_->sendEvent("voice_input_detected", platform::JSONValue::object());
             }));
}

void VoiceInputDetectController::stop() {
    timer_.reset();
}

}  // namespace mirevan::Chat
