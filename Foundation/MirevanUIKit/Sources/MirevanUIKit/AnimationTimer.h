#pragma once

#include <Reactive/AnyPublisher.h>
#include <Reactive/CurrentValueSubject.h>

#include <memory>
#include <optional>

namespace platform::ui {
class DisplayLink;
}

namespace mirevan {

// Counts seconds from 0 up to a duration, one display frame at a time, and publishes the count
// (nil after a stop). Time does not pass while paused, and frames the display skips do not count.
// Main thread only; make it with std::make_shared, since its display link reaches it weakly: a timer
// that is dropped while counting stops with it.
class AnimationTimer : public std::enable_shared_from_this<AnimationTimer> {
public:
    AnimationTimer();
    ~AnimationTimer();
    AnimationTimer(const AnimationTimer&) = delete;
    AnimationTimer& operator=(const AnimationTimer&) = delete;

    // The count: the current value at once, then every change.
    platform::AnyPublisher<std::optional<double>> time() const;
    std::optional<double> currentTime() const { return time_.value(); }

    bool isPaused() const { return isPaused_; }
    void setPaused(bool paused);
    bool isActive() const { return duration_.has_value(); }
    std::optional<double> duration() const { return duration_; }
    bool isCounting() const { return displayLink_ != nullptr; }

    // Starts counting from 0; a running count is neither restarted nor given the new duration.
    void start(std::optional<double> duration);
    void stop();

private:
    void timerFired(platform::ui::DisplayLink& link);
    void dropLink();

    platform::CurrentValueSubject<std::optional<double>> time_{std::optional<double>(0.0)};
    std::shared_ptr<platform::ui::DisplayLink> displayLink_;
    bool isPaused_ = false;
    std::optional<double> duration_;
};

}  // namespace mirevan
