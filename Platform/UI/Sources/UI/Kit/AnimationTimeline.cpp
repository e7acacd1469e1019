#include <UI/Kit/AnimationTimeline.h>

#include <UI/Kit/CAAnimation.h>
#include <UI/Kit/CALayer.h>

#include <Runtime/Clock.h>
#include <Runtime/Guard.h>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

std::vector<std::shared_ptr<AnimationTimeline>>& scopes() {
    static std::vector<std::shared_ptr<AnimationTimeline>> stack;
    return stack;
}

double uptime() {
    return Clock::shared()->uptime();
}

constexpr double kEpsilon = 1e-6;  // seconds

// The value an animation starts from, where it names one.
std::optional<LayerValue> startValue(const CAAnimation& animation) {
    if (auto* basic = dynamic_cast<const CABasicAnimation*>(&animation)) return basic->fromValue;
    if (auto* keyframes = dynamic_cast<const CAKeyframeAnimation*>(&animation);
        keyframes && !keyframes->values.empty())
        return keyframes->values.front();
    return std::nullopt;
}

}  // namespace

AnimationTimeline::Scope::Scope(std::shared_ptr<AnimationTimeline> timeline) {
    scopes().push_back(std::move(timeline));
}
AnimationTimeline::Scope::~Scope() {
    scopes().pop_back();
}

std::shared_ptr<AnimationTimeline> AnimationTimeline::current() {
    for (auto it = scopes().rbegin(); it != scopes().rend(); ++it)
        if (*it && !(*it)->ended_) return *it;
    return nullptr;
}

double AnimationTimeline::time() const {
    if (paused_) return base_;
    double moved = (uptime() - anchor_) * speed_;
    if (pace_ && paceSpan_ > 0) {
        double u = std::clamp(std::abs(moved) / paceSpan_, 0.0, 1.0);
        moved = std::copysign(pace_->value(u) * paceSpan_, speed_);
    }
    return std::clamp(base_ + moved, 0.0, duration());
}

double AnimationTimeline::duration() const {
    double end = minimumDuration_;
    for (auto& e : entries_) {
        double active = e.animation->activeDuration();
        if (std::isfinite(active)) end = std::max(end, e.animation->beginTime + active);
    }
    return end;
}

void AnimationTimeline::setMinimumDuration(double seconds) {
    minimumDuration_ = std::max(0.0, seconds);
    scheduleEnd();
}

void AnimationTimeline::pause() {
    if (paused_) return;
    base_ = std::clamp(time(), 0.0, duration());
    paused_ = true;
    pace_.reset();
    timer_.stop();
    redraw();
}

void AnimationTimeline::setTime(double seconds) {
    base_ = std::clamp(seconds, 0.0, duration());
    anchor_ = uptime();
    pace_.reset();
    redraw();
    scheduleEnd();
}

void AnimationTimeline::play(double speed, std::optional<CAMediaTimingFunction> pace) {
    if (ended_) return;
    base_ = std::clamp(time(), 0.0, duration());
    anchor_ = uptime();
    speed_ = speed == 0 ? 1 : speed;
    pace_ = pace;
    paceSpan_ = speed_ > 0 ? duration() - base_ : base_;
    paused_ = false;
    redraw();
    scheduleEnd();
}

void AnimationTimeline::adopt(CALayer& layer, std::shared_ptr<CAAnimation> animation) {
    entries_.push_back({layer.weak_from_this(), std::move(animation)});
    scheduleEnd();
}

void AnimationTimeline::redraw() {
    double now = uptime();
    for (auto& e : entries_)
        if (auto layer = e.layer.lock()) layer->timelineMoved(now);
}

void AnimationTimeline::scheduleEnd() {
    if (paused_ || ended_) return;
    double left = pace_ ? anchor_ + paceSpan_ / std::abs(speed_) - uptime()
                        : (speed_ > 0 ? duration() - time() : time()) / std::abs(speed_);
    left = std::max(0.0, left);
    deadline_ = uptime() + left;
    // A hair early: sums of clock steps round either way.
    timer_.start(std::max(0.0, left - kEpsilon),
                 platform::guard(weak_from_this(), &AnimationTimeline::reachEnd));
}

void AnimationTimeline::reachEnd() {
    if (paused_ || ended_) return;
    if (uptime() < deadline_ - 2 * kEpsilon) return scheduleEnd();
    end(speed_ > 0 ? Position::end : Position::start);
}

std::vector<AnimationTimeline::Settled> AnimationTimeline::end(Position position) {
    if (ended_) return {};
    base_ = time();
    ended_ = true;
    paused_ = true;
    timer_.stop();
    auto entries = std::move(entries_);
    entries_.clear();
    std::vector<Settled> settled;
    for (auto& e : entries) {
        auto layer = e.layer.lock();
        auto* property = dynamic_cast<const CAPropertyAnimation*>(e.animation.get());
        if (!layer || !property || !layer->runs(*e.animation)) continue;
        settled.push_back(
            {layer, property->keyPath, startValue(*e.animation), layer->value(property->keyPath)});
    }
    // The model takes the values of the chosen end before the animations leave, so nothing jumps.
    if (position != Position::end) {
        std::vector<std::optional<LayerValue>> values;
        for (auto& s : settled) {
            auto layer = s.layer.lock();
            values.push_back(position == Position::start ? s.start : layer->presentation()->value(s.keyPath));
        }
        CATransaction::begin();
        CATransaction::setDisableActions(true);
        for (std::size_t i = 0; i < settled.size(); ++i)
            if (values[i]) settled[i].layer.lock()->setModelValue(settled[i].keyPath, *values[i]);
        CATransaction::commit();
    }
    for (auto& e : entries)
        if (auto layer = e.layer.lock()) layer->endTimelineAnimation(*e.animation);
    auto keep = shared_from_this();
    if (auto done = std::move(onEnd)) done(position);
    return settled;
}

void AnimationTimeline::settle(const std::vector<Settled>& settled, Position position) {
    if (position == Position::current) return;
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    for (auto& s : settled) {
        auto layer = s.layer.lock();
        auto& value = position == Position::start ? s.start : s.end;
        if (layer && value) layer->setModelValue(s.keyPath, *value);
    }
    CATransaction::commit();
}

}  // namespace platform::ui
