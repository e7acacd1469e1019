#include <UI/Gesture.h>

#include <UI/ContentModifier.h>
#include <UI/Node.h>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {
// How far a released motion carries, in seconds of its velocity: the distance a scroll view decelerating
// at its normal rate (0.998 per millisecond) travels is v · 0.998 / (1 − 0.998) / 1000.
constexpr double kProjection = 0.998 / (1 - 0.998) / 1000;
constexpr double kVelocityWindow = 0.1;  // seconds of samples the velocity is measured over
}  // namespace

void GestureRecognizer::cancel() {
    if (!isFinished()) setState(State::cancelled);
}

void GestureRecognizer::reset() {
    auto hooks = resetHooks;
    if (state_ != State::possible) {
        state_ = State::possible;
        for (auto& hook : hooks) hook();
    }
}

// ---- tap

void TapGesture::handle(const PointerEvent& e) {
    if (state() != State::possible) return;
    switch (e.kind) {
        case PointerEvent::Kind::down:
            if (taps_ > 0 &&
                (e.time - lastUp_ > kMaximumInterval || e.location.distance(start_) > kMaximumMovement)) {
                setState(State::failed);
                return;
            }
            if (taps_ == 0) start_ = e.location;
            down_ = true;
            break;
        case PointerEvent::Kind::move:
            if (down_ && e.location.distance(start_) > kMaximumMovement) setState(State::failed);
            break;
        case PointerEvent::Kind::up: {
            if (!down_) return;
            down_ = false;
            lastUp_ = e.time;
            if (++taps_ == count_) {
                if (!deferAction && action_) action_();
                setState(State::ended);
                return;
            }
            // Wait for the next press; fail when it does not come in time.
            int taps = taps_;
            interval_.start(kMaximumInterval, [this, taps] {
                if (state() == State::possible && taps_ == taps && !down_) setState(State::failed);
            });
            break;
        }
        case PointerEvent::Kind::cancel:
            setState(State::cancelled);
            break;
    }
}

void TapGesture::commit() {
    if (state() == State::ended && action_) action_();
}

void TapGesture::reset() {
    taps_ = 0;
    down_ = false;
    interval_.stop();
    GestureRecognizer::reset();
}

// ---- long press

LongPressGesture::LongPressGesture(double minimumDuration, double maximumDistance,
                                   std::function<void()> action, std::function<void(bool)> onPressingChanged)
    : minimumDuration_(minimumDuration),
      maximumDistance_(maximumDistance),
      action_(std::move(action)),
      onPressingChanged_(std::move(onPressingChanged)) {}

void LongPressGesture::handle(const PointerEvent& e) {
    if (state() != State::possible) return;
    switch (e.kind) {
        case PointerEvent::Kind::down: {
            start_ = e.location;
            if (onPressingChanged_) onPressingChanged_(true);
            timer_.start(minimumDuration_, [this] {
                if (state() != State::possible) return;
                if (onPressingChanged_) onPressingChanged_(false);
                setState(State::ended);
                if (action_) action_();
            });
            break;
        }
        case PointerEvent::Kind::move:
            if (e.location.distance(start_) > maximumDistance_) cancel();
            break;
        case PointerEvent::Kind::up:
        case PointerEvent::Kind::cancel:
            cancel();
            break;
    }
}

void LongPressGesture::cancel() {
    if (isFinished()) return;
    timer_.stop();
    if (onPressingChanged_ && state() == State::possible) onPressingChanged_(false);
    setState(State::failed);
}

void LongPressGesture::reset() {
    timer_.stop();
    GestureRecognizer::reset();
}

// ---- drag

DragGesture::Value DragGesture::value(const PointerEvent& e) const {
    Value v;
    v.startLocation = start_;
    v.location = e.location;
    v.translation = {e.location.x - start_.x, e.location.y - start_.y};
    v.time = e.time;
    // Velocity over the recent samples, so a pause before release brings it to rest.
    auto first = std::find_if(samples_.begin(), samples_.end(),
                              [&](const Sample& s) { return e.time - s.time <= kVelocityWindow; });
    if (first != samples_.end() && e.time > first->time) {
        double dt = e.time - first->time;
        v.velocity = {(e.location.x - first->location.x) / dt, (e.location.y - first->location.y) / dt};
    }
    v.predictedEndTranslation = {v.translation.width + v.velocity.width * kProjection,
                                 v.translation.height + v.velocity.height * kProjection};
    return v;
}

void DragGesture::handle(const PointerEvent& e) {
    if (isFinished()) return;
    switch (e.kind) {
        case PointerEvent::Kind::down:
            if (down_) return;  // a second finger does not restart the drag
            down_ = true;
            start_ = e.location;
            samples_ = {{e.location, e.time}};
            if (minimumDistance_ <= 0) {
                setState(State::began);
                if (changed_) changed_(value(e));
            }
            break;
        case PointerEvent::Kind::move: {
            if (!down_) return;
            samples_.push_back({e.location, e.time});
            if (state() == State::possible && e.location.distance(start_) < minimumDistance_) return;
            setState(state() == State::possible ? State::began : State::changed);
            if (changed_) changed_(value(e));
            break;
        }
        case PointerEvent::Kind::up:
            if (!down_) return;
            down_ = false;
            if (state() == State::possible) {
                setState(State::failed);
                return;
            }
            samples_.push_back({e.location, e.time});
            if (ended_) ended_(value(e));
            setState(State::ended);
            break;
        case PointerEvent::Kind::cancel:
            cancel();
            break;
    }
}

void DragGesture::reset() {
    down_ = false;
    samples_.clear();
    GestureRecognizer::reset();
}

// ---- magnification

double MagnificationGesture::magnitude() const {
    if (pointers_.size() < 2 || startDistance_ <= 0) return 1;
    return pointers_[0].second.distance(pointers_[1].second) / startDistance_;
}

void MagnificationGesture::handle(const PointerEvent& e) {
    if (isFinished()) return;
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](auto& p) { return p.first == e.pointer; });
    switch (e.kind) {
        case PointerEvent::Kind::down:
            if (pointers_.size() < 2 && it == pointers_.end()) pointers_.push_back({e.pointer, e.location});
            if (pointers_.size() == 2) startDistance_ = pointers_[0].second.distance(pointers_[1].second);
            break;
        case PointerEvent::Kind::move:
            if (it == pointers_.end()) return;
            it->second = e.location;
            if (pointers_.size() < 2) return;
            if (state() == State::possible && std::abs(magnitude() - 1) < kMinimumScaleDelta) return;
            setState(state() == State::possible ? State::began : State::changed);
            if (changed_) changed_(magnitude());
            break;
        case PointerEvent::Kind::up:
            if (it == pointers_.end()) return;
            if (state() == State::possible) {
                setState(State::failed);
                return;
            }
            if (ended_) ended_(magnitude());
            setState(State::ended);
            break;
        case PointerEvent::Kind::cancel:
            cancel();
            break;
    }
}

void MagnificationGesture::reset() {
    pointers_.clear();
    startDistance_ = 0;
    GestureRecognizer::reset();
}

// ---- composition

void SimultaneousGesture::handle(const PointerEvent& e) {
    first_->handle(e);
    second_->handle(e);
    update();
}

void SimultaneousGesture::update() {
    auto a = first_->state(), b = second_->state();
    if (first_->isRecognized() || second_->isRecognized()) {
        bool done = first_->isFinished() && second_->isFinished();
        setState(done ? State::ended : (state() == State::possible ? State::began : State::changed));
    } else if (a != State::possible && b != State::possible) {
        setState(State::failed);
    }
}

void SimultaneousGesture::cancel() {
    first_->cancel();
    second_->cancel();
    GestureRecognizer::cancel();
}

void SimultaneousGesture::reset() {
    first_->reset();
    second_->reset();
    GestureRecognizer::reset();
}

ExclusiveGesture::ExclusiveGesture(GesturePtr first, GesturePtr second)
    : first_(std::move(first)), second_(std::move(second)) {
    if (auto* tap = dynamic_cast<TapGesture*>(second_.get())) tap->deferAction = true;
    first_->onStateChange = [this] { update(); };
    second_->onStateChange = [this] { update(); };
}

void ExclusiveGesture::handle(const PointerEvent& e) {
    first_->handle(e);
    if (first_->isRecognized()) return;
    second_->handle(e);
}

void ExclusiveGesture::update() {
    if (first_->isRecognized()) {
        second_->cancel();
        setState(first_->state());
        return;
    }
    if (first_->state() == State::possible) return;  // second waits for first to fail
    if (second_->isRecognized()) {
        if (second_->state() == State::ended && state() == State::possible)
            second_->commit();  // it was held back
        setState(second_->state());
    } else if (second_->isFinished()) {
        setState(State::failed);
    }
}

void ExclusiveGesture::cancel() {
    first_->cancel();
    second_->cancel();
    GestureRecognizer::cancel();
}

void ExclusiveGesture::reset() {
    first_->reset();
    second_->reset();
    GestureRecognizer::reset();
}

// ---- modifiers

namespace {
class NodeConfigurer final : public ContentModifier {
public:
    NodeConfigurer(AnyView c, std::function<void(Node&)> configure)
        : ContentModifier(std::move(c)), configure_(std::move(configure)) {}
    bool makesNode() const override { return true; }
    void configureNode(Node& node, Element&) const override { configure_(node); }

private:
    std::function<void(Node&)> configure_;
};

Modifier configureNode(std::function<void(Node&)> configure) {
    return Modifier([configure = std::move(configure)](AnyView c) {
        return AnyView(NodeConfigurer(std::move(c), configure));
    });
}
}  // namespace

Modifier gesture(GesturePtr recognizer, GesturePriority priority) {
    recognizer->priority = priority;
    return configureNode([recognizer](Node& n) { n.gestures.push_back(recognizer); });
}
Modifier highPriorityGesture(GesturePtr recognizer) {
    return gesture(std::move(recognizer), GesturePriority::high);
}
Modifier simultaneousGesture(GesturePtr recognizer) {
    return gesture(std::move(recognizer), GesturePriority::simultaneous);
}
Modifier onLongPressGesture(double minimumDuration, std::function<void()> action, double maximumDistance) {
    return gesture(std::make_shared<LongPressGesture>(minimumDuration, maximumDistance, std::move(action)));
}
Modifier contentShape(std::function<gfx::Path(const gfx::Rect&)> shape) {
    return configureNode([shape](Node& n) {
        n.contentShape = shape(n.bounds());
        n.contentOutline = shape;
    });
}

}  // namespace platform::ui
