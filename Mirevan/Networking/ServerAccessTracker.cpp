#include <Mirevan/Networking/ServerAccessTracker.h>

#include <Mirevan/Networking/ErrorClassification.h>

#include <Runtime/Clock.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/RunLoop.h>

namespace mirevan {

namespace {
constexpr double kReportInterval = 600;
}

const std::shared_ptr<ServerAccessTracker>& ServerAccessTracker::shared() {
    static const auto tracker = std::make_shared<ServerAccessTracker>();
    return tracker;
}

void ServerAccessTracker::trackAccess(ServerAccessType type, const platform::ErrorObject& error) {
    if (platform::RunLoop::isMainThread()) return track(type, error);
    platform::DispatchQueue::main()->async(
        weak_from_this(), [type, error](ServerAccessTracker& self) { self.track(type, error); });
}

void ServerAccessTracker::track(ServerAccessType type, const platform::ErrorObject& error) {
    const double now = platform::Clock::shared()->now();
    if (isNetworkConnectionError(error)) return;
    if (now - lastTrackingTime_ < kReportInterval) return;
    lastTrackingTime_ = now;
    if (track_)
        track_("Server connection failure",
               {{"connection", std::string(type == ServerAccessType::http ? "http" : "ws")},
                {"code", error.code()},
                {"description", error.localizedDescription()}});
}

}  // namespace mirevan
