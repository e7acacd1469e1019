#include <Mirevan/GeneralEntities/Session/SessionRouterInjector.h>

#include <Mirevan/GeneralEntities/Routing/QZRouter.h>

namespace mirevan {

SessionRouterInjector::SessionRouterInjector(
    std::shared_ptr<QZRouter> sessionRouter,
    std::shared_ptr<SessionRouterScreenFactoryWrapper> sessionRouterScreenFactory)
    : sessionRouter_(std::move(sessionRouter)),
      sessionRouterScreenFactory_(std::move(sessionRouterScreenFactory)) {}

void SessionRouterInjector::start() {
    sessionRouter_->screenFactory = sessionRouterScreenFactory_;
}

void SessionRouterInjector::finish() {
    sessionRouter_->screenFactory = nullptr;
}

}  // namespace mirevan
