#pragma once

#include <Mirevan/GeneralEntities/Session/SessionDependencyInjector.h>

#include <memory>

namespace mirevan {

class QZRouter;
class SessionRouterScreenFactoryWrapper;

// Gives the object layer's router the session's screen factory for the session's length.
class SessionRouterInjector final : public SessionDependencyInjector {
public:
    SessionRouterInjector(std::shared_ptr<QZRouter> sessionRouter,
                          std::shared_ptr<SessionRouterScreenFactoryWrapper> sessionRouterScreenFactory);

    void start() override;
    void finish() override;

private:
    std::shared_ptr<QZRouter> sessionRouter_;
    std::shared_ptr<SessionRouterScreenFactoryWrapper> sessionRouterScreenFactory_;
};

}  // namespace mirevan
