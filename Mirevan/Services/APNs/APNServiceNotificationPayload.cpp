#include <Mirevan/Services/APNs/APNServiceNotificationPayload.h>

#include <Core/JSONDecoder.h>
#include <nlohmann/json.hpp>

namespace mirevan {

APNService::NotificationPayload::UnknownNotificationType::UnknownNotificationType(std::string type)
    : platform::Error("Unknown notification type: " + type), type(std::move(type)) {}

namespace {

// The keys the app reads; "payload" carries data only for kinds that have some.
struct WirePayload {
    std::string type;

    template <class Coder>
    void coding(Coder& c) {
        c("push_type", type);
    }
};

}  // namespace

APNService::NotificationPayload APNService::NotificationPayload::decode(const platform::JSONValue& userInfo) {
    const auto wire = platform::JSONDecoder().decodeValue<WirePayload>(userInfo);
    if (wire.type == "robot_message") return {Kind::message};
    throw UnknownNotificationType(wire.type);
}

std::string APNService::NotificationPayload::description() const {
    switch (kind) {
        case Kind::message:
            return "message";
    }
    return {};
}

}  // namespace mirevan
