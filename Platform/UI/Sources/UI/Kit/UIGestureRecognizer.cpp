#include <UI/Kit/GestureArena.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/Clock.h>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

bool isRecognizing(UIGestureRecognizer::State s) {
    using S = UIGestureRecognizer::State;
    return s == S::began || s == S::changed || s == S::ended;
}
bool isFinished(UIGestureRecognizer::State s) {
    using S = UIGestureRecognizer::State;
    return s == S::ended || s == S::cancelled || s == S::failed;
}

gfx::Point centroidOf(const TouchSet& touches) {
    gfx::Point sum;
    for (auto& t : touches) sum = sum + t->locationInWindow();
    return touches.empty() ? sum : sum * (1.0 / double(touches.size()));
}

// A displacement in window coordinates as seen in `view`'s coordinates.
gfx::Point vectorIn(gfx::Point v, const UIView* view) {
    if (!view) return v;
    return view->convertFrom(v, nullptr) - view->convertFrom(gfx::Point{}, nullptr);
}

}  // namespace

// --- recognizer

UIGestureRecognizer::~UIGestureRecognizer() = default;

void UIGestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled && state_ != State::possible && !isFinished(state_))
        setState(State::cancelled);
    else if (!enabled && state_ == State::possible && arena_)
        setState(State::failed);
}

void UIGestureRecognizer::setState(State state) {
    if (arena_) {
        arena_->request(*this, state);
        return;
    }
    // Outside a window's arbitration (driven directly): take the state as asked.
    state_ = state;
    if (state != State::possible && state != State::failed) sendActions();
}

void UIGestureRecognizer::sendActions() {
    auto keep = shared_from_this();
    auto actions = actions_;
    for (auto& a : actions) a(*this);
}

void UIGestureRecognizer::touchesCancelled(const TouchSet&, const UIEvent&) {
    setState(state_ == State::possible ? State::failed : State::cancelled);
}

gfx::Point UIGestureRecognizer::location(const UIView* in) const {
    gfx::Point p = touches_.empty() ? lastCentroid_ : centroidOf(touches_);
    return in ? in->convertFrom(p, nullptr) : p;
}

gfx::Point UIGestureRecognizer::location(std::size_t touch, const UIView* in) const {
    if (touch >= touches_.size()) return location(in);
    return touches_[touch]->location(in);
}

// --- arena

GestureArena::~GestureArena() {
    for (auto& r : active_) r->arena_ = nullptr;
}

bool GestureArena::isActive(const UIGestureRecognizer& r) const {
    return std::any_of(active_.begin(), active_.end(), [&](auto& a) { return a.get() == &r; });
}

bool GestureArena::hasRecognized() const {
    return std::any_of(active_.begin(), active_.end(),
                       [](auto& r) { return r->state() == State::began || r->state() == State::changed; });
}

bool GestureArena::simultaneous(UIGestureRecognizer& a, UIGestureRecognizer& b) {
    return (a.delegate && a.delegate->shouldRecognizeSimultaneously(a, b)) ||
           (b.delegate && b.delegate->shouldRecognizeSimultaneously(b, a));
}

bool GestureArena::requiresFailure(UIGestureRecognizer& r, UIGestureRecognizer& of) {
    for (auto& weak : r.failureRequirements_)
        if (weak.lock().get() == &of) return true;
    return (r.delegate && r.delegate->shouldRequireFailure(r, of)) ||
           (of.delegate && of.delegate->shouldBeRequiredToFail(of, r));
}

void GestureArena::touchBegan(UITouch& touch, UIView* hit) {
    ++touchesDown_;
    for (UIView* v = hit; v; v = v->superview()) {
        for (auto& r : v->gestureRecognizers()) {
            if (!r->isEnabled()) continue;
            if (r->delegate && !r->delegate->shouldReceive(*r, touch)) continue;
            if (!isActive(*r)) {
                if (r->state_ != UIGestureRecognizer::State::possible) continue;
                active_.push_back(r);
                r->arena_ = this;
            }
            touch.recognizers_.push_back(r);
        }
    }
}

void GestureArena::deliver(const std::shared_ptr<UITouch>& touch, const UIEvent& event) {
    std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers;
    for (auto& weak : touch->recognizers_)
        if (auto r = weak.lock(); r && isActive(*r)) recognizers.push_back(std::move(r));
    TouchSet set{touch};
    for (auto& r : recognizers) {
        // One that has decided and only waits for another to fail takes no further touches.
        if (isFinished(r->state_) || !r->enabled_ || r->pending_) continue;
        switch (touch->phase) {
            case UITouch::Phase::began:
                r->touches_.push_back(touch);
                r->lastCentroid_ = centroidOf(r->touches_);
                r->touchesBegan(set, event);
                break;
            case UITouch::Phase::moved:
            case UITouch::Phase::stationary:
                r->lastCentroid_ = centroidOf(r->touches_);
                r->touchesMoved(set, event);
                break;
            case UITouch::Phase::ended:
                r->lastCentroid_ = centroidOf(r->touches_);
                r->touchesEnded(set, event);
                break;
            case UITouch::Phase::cancelled:
                r->touchesCancelled(set, event);
                break;
        }
    }
    if (touch->phase == UITouch::Phase::ended || touch->phase == UITouch::Phase::cancelled)
        for (auto& r : recognizers) std::erase(r->touches_, touch);
}

void GestureArena::touchEnded(UITouch&) {
    touchesDown_ = std::max(0, touchesDown_ - 1);
    maybeReset();
}

void GestureArena::request(UIGestureRecognizer& r, State s) {
    auto keep = r.shared_from_this();
    State current = r.state_;
    if (isFinished(current)) return;
    if (s == State::failed || (s == State::cancelled && current == State::possible)) {
        fail(r);
    } else if (s == State::cancelled) {
        r.state_ = State::cancelled;
        r.sendActions();
    } else if (current == State::possible) {
        if (s == State::possible) return;
        if (r.pending_) {
            // Waiting for another to fail: a discrete recognizer that has its taps stays waiting.
            if (s == State::ended && *r.pending_ != State::began) r.pending_ = s;
            return;
        }
        tryBegin(r, s == State::changed ? State::began : s);
    } else if (s != State::began && s != State::possible) {
        r.state_ = s;
        r.sendActions();
    }
    maybeReset();
}

void GestureArena::tryBegin(UIGestureRecognizer& r, State s) {
    if ((r.delegate && !r.delegate->gestureRecognizerShouldBegin(r)) ||
        (r.view_ && !r.view_->gestureRecognizerShouldBegin(r)))
        return fail(r);
    // A single tap over a control inside the recognizer's view is the control's.
    if (auto* tap = dynamic_cast<UITapGestureRecognizer*>(&r);
        tap && tap->numberOfTapsRequired == 1 && tap->numberOfTouchesRequired == 1)
        for (auto& t : r.touches_)
            for (UIView* v = t->view(); v && v != r.view_; v = v->superview())
                if (v->preventsAncestorTaps()) return fail(r);
    auto others = active_;
    for (auto& o : others)
        if (o.get() != &r && isRecognizing(o->state_) && (!simultaneous(r, *o) || requiresFailure(r, *o)))
            return fail(r);
    for (auto& o : others)
        if (o.get() != &r && requiresFailure(r, *o) && o->state_ == State::possible) {
            r.pending_ = s;  // recognises once `o` fails
            return;
        }
    r.state_ = s;
    r.pending_.reset();
    // Those that cannot run alongside fail now.
    for (auto& o : others)
        if (o.get() != &r && o->state_ == State::possible && (!simultaneous(r, *o) || requiresFailure(*o, r)))
            fail(*o);
    if (r.cancelsTouchesInView)
        if (UIView* v = r.view_)
            if (UIWindow* w = v->window()) {
                auto touches = r.touches_;
                for (auto& t : touches) w->cancelForView(*t);
            }
    r.sendActions();
}

void GestureArena::fail(UIGestureRecognizer& r) {
    if (isFinished(r.state_)) return;
    r.state_ = State::failed;
    r.pending_.reset();
    // Those waiting for this one may go now.
    auto others = active_;
    for (auto& w : others) {
        if (!w->pending_ || !requiresFailure(*w, r)) continue;
        State wanted = *w->pending_;
        w->pending_.reset();
        tryBegin(*w, wanted);
    }
}

void GestureArena::maybeReset() {
    if (resetting_ || touchesDown_ > 0) return;
    // With every touch up, a recognizer that neither recognised nor waits for anything has failed.
    auto others = active_;
    for (auto& r : others)
        if (r->state_ == State::possible && !r->pending_ && !r->isWaitingForTouches()) fail(*r);
    for (auto& r : active_)
        if (!isFinished(r->state_) && r->state_ != State::began && r->state_ != State::changed) return;
    for (auto& r : active_)
        if (r->state_ == State::began || r->state_ == State::changed) return;  // still following a gesture
    resetting_ = true;
    auto all = std::move(active_);
    active_.clear();
    for (auto& r : all) {
        r->reset();
        r->state_ = State::possible;
        r->touches_.clear();
        r->pending_.reset();
        r->arena_ = nullptr;
    }
    resetting_ = false;
}

// --- tap

void UITapGestureRecognizer::touchesBegan(const TouchSet& touches, const UIEvent&) {
    waiting_.stop();
    if (taps_ == 0 && touchesInTap_ == 0)
        start_ = touches.front()->locationInWindow();
    else if (touches.front()->locationInWindow().distance(start_) > kMaximumMovement)
        return setState(State::failed);
    touchesInTap_ += int(touches.size());
    if (touchesInTap_ > numberOfTouchesRequired) setState(State::failed);
}

void UITapGestureRecognizer::touchesMoved(const TouchSet& touches, const UIEvent&) {
    for (auto& t : touches)
        if (t->locationInWindow().distance(start_) > kMaximumMovement) return setState(State::failed);
}

void UITapGestureRecognizer::touchesEnded(const TouchSet& touches, const UIEvent&) {
    if (numberOfTouches() > touches.size()) return;  // the other fingers of this tap are still down
    if (touchesInTap_ != numberOfTouchesRequired) return setState(State::failed);
    touchesInTap_ = 0;
    if (++taps_ >= numberOfTapsRequired) return setState(recognized);
    waiting_.start(kMaximumInterval, [this] { setState(State::failed); });
}

void UITapGestureRecognizer::reset() {
    taps_ = 0;
    touchesInTap_ = 0;
    waiting_.stop();
}

// --- long press

void UILongPressGestureRecognizer::touchesBegan(const TouchSet&, const UIEvent&) {
    if (int(numberOfTouches()) > numberOfTouchesRequired)
        return setState(state() == State::possible ? State::failed : State::cancelled);
    if (int(numberOfTouches()) < numberOfTouchesRequired) return;
    start_ = location(nullptr);
    timer_.start(minimumPressDuration, [this] { setState(State::began); });
}

void UILongPressGestureRecognizer::touchesMoved(const TouchSet&, const UIEvent&) {
    if (state() == State::possible) {
        if (timer_.isActive() && location(nullptr).distance(start_) > allowableMovement) {
            timer_.stop();
            setState(State::failed);
        }
    } else if (state() == State::began || state() == State::changed) {
        setState(State::changed);
    }
}

void UILongPressGestureRecognizer::touchesEnded(const TouchSet&, const UIEvent&) {
    timer_.stop();
    setState(state() == State::possible ? State::failed : State::ended);
}

void UILongPressGestureRecognizer::reset() {
    timer_.stop();
}

// --- pan

gfx::Point UIPanGestureRecognizer::centroid() const {
    return location(nullptr);
}

gfx::Point UIPanGestureRecognizer::translation(const UIView* in) const {
    return vectorIn(centroid() - origin_, in);
}

void UIPanGestureRecognizer::setTranslation(gfx::Point t, const UIView* in) {
    gfx::Point inWindow = in ? in->convert(t, nullptr) - in->convert(gfx::Point{}, nullptr) : t;
    // Only the translation's zero moves: the speed comes from where the finger was, so a recognizer
    // whose steps are consumed as they come still ends with the finger's speed.
    origin_ = centroid() - inWindow;
}

gfx::Point UIPanGestureRecognizer::velocity(const UIView* in) const {
    if (samples_.size() < 2) return {};
    const auto& a = samples_.front();
    const auto& b = samples_.back();
    double dt = b.time - a.time;
    if (dt <= 0) return {};
    return vectorIn((b.location - a.location) * (1 / dt), in);
}

void UIPanGestureRecognizer::touchesBegan(const TouchSet& touches, const UIEvent& event) {
    if (numberOfTouches() > maximumNumberOfTouches) {
        if (state() == State::possible) return setState(State::failed);
        return;
    }
    gfx::Point now = centroid();
    if (state() == State::possible && numberOfTouches() == touches.size())
        origin_ = now;
    else {
        // Another finger shifts the centroid: keep the translation where it was.
        TouchSet before = this->touches();
        std::erase_if(before,
                      [&](auto& t) { return std::find(touches.begin(), touches.end(), t) != touches.end(); });
        origin_ = origin_ + (now - centroidOf(before));
    }
    samples_.clear();
    samples_.push_back({now, event.timestamp});
}

void UIPanGestureRecognizer::touchesMoved(const TouchSet&, const UIEvent& event) {
    gfx::Point now = centroid();
    samples_.push_back({now, event.timestamp});
    // Velocity comes from the last tenth of a second.
    while (samples_.size() > 2 && event.timestamp - samples_.front().time > 0.1)
        samples_.erase(samples_.begin());
    if (state() == State::possible) {
        if (numberOfTouches() >= minimumNumberOfTouches && now.distance(origin_) >= kHysteresis)
            setState(State::began);
    } else if (state() == State::began || state() == State::changed) {
        setState(State::changed);
    }
}

void UIPanGestureRecognizer::touchesEnded(const TouchSet& touches, const UIEvent&) {
    std::size_t remaining = numberOfTouches() - std::min(numberOfTouches(), touches.size());
    bool active = state() == State::began || state() == State::changed;
    if (remaining >= minimumNumberOfTouches && remaining > 0) {
        TouchSet after = this->touches();
        std::erase_if(after,
                      [&](auto& t) { return std::find(touches.begin(), touches.end(), t) != touches.end(); });
        origin_ = origin_ + (centroidOf(after) - centroid());
        return;
    }
    setState(active ? State::ended : State::failed);
}

void UIPanGestureRecognizer::reset() {
    samples_.clear();
    origin_ = {};
}

// --- pinch

double UIPinchGestureRecognizer::distance() const {
    const auto& t = touches();
    if (t.size() < 2) return 0;
    return t[0]->locationInWindow().distance(t[1]->locationInWindow());
}

void UIPinchGestureRecognizer::touchesBegan(const TouchSet&, const UIEvent& event) {
    if (numberOfTouches() == 2 && state() == State::possible) {
        startDistance_ = distance();
        scale = 1;
        lastTime_ = event.timestamp;
    } else if (numberOfTouches() > 2 && state() == State::possible) {
        setState(State::failed);
    }
}

void UIPinchGestureRecognizer::touchesMoved(const TouchSet&, const UIEvent& event) {
    if (numberOfTouches() != 2 || startDistance_ <= 0) return;
    double s = distance() / startDistance_;
    if (state() == State::possible) {
        if (std::abs(s - 1) < kMinimumScaleChange) return;
        scale = s;
        lastTime_ = event.timestamp;
        setState(State::began);
        return;
    }
    double dt = event.timestamp - lastTime_;
    if (dt > 0) velocity = (s - scale) / dt;
    scale = s;
    lastTime_ = event.timestamp;
    setState(State::changed);
}

void UIPinchGestureRecognizer::touchesEnded(const TouchSet&, const UIEvent&) {
    bool active = state() == State::began || state() == State::changed;
    setState(active ? State::ended : State::failed);
}

void UIPinchGestureRecognizer::reset() {
    velocity = 0;
    startDistance_ = 0;
}

}  // namespace platform::ui
