#pragma once

#include <MirevanApi/AnalyticsEvent.h>

#include <Core/ErrorObject.h>

#include <memory>

namespace mirevan {

enum class ServerAccessType : int { http = 0, webSocket = 1 };

// Reports failures to reach the backend as the analytics event "Server connection failure", at
// most once every ten minutes and never for connectivity problems of the device (offline, timed
// out, connection lost...). State lives on the main thread.
class ServerAccessTracker : public std::enable_shared_from_this<ServerAccessTracker> {
public:
    static const std::shared_ptr<ServerAccessTracker>& shared();

    explicit ServerAccessTracker(AnalyticsTrack track = {}) : track_(std::move(track)) {}
    void setTrack(AnalyticsTrack track) { track_ = std::move(track); }

    // From any thread; counted on the main thread (the tracker must be held by a shared pointer).
    void trackAccess(ServerAccessType type, const platform::ErrorObject& error);

    double lastTrackingTime() const { return lastTrackingTime_; }

private:
    void track(ServerAccessType type, const platform::ErrorObject& error);

    AnalyticsTrack track_;
    double lastTrackingTime_ = 0;
};

using QZServerAccessTracker = ServerAccessTracker;

}  // namespace mirevan
