#include <MirevanApi/AuthorizationPlugin.h>

namespace mirevan {

platform::Task<HttpRequest> AuthorizationPlugin::prepare(HttpRequest request) {
    request.headers.insert_or_assign(HttpHeaderKey(kUserIdHeader), userIdentity_.userId);
    auto token = co_await userIdentity_.authToken();
    if (token) {
        request.headers.insert_or_assign(HttpHeaderKey(kAuthTokenHeader), *token);
    } else {
        request.headers.erase(HttpHeaderKey(kAuthTokenHeader));
    }
    co_return request;
}

}  // namespace mirevan
