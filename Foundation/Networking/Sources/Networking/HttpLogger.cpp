#include <Networking/HttpLogger.h>

#include <Core/ErrorObject.h>
#include <Core/Utf8.h>

#include <algorithm>
#include <cctype>

namespace mirevan {

namespace {

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string join(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += " \\\n\t";
        text += lines[i];
    }
    return text;
}

}  // namespace

HttpLogger::HttpLogger(LogComponents logComponents, std::function<void(const std::string&)> logPrinter,
                       std::set<std::string> maskedHeaders)
    : logComponents_(logComponents), logPrinter_(std::move(logPrinter)) {
    for (const auto& name : maskedHeaders) maskedHeaders_.insert(lowercased(name));
}

bool HttpLogger::isMasked(const std::string& name) const {
    return maskedHeaders_.count(lowercased(name)) > 0;
}

std::string HttpLogger::bodyText(const platform::Data& body) const {
    return platform::utf8Lossy(body.view());
}

template <class Headers>
void HttpLogger::appendDetails(std::vector<std::string>& lines, const Headers& headers,
                               const platform::Data* body) const {
    if (logComponents_.contains(LogComponents::headers())) {
        for (const auto& [key, value] : headers) {
            const std::string name = [](const auto& k) {
                if constexpr (std::is_same_v<std::decay_t<decltype(k)>, HttpHeaderKey>)
                    return k.rawValue;
                else
                    return std::string(k);
            }(key);
            lines.push_back("-H \"" + name + ": " +
                            (isMasked(name) ? std::string("***") : std::string(value)) + "\"");
        }
    }
    if (logComponents_.contains(LogComponents::body()) && body)
        lines.push_back("-d \"" + bodyText(*body) + "\"");
}

void HttpLogger::willSend(const platform::net::URLRequest& request) {
    if (request.httpMethod.empty() || request.url.absoluteString().empty()) return;
    std::vector<std::string> lines{request.httpMethod + " > " + urlText(request.url.absoluteString())};
    appendDetails(lines, request.allHTTPHeaderFields, request.httpBody ? &*request.httpBody : nullptr);
    logPrinter_(join(lines));
}

platform::Task<HttpResult> HttpLogger::process(HttpRequest request, HttpResult result) {
    if (const auto* response = result.response()) {
        std::vector<std::string> lines{"< " + std::to_string(response->statusCode) + " " +
                                       urlText(request.url.absoluteString())};
        appendDetails(lines, response->headers, &response->data);
        logPrinter_(join(lines));
    } else {
        logPrinter_("< FAIL: " + urlText(request.url.absoluteString()) +
                    " with error: " + platform::describe(result.error()));
    }
    co_return result;
}

}  // namespace mirevan
