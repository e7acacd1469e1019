#include <Networking/ApiClient.h>

#include <Core/ErrorObject.h>
#include <Core/URLComponents.h>

namespace mirevan {

HttpRequest ApiClient::makeHttpRequest(const ApiRequestBase& request) const {
    platform::URLComponents components;
    components.setScheme(env_->scheme());
    components.setHost(env_->host());
    components.setPath(env_->path(request));
    auto url = components.url();
    if (!url) throw platform::ErrorObject::urlError(platform::URLError::badURL);
    return HttpRequest{*url,
                       request.method(),
                       request.headers(),
                       request.queryParameters(),
                       request.timeout(),
                       request.body(),
                       request.options(),
                       request.stubExecutor()};
}

platform::Task<platform::Data> ApiClient::data(std::shared_ptr<const ApiRequestBase> request) {
    auto self = shared_from_this();
    co_await isolated();
    auto httpRequest = makeHttpRequest(*request);
    auto response = co_await httpClient_->send(std::move(httpRequest));
    request->responseValidator()->validate(response);
    co_return std::move(response.data);
}

platform::Task<void> ApiClient::download(std::shared_ptr<const ApiRequestBase> request,
                                         platform::URL destination) {
    auto self = shared_from_this();
    co_await isolated();
    auto httpRequest = makeHttpRequest(*request);
    auto response = co_await httpClient_->download(std::move(httpRequest), std::move(destination));
    request->responseValidator()->validate(response);
}

}  // namespace mirevan
