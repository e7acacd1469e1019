#pragma once

#include <MirevanApi/UserAuthIdentity.h>

#include <Networking/HttpClientPlugin.h>

#include <functional>
#include <optional>

namespace mirevan {

// Schedules the logout on the main queue for every answer with status 401 — but only while the
// login the request was sent with is still the current one: a late 401 for a request of an
// earlier login (its token is no longer the identity's token) must not end a newer login.
class UnauthorizedInterceptor final : public HttpClientPlugin {
public:
    explicit UnauthorizedInterceptor(std::function<void()> logout,
                                     std::optional<UserAuthIdentity> identity = std::nullopt)
        : logout_(std::move(logout)), identity_(std::move(identity)) {}

    platform::Task<HttpResult> process(HttpRequest request, HttpResult result) override;

private:
    std::function<void()> logout_;
    std::optional<UserAuthIdentity> identity_;
};

}  // namespace mirevan
