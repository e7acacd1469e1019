#include <Mirevan/Services/Chat/TypingController.h>

#include <Mirevan/Networking/Socket/QZSocketClient.h>

#include <Reactive/PassthroughSubject.h>
#include <Reactive/Scheduler.h>
#include <Runtime/Guard.h>
#include <Runtime/RunLoop.h>

#include <nlohmann/json.hpp>

namespace mirevan::Chat {
namespace {

const platform::PassthroughSubject<platform::Void, platform::Never>& typingSubject() {
    static const platform::PassthroughSubject<platform::Void, platform::Never> subject;
    return subject;
}

}  // namespace

std::shared_ptr<TypingController> TypingController::make(std::shared_ptr<QZSocketClient> socketClient) {
    std::shared_ptr<TypingController> controller(new TypingController(std::move(socketClient)));
    controller->socketClient_->addHandlerToEventNamed(
        "start_typing", controller,
        platform::guard(
            std::weak_ptr<TypingController>(controller),
            [](TypingController& typing, const platform::JSONValue&) { typing.botDidStartTyping(); }));
    return controller;
}

platform::AnyPublisher<platform::Void, platform::Never> TypingController::typingSignal() {
    return platform::eraseToAnyPublisher(typingSubject());
}

void TypingController::userDidType() {
    const auto now = platform::Date::now();
    if (userTypingLastUpdate_ && now - *userTypingLastUpdate_ < kUserTypingInterval) return;
    socketClient_->sendEvent("text_input_detected", platform::JSONValue::object());
    userTypingLastUpdate_ = now;
    typingSubject().send();
}

void TypingController::botDidStartTyping() {
    showTyping_ = true;
    notifyBotTypingChanged();
    if (typingTimer) typingTimer->cancel();
    typingTimer =
        platform::Scheduler::runLoop(platform::RunLoop::current())
            ->scheduleAfter(kBotTypingDuration, platform::guard(weak_from_this(), [](TypingController& self) {
                                if (!self.showTyping_) return;
                                self.typingTimer.reset();
                                self.showTyping_ = false;
                                self.notifyBotTypingChanged();
                            }));
}

void TypingController::notifyBotTypingChanged() const {
    if (onBotTypingChanged) onBotTypingChanged();
}

}  // namespace mirevan::Chat
