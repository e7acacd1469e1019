#pragma once

#include <Runtime/Clock.h>

#include <functional>
#include <memory>

namespace platform::ui {

// Calls its target on the main run loop once a frame (60 Hz) on the platform clock. `timestamp` is
// the time of the frame being handled, `targetTimestamp` the time of the next one (clock uptime).
// Paused links keep their place in the frame grid; an invalidated link never fires again.
class DisplayLink {
public:
    static constexpr double kFramesPerSecond = 60;
    static constexpr double kFrameDuration = 1 / kFramesPerSecond;

    explicit DisplayLink(std::function<void(DisplayLink&)> target);
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    double timestamp() const { return timestamp_; }
    double targetTimestamp() const { return targetTimestamp_; }
    double duration() const { return kFrameDuration; }

    bool isPaused() const { return paused_; }
    void setPaused(bool paused);
    void invalidate();
    bool isValid() const { return target_ != nullptr; }

private:
    void scheduleNext();
    void fire(double deadline, std::uint64_t generation);

    std::function<void(DisplayLink&)> target_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<DisplayLink*> self_;
    TimerId timer_ = 0;
    std::uint64_t generation_ = 0;  // a frame posted before a pause or an invalidation is dropped
    double timestamp_ = 0;
    double targetTimestamp_ = 0;
    bool paused_ = false;
};

}  // namespace platform::ui
