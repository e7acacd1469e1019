#include <MirevanApi/UnauthorizedInterceptor.h>

#include <Runtime/DispatchQueue.h>

namespace mirevan {

platform::Task<HttpResult> UnauthorizedInterceptor::process(HttpRequest request, HttpResult result) {
    const auto* response = result.response();
    if (!response || response->statusCode != 401) co_return result;
    if (identity_) {
        std::optional<std::string> sentToken;
        if (auto found = request.headers.find(HttpHeaderKey(kAuthTokenHeader));
            found != request.headers.end())
            sentToken = found->second;
        auto currentToken = co_await identity_->authToken();
        if (currentToken != sentToken) co_return result;
    }
    platform::DispatchQueue::main()->async(logout_);
    co_return result;
}

}  // namespace mirevan
