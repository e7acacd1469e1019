#include <MirevanApi/ApiAccessibilityTracker.h>

#include <Networking/HttpLogger.h>

#include <Core/ErrorObject.h>
#include <Net/ConnectionState.h>
#include <Reactive/MapOperators.h>
#include <Reactive/Scheduler.h>
#include <Reactive/Sink.h>
#include <Reactive/TimingOperators.h>

namespace mirevan {

std::string_view rawValue(NetworkConnectionType type) {
    return type == NetworkConnectionType::ws ? "ws" : "HTTP";
}

std::optional<NetworkConnectionType> networkConnectionType(std::string_view raw) {
    if (raw == "ws") return NetworkConnectionType::ws;
    if (raw == "HTTP") return NetworkConnectionType::http;
    return std::nullopt;
}

bool ApiAccessibilityTracker::isReportable(const std::exception_ptr& error) {
    const auto e = platform::errorAs<platform::ErrorObject>(error);
    if (!e) return true;
    if (e->domain() == platform::kURLErrorDomain)
        return e->code() != platform::URLError::notConnectedToInternet &&
               e->code() != platform::URLError::cancelled;
    if (e->domain() == platform::kPOSIXErrorDomain)
        return e->code() != platform::POSIXErrorCode::socketNotConnected &&
               e->code() != platform::POSIXErrorCode::canceled;
    return true;
}

namespace {
std::int64_t errorCode(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return platform::ErrorObject::bridging(e).code();
    } catch (...) {
        return 0;
    }
}
}  // namespace

ApiAccessibilityTracker::ApiAccessibilityTracker(AnalyticsTrack track) {
    auto subscription =
        issuesStream | platform::filter([](const NetworkIssue& issue) { return isReportable(issue.error); }) |
        platform::throttle(600, platform::Scheduler::main(), true) |
        platform::sink([track = std::move(track)](const NetworkIssue& issue) {
            if (!track) return;
            track("Server connection failure", {{"connection", std::string(rawValue(issue.type))},
                                                {"code", errorCode(issue.error)},
                                                {"description", platform::describe(issue.error)}});
        });
    std::move(subscription).store(cancellables_);
}

platform::Task<HttpResult> ApiAccessibilityPlugin::process(HttpRequest, HttpResult result) {
    if (!result.isSuccess()) tracker_->issuesStream.send({NetworkConnectionType::http, result.error()});
    co_return result;
}

}  // namespace mirevan
