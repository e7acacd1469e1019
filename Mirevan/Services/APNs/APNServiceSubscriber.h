#pragma once

#include <Mirevan/Services/APNs/APNService.h>

#include <Reactive/Disposable.h>
#include <Reactive/MutableProperty.h>

#include <memory>
#include <optional>
#include <string>

namespace mirevan {

class QZSessionService;
class QZSocketClient;

// The session's sender of the device token: once the session has started and a token is known,
// it sends "push_token" over the socket, and again for every token assigned while started.
class APNService::Subscriber : public std::enable_shared_from_this<APNService::Subscriber> {
public:
    Subscriber(std::shared_ptr<QZSessionService> sessionService,
               std::shared_ptr<QZSocketClient> socketClient);
    ~Subscriber();

    void startObserving();
    void sendPushToken(const std::string& token);

    // The token text; every assignment is delivered, also of an equal value.
    platform::MutableProperty<std::optional<std::string>> deviceToken{std::nullopt};

private:
    std::shared_ptr<QZSessionService> sessionService_;
    std::shared_ptr<QZSocketClient> socketClient_;
    platform::DisposablePtr observation_;
};

}  // namespace mirevan
