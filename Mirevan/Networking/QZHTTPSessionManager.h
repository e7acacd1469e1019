#pragma once

#include <Mirevan/Networking/NetworkLoader/QZHTTPClient.h>

#include <Core/Data.h>
#include <Core/ErrorObject.h>
#include <Core/JSONValue.h>
#include <Core/URL.h>
#include <Reactive/SignalProducer.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform::net {
class URLSession;
struct URLRequest;
}  // namespace platform::net

namespace mirevan {

class ServerAccessTracker;

// The HTTP status of a failed request's answer, in its error whatever the body held.
inline constexpr std::string_view kQZErrorFailingResponseStatusCodeKey =
    "QZErrorFailingResponseStatusCodeKey";
// The body of a failed request's answer when it was a JSON object, as its text.
inline constexpr std::string_view kQZErrorFailingResponseBodyKey = "QZErrorFailingResponseBodyKey";

enum class QZHTTPMethod : int { POST = 0, PATCH = 1, DELETE = 2, GET = 3, PUT = 4 };

const char* httpMethodName(QZHTTPMethod method);

// What a request answers: the decoded body, or nothing for a successful answer without a body
// (such as 204).
using QZHTTPResult = std::optional<QZResponseObject>;
using QZHTTPSignal = platform::SignalProducer<QZHTTPResult, platform::ErrorObject>;

// Who the manager works for, read at the moment of each request.
struct QZHTTPSessionDependencies {
    std::function<std::string()> userId;
    std::function<std::string()> authToken;
    std::function<std::string()> deviceId;
    // The local logout after a 401 answer to a request of the user still signed in.
    std::function<void()> innerLogout;
    std::shared_ptr<ServerAccessTracker> accessTracker;
    // The shared constant of the "X-Timestamp-Hash" header; absent: the app's setting
    // "MirevanRequestHashPrefix", the same one the newer API client uses.
    std::optional<std::string> requestHashConstant;
};

// The transport under the object layer's REST client: one call becomes one request, stamped with
// the user, device and authenticity headers, logged, tracked when it fails, and one replayed
// signal of its decoded answer delivered on the main queue. Server errors carry the server's
// message and codes; a 401 of the signed-in user logs that user out.
class QZHTTPSessionManager : public std::enable_shared_from_this<QZHTTPSessionManager> {
public:
    static constexpr double kTimeoutInterval = 10;

    // `baseURL` gains a terminal slash when its path lacks one, so paths resolve beneath it.
    QZHTTPSessionManager(platform::URL baseURL, QZHTTPSessionDependencies dependencies,
                         std::shared_ptr<platform::net::URLSession> session = nullptr);
    ~QZHTTPSessionManager();

    const platform::URL& baseURL() const { return baseURL_; }
    // Headers every request carries besides the authorizing ones ("Accept", "Content-Type",
    // "Accept-Encoding").
    std::map<std::string, std::string>& defaultHeaders() { return defaultHeaders_; }

    void fillRequestWithAuthorizingHTTPHeaderFields(platform::net::URLRequest& request) const;

    // Starts at once. Parameters of GET requests go into the query string, of every other method
    // into a JSON body; `body` replaces that body; `additionalHeaders` replace headers of the same name.
    QZHTTPSignal doRequest(QZHTTPMethod method, const std::string& path,
                           const platform::JSONValue* parameters = nullptr,
                           std::optional<platform::Data> body = std::nullopt,
                           const std::map<std::string, std::string>& additionalHeaders = {});

    // A stamped request for `path` that a caller runs itself.
    platform::net::URLRequest request(QZHTTPMethod method, const std::string& path) const;

    bool rejectsEachRequestDev() const { return rejectsEachRequestDev_; }
    void setRejectsEachRequestDev(bool rejects) { rejectsEachRequestDev_ = rejects; }

private:
    QZHTTPSignal buildRejectedSignal(const std::string& url, QZHTTPMethod method) const;

    platform::URL baseURL_;
    QZHTTPSessionDependencies dependencies_;
    std::string requestHashConstant_;
    std::shared_ptr<platform::net::URLSession> session_;
    std::map<std::string, std::string> defaultHeaders_;
    bool rejectsEachRequestDev_ = false;
};

}  // namespace mirevan
