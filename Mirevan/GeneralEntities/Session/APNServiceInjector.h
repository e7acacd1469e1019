#pragma once

#include <Mirevan/GeneralEntities/Session/SessionDependencyInjector.h>

#include <memory>

namespace mirevan {

class APNService;
class QZSessionService;
class QZSocketClient;

// Gives the push service a fresh token sender at every session start and takes it away at the end.
class APNServiceInjector final : public SessionDependencyInjector {
public:
    APNServiceInjector(std::shared_ptr<APNService> apnService,
                       std::shared_ptr<QZSessionService> sessionService,
                       std::shared_ptr<QZSocketClient> socketClient);

    void start() override;
    void finish() override;

private:
    std::shared_ptr<APNService> apnService_;
    std::shared_ptr<QZSessionService> sessionService_;
    std::shared_ptr<QZSocketClient> socketClient_;
};

}  // namespace mirevan
