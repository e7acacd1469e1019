#include <Mirevan/Services/AppEvents/AppEventsService.h>

#include <Mirevan/Model/Entities/QZChatEntity.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>

#include <ObjectStore/DatabaseInstance.h>
#include <nlohmann/json.hpp>

namespace mirevan {

AppEventsService::AppEventsService(std::shared_ptr<QZSocketClient> socketClient)
    : socketClient_(std::move(socketClient)) {}

void AppEventsService::applicationStarted() {
    // The chat is read when the event goes out, after the session's start has stored it: a launch
    // right after sign-in has no chat yet when this is called.
    socketClient_->sendEvent(
        kApplicationStarted, platform::JSONValue::object(), {}, [](const platform::JSONValue& queued) {
            platform::JSONValue payload = queued.is_object() ? queued : platform::JSONValue::object();
            platform::db::DatabaseInstance::defaultInstance()->refresh();
            if (auto chat = QZChatEntity::myChat())
                payload["chat_id"] = chat->id;
            else
                payload.erase("chat_id");
            return payload;
        });
}

void AppEventsService::chatOpened() {
    socketClient_->sendEvent(kChatScreen, platform::JSONValue::object());
}

void AppEventsService::mainScreenOpened() {
    socketClient_->sendEvent(kMainScreen, platform::JSONValue::object());
}

}  // namespace mirevan
