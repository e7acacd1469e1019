#include <Mirevan/Networking/QZHTTPSessionManager.h>

#include <Mirevan/Networking/QZGifResponseSerializer.h>
#include <Mirevan/Networking/ServerAccessTracker.h>

#include <Logger/Logger.h>
#include <MirevanApi/ApiClientFactory.h>
#include <Networking/AppInfo.h>
#include <Utilities/LogMasking.h>

#include <Core/DeviceInfo.h>
#include <Core/Digest.h>
#include <Core/JSONDecoder.h>
#include <Core/JSONText.h>
#include <Core/PercentEncoding.h>
#include <Net/URLRequest.h>
#include <Net/URLSession.h>
#include <Net/URLSessionConfiguration.h>
#include <Reactive/Signal.h>
#include <Runtime/DispatchQueue.h>

#include <nlohmann/json.hpp>

namespace mirevan {

using platform::ErrorObject;
using platform::JSONValue;
using platform::net::URLRequest;

const char* httpMethodName(QZHTTPMethod method) {
    switch (method) {
        case QZHTTPMethod::POST:
            return "POST";
        case QZHTTPMethod::PATCH:
            return "PATCH";
        case QZHTTPMethod::DELETE:
            return "DELETE";
        case QZHTTPMethod::GET:
            return "GET";
        case QZHTTPMethod::PUT:
            return "PUT";
    }
    throw std::logic_error("Unhandled");
}

namespace {

std::string suppliedValue(const std::function<std::string()>& source) {
    return source ? source() : std::string();
}

std::string queryValue(const JSONValue& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

std::string queryString(const JSONValue& parameters) {
    std::string query;
    for (const auto& [key, value] : parameters.items()) {
        if (value.is_null()) continue;
        if (!query.empty()) query += '&';
        query +=
            platform::addingPercentEncoding(key, platform::URLCharacterSet::queryItemName) + '=' +
            platform::addingPercentEncoding(queryValue(value), platform::URLCharacterSet::queryItemValue);
    }
    return query;
}

bool isJSON(const std::optional<std::string>& contentType) {
    return contentType && contentType->find("json") != std::string::npos;
}

// The failure of a non-2xx answer, with what the server's error body says.
ErrorObject serverFailure(const platform::net::HTTPURLResponse& response, const platform::Data& body) {
    ErrorObject::UserInfo info{
        {std::string(platform::kURLErrorFailingURLStringErrorKey), response.url.absoluteString()},
        {std::string(kQZErrorFailingResponseStatusCodeKey), std::to_string(response.statusCode)}};
    ErrorObject transport(std::string(platform::kURLErrorDomain), platform::URLError::badServerResponse,
                          info);
    JSONValue json;
    try {
        json = platform::parseJSON(body.view());
    } catch (const platform::DecodingError&) {
        return transport;
    }
    if (!json.is_object()) return transport;
    std::string message;
    if (auto found = json.find("error_message"); found != json.end() && !found->is_null())
        message = found->is_string() ? found->get<std::string>() : found->dump();
    else
        message = transport.localizedDescription();
    std::int64_t code = 0;
    if (auto found = json.find("error_code"); found != json.end() && found->is_number())
        code = found->get<std::int64_t>();
    info[std::string(kQZErrorServerMessageKey)] = message;
    info[std::string(platform::kLocalizedDescriptionKey)] = message;
    info[std::string(kQZErrorServerStatusCodeKey)] = std::to_string(response.statusCode);
    info[std::string(kQZErrorServerErrorCodeKey)] = std::to_string(code);
    info[std::string(kQZErrorFailingResponseBodyKey)] = std::string(body.view());
    return ErrorObject(transport.domain(), transport.code(), std::move(info));
}

}  // namespace

QZHTTPSessionManager::QZHTTPSessionManager(platform::URL baseURL, QZHTTPSessionDependencies dependencies,
                                           std::shared_ptr<platform::net::URLSession> session)
    : baseURL_(std::move(baseURL)), dependencies_(std::move(dependencies)), session_(std::move(session)) {
    if (!baseURL_.percentEncodedPath().empty() && !baseURL_.hasDirectoryPath())
        baseURL_ = *platform::URL::parse(baseURL_.absoluteString() + "/");
    requestHashConstant_ = dependencies_.requestHashConstant
                               ? *dependencies_.requestHashConstant
                               : AppInfo::infoValue(kRequestHashPrefixInfoKey).value_or("");
    if (!session_) {
        auto configuration = platform::net::URLSessionConfiguration::defaultConfiguration();
        session_ = platform::net::URLSession::make(configuration, platform::DispatchQueue::main());
    }
    if (!dependencies_.accessTracker) dependencies_.accessTracker = ServerAccessTracker::shared();
    defaultHeaders_ = {
        {"Accept", "application/json"}, {"Content-Type", "application/json"}, {"Accept-Encoding", "gzip"}};
}

QZHTTPSessionManager::~QZHTTPSessionManager() = default;

void QZHTTPSessionManager::fillRequestWithAuthorizingHTTPHeaderFields(URLRequest& request) const {
    auto present = [](std::string value) {
        return value.empty() ? std::nullopt : std::optional<std::string>(std::move(value));
    };
    const std::string deviceId = suppliedValue(dependencies_.deviceId);
    request.setValue(present(suppliedValue(dependencies_.userId)), "X-User-Id");
    request.setValue(present(suppliedValue(dependencies_.authToken)), "X-Auth-Token");
    request.setValue(present(deviceId), "X-Device-Id");
    request.setValue("ios", "X-Device-Type");
    request.setValue(present(platform::DeviceInfo::model()), "X-Device");
    request.setValue(present(platform::DeviceInfo::systemVersion()), "X-Os-Version");
    request.setValue(present(AppInfo::version()), "X-App-Version");
    request.setValue(platform::md5Hex(requestHashConstant_ + deviceId), "X-Timestamp-Hash");
}

URLRequest QZHTTPSessionManager::request(QZHTTPMethod method, const std::string& path) const {
    const auto url = platform::URL::parse(baseURL_.absoluteString() + path);
    if (!url)
        throw ErrorObject::urlError(platform::URLError::badURL,
                                    {{std::string(platform::kURLErrorFailingURLStringErrorKey), path}});
    URLRequest request(*url, URLRequest::CachePolicy::useProtocolCachePolicy, kTimeoutInterval);
    request.httpMethod = httpMethodName(method);
    for (const auto& [name, value] : defaultHeaders_) request.setValue(value, name);
    fillRequestWithAuthorizingHTTPHeaderFields(request);
    return request;
}

QZHTTPSignal QZHTTPSessionManager::buildRejectedSignal(const std::string& url, QZHTTPMethod method) const {
    LogInfo(std::string("Rejected for test purposes ") + httpMethodName(method) + " > " + loggableURL(url),
            LogCategoryFlag::network);
    return QZHTTPSignal::error(ErrorObject::urlError(
        platform::URLError::notConnectedToInternet,
        {{std::string(platform::kLocalizedDescriptionKey), "Dev property rejectsEachRequestDev is ON."}}));
}

QZHTTPSignal QZHTTPSessionManager::doRequest(QZHTTPMethod method, const std::string& path,
                                             const JSONValue* parameters, std::optional<platform::Data> body,
                                             const std::map<std::string, std::string>& additionalHeaders) {
    std::string target = path;
    if (method == QZHTTPMethod::GET && parameters && parameters->is_object() && !parameters->empty()) {
        const std::string query = queryString(*parameters);
        if (!query.empty()) target += (target.find('?') == std::string::npos ? "?" : "&") + query;
    }
    if (rejectsEachRequestDev_) return buildRejectedSignal(baseURL_.absoluteString() + target, method);

    std::optional<URLRequest> built;
    try {
        built = request(method, target);
    } catch (const ErrorObject& error) {
        return QZHTTPSignal::error(error);
    }
    for (const auto& [name, value] : additionalHeaders) built->setValue(value, name);
    if (method != QZHTTPMethod::GET && parameters) built->httpBody = platform::Data(parameters->dump());
    if (body) built->httpBody = std::move(body);

    auto [signal, observer] = platform::Signal<QZHTTPResult, ErrorObject>::pipe();
    auto replayed = QZHTTPSignal(signal).replay();

    const std::string methodName = built->httpMethod;
    const std::string url = built->url.absoluteString();
    const std::string shownURL = loggableURL(url);
    const std::string requestUserId = built->value("X-User-Id").value_or("");
    const std::string requestToken = built->value("X-Auth-Token").value_or("");
    LogInfo(methodName + " > " + shownURL, LogCategoryFlag::network);
    std::weak_ptr<QZHTTPSessionManager> weak = weak_from_this();
    auto tracker = dependencies_.accessTracker;
    auto task = session_->dataTask(*built, [weak, tracker, observer = observer, url, shownURL, requestUserId,
                                            requestToken](platform::net::URLSessionTaskResult result) {
        std::optional<ErrorObject> failure = result.error;
        if (!failure && result.response &&
            (result.response->statusCode < 200 || result.response->statusCode > 299))
            failure = serverFailure(*result.response, result.data);
        if (failure) {
            tracker->trackAccess(ServerAccessType::http, *failure);
            LogInfo("< " + shownURL + " with error: " + failure->localizedDescription(),
                    LogCategoryFlag::network);
            if (result.response && result.response->statusCode == 401) {
                platform::DispatchQueue::main()->async(
                    weak, [requestUserId, requestToken,
                           status = result.response->statusCode](QZHTTPSessionManager& self) {
                        // Only the login the server refused is logged out: not whoever signed in
                        // since, nor the same user's newer login.
                        const std::string current = suppliedValue(self.dependencies_.userId);
                        if (current.empty() || current != requestUserId) return;
                        if (suppliedValue(self.dependencies_.authToken) != requestToken) return;
                        LogInfo("performing logout because of response code " + std::to_string(status),
                                LogCategoryFlag::network);
                        if (self.dependencies_.innerLogout) self.dependencies_.innerLogout();
                    });
            }
            return observer.sendFailed(*failure);
        }
        LogInfo("< " + shownURL, LogCategoryFlag::network);
        QZHTTPResult answer;
        if (!result.data.empty()) {
            const auto contentType = result.response ? result.response->value("Content-Type") : std::nullopt;
            if (isJSON(contentType)) {
                try {
                    answer = std::make_shared<const platform::JSONDocument>(
                        platform::JSONDocument::parse(result.data.view()));
                } catch (const std::exception&) {
                    return observer.sendFailed(ErrorObject::urlError(
                        platform::URLError::cannotParseResponse,
                        {{std::string(platform::kURLErrorFailingURLStringErrorKey), url}}));
                }
            } else if (auto gif = result.response ? QZGifResponseSerializer().responseObject(*result.response,
                                                                                             result.data)
                                                  : std::nullopt) {
                answer = std::move(*gif);
            } else {
                answer = result.data;
            }
        }
        observer.send(std::move(answer));
        observer.sendCompleted();
    });
    task->resume();
    return replayed;
}

}  // namespace mirevan
