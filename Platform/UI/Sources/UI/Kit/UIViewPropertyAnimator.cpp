#include <UI/Kit/UIViewPropertyAnimator.h>

#include <Runtime/Diagnostics.h>

#include <algorithm>
#include <utility>

namespace platform::ui {

UIViewPropertyAnimator::~UIViewPropertyAnimator() {
    // Only a paused animator can go before its end (a running one holds itself): its views keep
    // what is drawn.
    if (timeline_ && !timeline_->hasEnded()) {
        timeline_->onEnd = nullptr;
        timeline_->end(Position::current);
    }
}

void UIViewPropertyAnimator::holdWhileRunning() {
    if (!timeline_) return;
    // While it moves the animator keeps itself, so that its completions run however its owner
    // holds it; paused, it lives as long as its owner keeps it.
    if (timeline_->isPaused()) {
        std::weak_ptr<UIViewPropertyAnimator> weak = weak_from_this();
        timeline_->onEnd = [weak](Position position) {
            if (auto self = weak.lock()) self->ended(position);
        };
    } else {
        timeline_->onEnd = [self = shared_from_this()](Position position) { self->ended(position); };
    }
}

bool UIViewPropertyAnimator::isRunning() const {
    return state_ == State::active && timeline_ && !timeline_->isPaused();
}

void UIViewPropertyAnimator::runBlocks(std::vector<std::function<void()>> blocks, double duration,
                                       double delay) {
    AnimationTimeline::Scope scope(timeline_);
    auto run = [&blocks] {
        for (auto& b : blocks) b();
    };
    if (dampingRatio_) {
        UIView::animate(duration, delay, *dampingRatio_, 0, UIViewAnimationOptions::none, run);
        return;
    }
    CATransaction::begin();
    CATransaction::setAnimationTimingFunction(curve_);
    UIView::animate(duration, delay, UIViewAnimationOptions::none, run);
    CATransaction::commit();
}

void UIViewPropertyAnimator::ensureStarted(double delay) {
    if (state_ != State::inactive) return;
    state_ = State::active;
    delay_ = std::max(0.0, delay);
    timeline_ = std::make_shared<AnimationTimeline>();
    timeline_->setMinimumDuration(delay_ + duration_);
    runBlocks(std::exchange(animations_, {}), duration_, delay_);
    if (reversed_) timeline_->setTime(timeline_->duration());
}

void UIViewPropertyAnimator::addAnimations(std::function<void()> animations) {
    if (!animations || state_ == State::stopped) return;
    if (state_ == State::inactive) {
        animations_.push_back(std::move(animations));
        return;
    }
    // Added while active: from what is drawn now to the new values, over the time that is left.
    double left = std::max(0.0, timeline_->duration() - timeline_->time());
    runBlocks({std::move(animations)}, left, 0);
}

void UIViewPropertyAnimator::addCompletion(std::function<void(Position)> completion) {
    if (completion) completions_.push_back(std::move(completion));
}

void UIViewPropertyAnimator::startAnimation(double delay) {
    if (state_ == State::stopped) {
        reportDiagnostic(DiagnosticLevel::warning,
                         "A stopped property animator cannot start again; finish it first");
        return;
    }
    if (state_ == State::inactive) ensureStarted(delay);
    if (!timeline_->isPaused()) return;
    timeline_->play(reversed_ ? -1 : 1);
    holdWhileRunning();
}

void UIViewPropertyAnimator::pauseAnimation() {
    if (state_ == State::stopped) return;
    ensureStarted(0);
    timeline_->pause();
    holdWhileRunning();
}

void UIViewPropertyAnimator::continueAnimation(std::optional<CAMediaTimingFunction> timing,
                                               double durationFactor) {
    if (state_ != State::active) {
        reportDiagnostic(DiagnosticLevel::warning, "Only an active property animator can continue");
        return;
    }
    double speed = durationFactor > 0 ? 1 / durationFactor : 1;
    timeline_->play(reversed_ ? -speed : speed, timing);
    holdWhileRunning();
}

double UIViewPropertyAnimator::fractionComplete() const {
    if (state_ == State::inactive || !timeline_ || duration_ <= 0) return state_ == State::inactive ? 0 : 1;
    return std::clamp((timeline_->time() - delay_) / duration_, 0.0, 1.0);
}

void UIViewPropertyAnimator::setFractionComplete(double fraction) {
    if (state_ == State::stopped) return;
    ensureStarted(0);
    timeline_->pause();
    holdWhileRunning();
    timeline_->setTime(delay_ + std::clamp(fraction, 0.0, 1.0) * duration_);
}

void UIViewPropertyAnimator::setReversed(bool reversed) {
    if (reversed == reversed_) return;
    reversed_ = reversed;
    if (state_ == State::active && !timeline_->isPaused()) timeline_->play(-timeline_->speed());
}

void UIViewPropertyAnimator::stopAnimation(bool withoutFinishing) {
    if (state_ != State::active) return;
    auto keep = shared_from_this();  // the running timeline may hold the last reference
    auto timeline = std::move(timeline_);
    timeline->onEnd = nullptr;
    stoppedAt_ = timeline->end(Position::current);
    if (withoutFinishing) {
        state_ = State::inactive;
        stoppedAt_.clear();
        completions_.clear();
        return;
    }
    state_ = State::stopped;
}

void UIViewPropertyAnimator::finishAnimation(Position position) {
    if (state_ != State::stopped) {
        reportDiagnostic(DiagnosticLevel::warning, "Only a stopped property animator can be finished");
        return;
    }
    AnimationTimeline::settle(stoppedAt_, position);
    stoppedAt_.clear();
    ended(position);
}

void UIViewPropertyAnimator::ended(Position position) {
    state_ = State::inactive;
    timeline_.reset();
    auto keep = shared_from_this();
    auto completions = std::exchange(completions_, {});
    for (auto& c : completions) c(position);
}

}  // namespace platform::ui
