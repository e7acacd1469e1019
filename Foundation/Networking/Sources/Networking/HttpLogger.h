#pragma once

#include <Networking/HttpClientPlugin.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace mirevan {

// Writes every request and outcome as command-line-like text: the first line "GET > <url>", then
// one -H line per header and a -d line for the body, each on its own tab-indented line.
class HttpLogger : public HttpClientPlugin {
public:
    struct LogComponents {
        std::int64_t rawValue = 0;
        static constexpr LogComponents headers() { return {1}; }
        static constexpr LogComponents body() { return {2}; }
        static constexpr LogComponents all() { return {3}; }
        constexpr bool contains(LogComponents o) const { return (rawValue & o.rawValue) == o.rawValue; }
        friend constexpr bool operator==(LogComponents, LogComponents) = default;
    };

    // `maskedHeaders` compare without regard to letter case.
    HttpLogger(LogComponents logComponents, std::function<void(const std::string&)> logPrinter,
               std::set<std::string> maskedHeaders = {});

    void willSend(const platform::net::URLRequest& request) override;
    platform::Task<HttpResult> process(HttpRequest request, HttpResult result) override;

protected:
    // Body text as it is written in the "-d" line.
    virtual std::string bodyText(const platform::Data& body) const;
    // URL text as it is written in the first line.
    virtual std::string urlText(const std::string& url) const { return url; }

private:
    bool isMasked(const std::string& name) const;
    template <class Headers>
    void appendDetails(std::vector<std::string>& lines, const Headers& headers,
                       const platform::Data* body) const;

    LogComponents logComponents_;
    std::function<void(const std::string&)> logPrinter_;
    std::set<std::string> maskedHeaders_;
};

}  // namespace mirevan
