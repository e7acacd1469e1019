#pragma once

#include <UI/Kit/AnimationTimeline.h>
#include <UI/Kit/CAAnimation.h>
#include <UI/Kit/UIView.h>

namespace platform::ui {

// A view animation prepared before it runs and steerable while it does: blocks of changes and
// completions are added, then startAnimation runs them together under one duration and timing
// curve. It can be paused, scrubbed (`setFractionComplete`), reversed and continued, or stopped
// where it is and finished at its start, its end or where it stands.
class UIViewPropertyAnimator : public std::enable_shared_from_this<UIViewPropertyAnimator> {
public:
    enum class State { inactive, active, stopped };
    using Position = AnimationTimeline::Position;

    UIViewPropertyAnimator(double duration, CAMediaTimingFunction curve)
        : duration_(duration), curve_(curve) {}
    UIViewPropertyAnimator(double duration, double dampingRatio)
        : duration_(duration), dampingRatio_(dampingRatio) {}
    ~UIViewPropertyAnimator();
    UIViewPropertyAnimator(const UIViewPropertyAnimator&) = delete;
    UIViewPropertyAnimator& operator=(const UIViewPropertyAnimator&) = delete;

    State state() const { return state_; }
    // Active and moving (not paused).
    bool isRunning() const;
    double duration() const { return duration_; }
    double delay() const { return delay_; }

    // Accepted until the animations have finished; while running they take the time that is left.
    void addAnimations(std::function<void()> animations);
    // Runs once the animations end, with where they ended.
    void addCompletion(std::function<void(Position)> completion);

    // Starts (or resumes a paused animator) after `delay` seconds.
    void startAnimation(double delay = 0);
    // Starts the animations if needed and holds them where they are.
    void pauseAnimation();
    // Resumes a paused animator: the rest takes `durationFactor` times the original duration's share
    // that is left (the share itself when 0), paced by `timing` when given.
    void continueAnimation(std::optional<CAMediaTimingFunction> timing = {}, double durationFactor = 0);
    // How far along the animations are, 0…1. Setting it on an inactive animator starts it paused.
    double fractionComplete() const;
    void setFractionComplete(double fraction);
    // Runs the animations back towards their start; a reversed animator ends at `start`.
    bool isReversed() const { return reversed_; }
    void setReversed(bool reversed);
    // Stops where the animations are now: the views keep what is drawn. Without finishing the
    // animator is done and no completion runs; otherwise it waits, stopped, for finishAnimation.
    void stopAnimation(bool withoutFinishing);
    // Only for a stopped animator: the views take the values of `position` and the completions run.
    void finishAnimation(Position position);

private:
    void runBlocks(std::vector<std::function<void()>> blocks, double duration, double delay);
    void ensureStarted(double delay);
    void ended(Position position);
    void holdWhileRunning();

    double duration_;
    double delay_ = 0;
    std::optional<CAMediaTimingFunction> curve_;
    std::optional<double> dampingRatio_;
    std::vector<std::function<void()>> animations_;
    std::vector<std::function<void(Position)>> completions_;
    std::shared_ptr<AnimationTimeline> timeline_;
    std::vector<AnimationTimeline::Settled> stoppedAt_;
    State state_ = State::inactive;
    bool reversed_ = false;
};

}  // namespace platform::ui
