#pragma once

#include <Core/Data.h>
#include <Core/ErrorObject.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::services {

// The app's registration for remote notifications. The device token is 32 random bytes made on the
// first registration and kept in the sandbox, so it stays the same across runs. Delivery comes over
// a WebSocket gateway named by the environment variable MIREVAN_PUSH_GATEWAY ("wss://host:port/path"):
// a registered app keeps a connection to it open (reconnecting after a loss, with a delay that grows
// to 30 seconds on the platform clock), sends {"device_token": "<lower-case hex>"}, and hands every
// {"type": "notification", "user_info": {...}} it receives to the current notification center.
// Without the variable the token is still handed out and nothing is delivered.
//
// Safe to call from any thread; the registration handlers run on the main queue.
class RemoteNotifications {
public:
    using TokenHandler = std::function<void(const Data& deviceToken)>;
    using ErrorHandler = std::function<void(const ErrorObject& error)>;

    static RemoteNotifications& shared();

    // The application delegate's callbacks for a registration: the token, or why there is none.
    void setRegistrationHandlers(TokenHandler didRegister, ErrorHandler didFailToRegister);

    // Hands the device token to the registration handler (on every call, as the platform does) and
    // connects to the gateway when not connected yet. A token that cannot be kept in the sandbox
    // fails the registration.
    void registerForRemoteNotifications();
    // Closes the gateway connection; the token stays.
    void unregisterForRemoteNotifications();
    bool isRegisteredForRemoteNotifications() const;

    // The token kept in the sandbox, if one was made.
    std::optional<Data> deviceToken() const;
    // The gateway has confirmed this device's registration on the open connection.
    bool isConnectedToGateway() const;

    struct State;

private:
    RemoteNotifications();
    std::shared_ptr<State> state_;
};

// The token as the gateway and the backend name it: every byte as two lower-case hex digits.
std::string hexDeviceToken(const Data& token);

}  // namespace platform::services
