#include <Networking/AppInfo.h>
#include <Networking/Detail/RequestExecutors.h>
#include <Networking/HttpClient.h>
#include <Networking/RequestModifier.h>

#include <Core/ErrorObject.h>
#include <Core/URLComponents.h>
#include <Net/URLSession.h>

namespace mirevan {

using platform::net::URLRequest;
using platform::net::URLSession;

HttpClient::Builder& HttpClient::Builder::add(HttpClientPluginPtr plugin) {
    plugins.push_back(std::move(plugin));
    return *this;
}

HttpClient::Builder& HttpClient::Builder::modifyRequest(HttpHeaders headers) {
    return add(std::make_shared<RequestModifier>([headers = std::move(headers)](HttpRequest& request) {
        for (const auto& [key, value] : headers) request.headers.insert_or_assign(key, value);
    }));
}

std::shared_ptr<HttpClient> HttpClient::Builder::build() const {
    return std::make_shared<HttpClient>(plugins);
}

HttpClient::HttpClient(std::vector<HttpClientPluginPtr> plugins) : plugins_(std::move(plugins)) {}

URLRequest HttpClient::makeURLRequest(const HttpRequest& request) {
    const auto badURL = [] { return platform::ErrorObject::urlError(platform::URLError::badURL); };
    platform::URLComponents components(request.url);
    if (!request.queryParameters.empty()) {
        std::vector<platform::URLQueryItem> items;
        items.reserve(request.queryParameters.size());
        for (const auto& [name, value] : request.queryParameters) items.push_back({name, value});
        components.setQueryItems(items);
    }
    auto url = components.url();
    if (!url) throw badURL();
    URLRequest result(*url, URLRequest::CachePolicy::useProtocolCachePolicy, 60);
    result.httpMethod = request.method.rawValue;
    result.addValue(AppInfo::name() + "/" + AppInfo::version(), HttpHeaderKey::userAgent().rawValue);
    for (const auto& [key, value] : request.headers) result.addValue(value, key.rawValue);
    if (request.body) {
        for (const auto& [key, value] : request.body->additionalHeaders())
            result.addValue(value, key.rawValue);
    }
    if (request.timeout) result.timeoutInterval = *request.timeout;
    if (request.body) {
        auto content = request.body->content();
        if (const auto* data = content.asData()) result.httpBody = data->produce();
    }
    return result;
}

std::shared_ptr<URLSession> HttpClient::session(NetworkRequestOptions options) {
    const SessionConfig key{options};
    if (auto found = sessionByConfig_.find(key); found != sessionByConfig_.end()) return found->second;
    auto configuration = platform::net::URLSessionConfiguration::defaultConfiguration();
    if (options.contains(NetworkRequestOptions::waitsForConnectivity()))
        configuration.waitsForConnectivity = true;
    auto made = URLSession::make(configuration);
    sessionByConfig_.emplace(key, made);
    return made;
}

platform::Task<HttpResponse> HttpClient::exchange(HttpRequest request, ExecutorFactory factory) {
    auto self = shared_from_this();
    co_await isolated();
    for (const auto& plugin : plugins_) {
        request = co_await plugin->prepare(std::move(request));
        co_await isolated();
    }
    auto urlRequest = makeURLRequest(request);
    for (const auto& plugin : plugins_) plugin->willSend(urlRequest);
    auto chosen = session(request.options);
    auto executor = request.stubExecutor ? request.stubExecutor : factory(chosen, urlRequest, request);

    std::exception_ptr error;
    std::optional<HttpResponse> response;
    try {
        response = co_await executor->execute();
    } catch (...) {
        error = std::current_exception();
    }
    co_await isolated();
    if (plugins_.empty()) {
        if (error) std::rethrow_exception(error);
        co_return std::move(*response);
    }
    HttpResult outcome = error ? HttpResult(error) : HttpResult(std::move(*response));
    for (const auto& plugin : plugins_) {
        outcome = co_await plugin->process(request, std::move(outcome));
        co_await isolated();
    }
    co_return outcome.get();
}

platform::Task<HttpResponse> HttpClient::send(HttpRequest request) {
    return exchange(std::move(request),
                    [](std::shared_ptr<URLSession> session, URLRequest urlRequest,
                       const HttpRequest& original) -> std::shared_ptr<RequestExecutor> {
                        auto content = original.body ? std::optional(original.body->content()) : std::nullopt;
                        if (content && content->asFile())
                            return std::make_shared<detail::UploadRequestExecutor>(
                                std::move(session), content->asFile()->produce, std::move(urlRequest));
                        if (content && content->asStream())
                            return std::make_shared<detail::StreamedUploadRequestExecutor>(
                                std::move(session), std::move(urlRequest), content->asStream()->produce);
                        return std::make_shared<detail::DataRequestExecutor>(std::move(session),
                                                                             std::move(urlRequest));
                    });
}

platform::Task<HttpResponse> HttpClient::download(HttpRequest request, platform::URL destination) {
    return exchange(std::move(request),
                    [destination](std::shared_ptr<URLSession> session, URLRequest urlRequest,
                                  const HttpRequest&) -> std::shared_ptr<RequestExecutor> {
                        return std::make_shared<detail::DownloadRequestExecutor>(
                            std::move(session), destination, std::move(urlRequest));
                    });
}

}  // namespace mirevan
