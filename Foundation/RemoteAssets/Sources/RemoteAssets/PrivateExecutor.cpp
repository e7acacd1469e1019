#include <RemoteAssets/PrivateExecutor.h>

namespace mirevan {

std::shared_ptr<const ApiRequestBase> PrivateExecutor::request(const platform::URL& url) const {
    auto wrapped = std::make_shared<MutableApiRequest<EmptyResponse>>(requestBuilder_(url));
    wrapped->options_ = options_;
    return wrapped;
}

platform::Task<void> PrivateExecutor::download(platform::URL from, platform::URL to) const {
    auto client = apiClient_;
    co_await client->download(request(from), std::move(to));
}

platform::Task<platform::Data> PrivateExecutor::data(platform::URL url) const {
    auto client = apiClient_;
    platform::Data bytes = co_await client->data(request(url));
    co_return bytes;
}

}  // namespace mirevan
