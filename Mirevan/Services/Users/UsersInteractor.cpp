#include <Mirevan/Services/Users/UsersInteractor.h>

#include <Mirevan/Services/Session/QZIdentityService.h>
#include <Mirevan/Services/Session/QZSessionService.h>

#include <Reactive/MapOperators.h>

namespace mirevan {

UsersInteractor::UsersInteractor(std::shared_ptr<QZIdentityService> identityService,
                                 std::shared_ptr<QZSessionService> sessionService)
    : identityService_(std::move(identityService)), sessionService_(std::move(sessionService)) {}

std::optional<std::string> UsersInteractor::userId() const {
    auto id = identityService_->userId();
    if (!id || id->empty()) return std::nullopt;
    return id;
}

platform::AnyPublisher<std::optional<std::string>, platform::Never> UsersInteractor::userIdPublisher() const {
    // The identity service is used on the main thread only, so its values are already there.
    return identityService_->userIdPublisher() | platform::removeDuplicates();
}

void UsersInteractor::logout() {
    sessionService_->logout();
}

}  // namespace mirevan
