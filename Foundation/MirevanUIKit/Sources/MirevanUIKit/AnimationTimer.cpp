#include <MirevanUIKit/AnimationTimer.h>

#include <Runtime/Guard.h>
#include <Runtime/RunLoop.h>
#include <UI/DisplayLink.h>

namespace mirevan {

AnimationTimer::AnimationTimer() = default;

AnimationTimer::~AnimationTimer() {
    if (displayLink_) displayLink_->invalidate();
}

platform::AnyPublisher<std::optional<double>> AnimationTimer::time() const {
    return platform::eraseToAnyPublisher(time_);
}

void AnimationTimer::setPaused(bool paused) {
    isPaused_ = paused;
    if (displayLink_) displayLink_->setPaused(paused);
}

void AnimationTimer::start(std::optional<double> duration) {
    if (displayLink_) return;
    time_.send(0.0);
    duration_ = duration;
    displayLink_ = std::make_shared<platform::ui::DisplayLink>(
        platform::guard(weak_from_this(), &AnimationTimer::timerFired));
    displayLink_->setPaused(isPaused_);
}

void AnimationTimer::stop() {
    dropLink();
    duration_.reset();
    time_.send(std::nullopt);
}

void AnimationTimer::timerFired(platform::ui::DisplayLink& link) {
    const auto current = time_.value();
    if (!duration_ || !current) {
        dropLink();
        return;
    }
    const double next = *current + link.targetTimestamp() - link.timestamp();
    if (next < *duration_) {
        time_.send(next);
        return;
    }
    time_.send(*duration_);
    dropLink();
}

void AnimationTimer::dropLink() {
    if (!displayLink_) return;
    displayLink_->invalidate();
    // The link may be the one calling us: it goes once its call has returned.
    platform::RunLoop::main()->post([link = std::move(displayLink_)] {});
}

}  // namespace mirevan
