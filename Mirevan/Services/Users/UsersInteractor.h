#pragma once

#include <Mirevan/Services/Users/UsersInteracting.h>

#include <memory>

namespace mirevan {

class QZIdentityService;
class QZSessionService;

// Identity and session behind the user model's interface; logout goes through the session service.
class UsersInteractor final : public UsersInteracting {
public:
    UsersInteractor(std::shared_ptr<QZIdentityService> identityService,
                    std::shared_ptr<QZSessionService> sessionService);

    std::optional<std::string> userId() const override;
    platform::AnyPublisher<std::optional<std::string>, platform::Never> userIdPublisher() const override;
    void logout() override;

private:
    std::shared_ptr<QZIdentityService> identityService_;
    std::shared_ptr<QZSessionService> sessionService_;
};

}  // namespace mirevan
