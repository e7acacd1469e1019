#include <Mirevan/Services/APNs/APNServiceSubscriber.h>

#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Services/Session/QZSessionService.h>

#include <Logger/Logger.h>
#include <Reactive/CompositeDisposable.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <nlohmann/json.hpp>

namespace mirevan {

namespace {

// The latest of the two streams the subscriber combines.
struct Latest {
    std::optional<QZSessionState> state;
    std::optional<std::string> token;
};

}  // namespace

APNService::Subscriber::Subscriber(std::shared_ptr<QZSessionService> sessionService,
                                   std::shared_ptr<QZSocketClient> socketClient)
    : sessionService_(std::move(sessionService)), socketClient_(std::move(socketClient)) {}

APNService::Subscriber::~Subscriber() {
    if (observation_) observation_->dispose();
}

void APNService::Subscriber::startObserving() {
    if (observation_) observation_->dispose();
    auto latest = std::make_shared<Latest>();
    auto sendIfStarted = platform::guard(weak_from_this(), [latest](Subscriber& self) {
        if (latest->state == QZSessionState::started && latest->token) self.sendPushToken(*latest->token);
    });
    auto observations = platform::CompositeDisposable::make();
    observations->add(
        sessionService_->stateProducer().startWithValues([latest, sendIfStarted](QZSessionState state) {
            latest->state = state;
            sendIfStarted();
        }));
    observations->add(deviceToken.producer().startWithValues(
        [latest, sendIfStarted](const std::optional<std::string>& token) {
            if (!token) return;
            latest->token = token;
            sendIfStarted();
        }));
    observation_ = observations;
}

void APNService::Subscriber::sendPushToken(const std::string& token) {
    if (!platform::DispatchQueue::main()->isCurrent()) {
        platform::DispatchQueue::main()->async(weak_from_this(),
                                               [token](Subscriber& self) { self.sendPushToken(token); });
        return;
    }
    platform::JSONValue payload = {
        {"push_token", token}, {"apns_cert_type", APNService::certificateType()}, {"platform", "ios"}};
    socketClient_->sendEvent("push_token", payload, [](const QZSocketAnswer& answer) {
        if (answer.error)
            LogError("Send push token failed with error: " + answer.error->localizedDescription());
    });
}

}  // namespace mirevan
