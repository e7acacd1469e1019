#include <RemoteAssets/PublicExecutor.h>

#include <Networking/ResponseValidator.h>

namespace mirevan {

namespace {
void checkStatus(const HttpResponse& response) {
    if (response.statusCode < 200 || response.statusCode > 399)
        throw StatusCodeValidator::StatusCodeError(response.statusCode);
}
}  // namespace

HttpRequest PublicExecutor::request(const platform::URL& url) const {
    return HttpRequest{.url = url,
                       .method = HttpMethod::get(),
                       .headers = {},
                       .queryParameters = {},
                       .timeout = std::nullopt,
                       .body = nullptr,
                       .options = options_,
                       .stubExecutor = nullptr};
}

platform::Task<void> PublicExecutor::download(platform::URL from, platform::URL to) const {
    auto client = httpClient_;
    auto response = co_await client->download(request(from), std::move(to));
    checkStatus(response);
}

platform::Task<platform::Data> PublicExecutor::data(platform::URL url) const {
    auto client = httpClient_;
    auto response = co_await client->send(request(url));
    checkStatus(response);
    co_return std::move(response.data);
}

}  // namespace mirevan
