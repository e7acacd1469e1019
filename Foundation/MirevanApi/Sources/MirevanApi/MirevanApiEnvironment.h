#pragma once

#include <Networking/ApiRequest.h>

#include <string>

namespace mirevan {

// The backend: scheme, API version and host; request paths go under "/api/mobile/<version>/".
struct MirevanApiEnvironment final : ApiEnvironment {
    std::string httpScheme = "https";
    std::string httpApiVersion = "1.5";
    std::string hostName;

    explicit MirevanApiEnvironment(std::string host) : hostName(std::move(host)) {}

    static const MirevanApiEnvironment& production();
    static const MirevanApiEnvironment& japan();

    std::string scheme() const override { return httpScheme; }
    std::string host() const override { return hostName; }
    std::string path(const ApiRequestBase& request) const override {
        return "/api/mobile/" + httpApiVersion + "/" + request.path();
    }

    friend bool operator==(const MirevanApiEnvironment& a, const MirevanApiEnvironment& b) {
        return a.httpScheme == b.httpScheme && a.httpApiVersion == b.httpApiVersion &&
               a.hostName == b.hostName;
    }
};

}  // namespace mirevan
