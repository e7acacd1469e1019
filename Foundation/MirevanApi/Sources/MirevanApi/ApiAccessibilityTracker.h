#pragma once

#include <MirevanApi/AnalyticsEvent.h>

#include <Networking/HttpClientPlugin.h>

#include <Reactive/CancellableSet.h>
#include <Reactive/PassthroughSubject.h>

#include <exception>
#include <optional>
#include <string_view>

namespace mirevan {

enum class NetworkConnectionType { ws, http };

std::string_view rawValue(NetworkConnectionType type);
std::optional<NetworkConnectionType> networkConnectionType(std::string_view raw);

// Counts failed exchanges of the REST and socket clients and reports them as the analytics event
// "Server connection failure", at most once per ten minutes (the latest of a window), from the
// main queue. Offline and cancelled failures are not reported.
class ApiAccessibilityTracker {
public:
    struct NetworkIssue {
        NetworkConnectionType type;
        std::exception_ptr error;
    };

    explicit ApiAccessibilityTracker(AnalyticsTrack track);

    // Whether a failure says more than "offline" or "cancelled".
    static bool isReportable(const std::exception_ptr& error);

    platform::PassthroughSubject<NetworkIssue> issuesStream;

private:
    platform::CancellableSet cancellables_;
};

// Reports every failed transfer of its client to the tracker.
class ApiAccessibilityPlugin final : public HttpClientPlugin {
public:
    explicit ApiAccessibilityPlugin(std::shared_ptr<ApiAccessibilityTracker> tracker)
        : tracker_(std::move(tracker)) {}
    platform::Task<HttpResult> process(HttpRequest request, HttpResult result) override;

private:
    std::shared_ptr<ApiAccessibilityTracker> tracker_;
};

}  // namespace mirevan
