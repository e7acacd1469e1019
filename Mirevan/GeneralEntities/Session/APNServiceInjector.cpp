#include <Mirevan/GeneralEntities/Session/APNServiceInjector.h>

#include <Mirevan/Services/APNs/APNService.h>
#include <Mirevan/Services/APNs/APNServiceSubscriber.h>

namespace mirevan {

APNServiceInjector::APNServiceInjector(std::shared_ptr<APNService> apnService,
                                       std::shared_ptr<QZSessionService> sessionService,
                                       std::shared_ptr<QZSocketClient> socketClient)
    : apnService_(std::move(apnService)),
      sessionService_(std::move(sessionService)),
      socketClient_(std::move(socketClient)) {}

void APNServiceInjector::start() {
    auto subscriber = std::make_shared<APNService::Subscriber>(sessionService_, socketClient_);
    subscriber->startObserving();
    apnService_->setSubscriber(std::move(subscriber));
}

void APNServiceInjector::finish() {
    apnService_->setSubscriber(nullptr);
}

}  // namespace mirevan
