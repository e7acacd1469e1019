#pragma once

#include <MirevanApi/UserAuthIdentity.h>

#include <Networking/HttpClientPlugin.h>

namespace mirevan {

// Sets "X-User-Id" and the current "X-Auth-Token" (removing a stale one when there is none).
class AuthorizationPlugin final : public HttpClientPlugin {
public:
    explicit AuthorizationPlugin(UserAuthIdentity userIdentity) : userIdentity_(std::move(userIdentity)) {}
    platform::Task<HttpRequest> prepare(HttpRequest request) override;

private:
    UserAuthIdentity userIdentity_;
};

}  // namespace mirevan
