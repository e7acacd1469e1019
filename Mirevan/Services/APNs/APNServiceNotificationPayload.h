#pragma once

#include <Mirevan/Services/APNs/APNService.h>

#include <Core/JSONValue.h>
#include <Runtime/Error.h>

#include <string>

namespace mirevan {

// The kinds of remote notification the app acts on, decoded from the notification's user info.
struct APNService::NotificationPayload {
    enum class Kind { message };

    // "push_type" names no kind the app knows.
    struct UnknownNotificationType : platform::Error {
        explicit UnknownNotificationType(std::string type);
        std::string type;
    };

    Kind kind = Kind::message;

    // Reads "push_type" ("robot_message" is a message); every other key is ignored. Throws
    // UnknownNotificationType, or platform::DecodingError when "push_type" is missing or not text.
    static NotificationPayload decode(const platform::JSONValue& userInfo);

    std::string description() const;
    bool operator==(const NotificationPayload&) const = default;
};

// What the user allowed.
struct APNService::NotificationsAccessModel {
    enum class Status { notDetermined = 0, denied = 1, authorized = 2, provisional = 3, ephemeral = 4 };
    Status status = Status::notDetermined;
    int options = 0;
};

}  // namespace mirevan
