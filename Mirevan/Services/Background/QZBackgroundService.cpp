#include "Mirevan/Services/Background/QZBackgroundService.h"

#include <Mirevan/Networking/Socket/QZSyncService.h>

#include <Runtime/Guard.h>
#include <nlohmann/json.hpp>

namespace mirevan {

QZBackgroundService::QZBackgroundService(std::shared_ptr<QZSocketClient> socketClient)
    : socketClient_(std::move(socketClient)) {}

QZBackgroundService::~QZBackgroundService() {
    if (observation_) observation_->dispose();
}

void QZBackgroundService::wakeUp() {
    if (observation_) return;
    observation_ = QZSyncService::appStateChangeSignal()
                       .map([](bool active) { return !active; })
                       .skipRepeats()
                       .startWithValues(platform::guard(weak_from_this(), [](QZBackgroundService& self,
                                                                             bool inBackground) {
                           if (!self.socketClient_) return;
                           self.socketClient_->sendEvent(inBackground ? "app_background" : "app_foreground",
                                                         platform::JSONValue::object());
                       }));
}

}  // namespace mirevan
