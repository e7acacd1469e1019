#include <UI/DisplayLink.h>

#include <Runtime/Guard.h>
#include <Runtime/RunLoop.h>

#include <cmath>

namespace platform::ui {

DisplayLink::DisplayLink(std::function<void(DisplayLink&)> target)
    : target_(std::move(target)), clock_(Clock::shared()), self_(std::make_shared<DisplayLink*>(this)) {
    timestamp_ = clock_->uptime();
    scheduleNext();
}

DisplayLink::~DisplayLink() {
    invalidate();
}

void DisplayLink::setPaused(bool paused) {
    if (paused == paused_ || !isValid()) return;
    paused_ = paused;
    if (paused) {
        ++generation_;
        clock_->cancel(timer_);
        timer_ = 0;
    } else {
        scheduleNext();
    }
}

void DisplayLink::invalidate() {
    if (timer_) clock_->cancel(timer_);
    timer_ = 0;
    ++generation_;
    target_ = nullptr;
    *self_ = nullptr;
}

void DisplayLink::scheduleNext() {
    // Frames fall on multiples of the frame duration, like a display's refresh.
    double now = clock_->uptime();
    double next = (std::floor(now * kFramesPerSecond + 1e-9) + 1) / kFramesPerSecond;
    targetTimestamp_ = next;
    std::weak_ptr<DisplayLink*> weak = self_;
    std::uint64_t generation = ++generation_;
    timer_ = clock_->schedule(next, [weak, next, generation] {
        RunLoop::main()->post(platform::guard(weak, [next, generation](DisplayLink* self) {
            if (self) self->fire(next, generation);
        }));
    });
}

void DisplayLink::fire(double deadline, std::uint64_t generation) {
    if (generation != generation_ || paused_ || !isValid()) return;
    timer_ = 0;
    timestamp_ = deadline;
    targetTimestamp_ = deadline + kFrameDuration;
    auto target = target_;  // the target may invalidate the link
    target(*this);
    if (isValid() && !paused_ && !timer_) scheduleNext();
}

}  // namespace platform::ui
