#pragma once

#include <Mirevan/GeneralEntities/Session/SessionDependencyInjector.h>

#include <memory>
#include <optional>
#include <vector>

namespace mirevan {

// The injectors of one session: each factory is asked once, on first use, and start and finish
// reach the same injectors in the factories' order (finish is not reversed).
class SessionRootDependencyInjector final : public SessionDependencyInjector {
public:
    explicit SessionRootDependencyInjector(std::vector<std::shared_ptr<SessionInjectorFactory>> factories);

    void start() override;
    void finish() override;

    const std::vector<std::shared_ptr<SessionDependencyInjector>>& injectors();

private:
    std::optional<std::vector<std::shared_ptr<SessionDependencyInjector>>> injectors_;
    std::vector<std::shared_ptr<SessionInjectorFactory>> factories_;
};

}  // namespace mirevan
