#pragma once

#include <Networking/HttpClientPlugin.h>
#include <Networking/HttpClientProtocol.h>

#include <Runtime/Actor.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform::net {
class URLSession;
}

namespace mirevan {

// The HTTP engine: plugins prepare the request in order, a URL session chosen by the request's
// options runs the transfer (or the request's stub does), and the plugins rework the outcome in
// the same order. Status codes are not judged here.
class HttpClient final : public HttpClientProtocol,
                         public platform::Actor,
                         public std::enable_shared_from_this<HttpClient> {
public:
    class Builder : public std::enable_shared_from_this<Builder> {
    public:
        static std::shared_ptr<Builder> make() { return std::make_shared<Builder>(); }
        Builder& add(HttpClientPluginPtr plugin);
        // Merges `headers` into each request's headers, replacing values of the same name.
        Builder& modifyRequest(HttpHeaders headers);
        std::shared_ptr<HttpClient> build() const;

        std::vector<HttpClientPluginPtr> plugins;
    };

    struct SessionConfig {
        NetworkRequestOptions options;
        friend bool operator<(const SessionConfig& a, const SessionConfig& b) {
            return a.options.rawValue < b.options.rawValue;
        }
    };

    explicit HttpClient(std::vector<HttpClientPluginPtr> plugins);

    platform::Task<HttpResponse> send(HttpRequest request) override;
    platform::Task<HttpResponse> download(HttpRequest request, platform::URL destination) override;

    // How many URL sessions the client has made so far.
    std::size_t sessionCount() const { return sessionByConfig_.size(); }

    // The platform request for `request`: URL with query, method, headers (User-Agent first, then
    // the request's, then the body's), time-out and in-memory body. Throws badURL.
    static platform::net::URLRequest makeURLRequest(const HttpRequest& request);

private:
    using ExecutorFactory = std::function<std::shared_ptr<RequestExecutor>(
        std::shared_ptr<platform::net::URLSession>, platform::net::URLRequest, const HttpRequest&)>;

    platform::Task<HttpResponse> exchange(HttpRequest request, ExecutorFactory factory);
    std::shared_ptr<platform::net::URLSession> session(NetworkRequestOptions options);

    std::map<SessionConfig, std::shared_ptr<platform::net::URLSession>> sessionByConfig_;
    const std::vector<HttpClientPluginPtr> plugins_;
};

}  // namespace mirevan
