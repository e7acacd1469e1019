#pragma once

#include <UI/Binding.h>
#include <UI/MainTimer.h>
#include <UI/Primitive.h>

#include <Graphics/Path.h>
#include <Graphics/Point.h>
#include <Graphics/Size.h>

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {

// One step of a pointer (a finger or the mouse) in window coordinates; `time` is clock uptime.
struct PointerEvent {
    enum class Kind { down, move, up, cancel };
    Kind kind = Kind::down;
    int pointer = 0;
    gfx::Point location;
    double time = 0;
};

// How a gesture attached to a view competes with the gestures of the views inside it: normally the
// innermost view wins, a high-priority gesture goes before them, a simultaneous one runs alongside.
enum class GesturePriority { normal, high, simultaneous };

// Follows a pointer sequence and decides whether it is its gesture. A recognizer that is not
// `possible` any more takes no further part until reset; reset runs when the sequence ends.
class GestureRecognizer {
public:
    enum class State { possible, began, changed, ended, cancelled, failed };
    virtual ~GestureRecognizer() = default;

    State state() const { return state_; }
    // Recognised: a continuous gesture has begun, a discrete one has ended.
    bool isRecognized() const {
        return state_ == State::began || state_ == State::changed || state_ == State::ended;
    }
    bool isFinished() const {
        return state_ == State::ended || state_ == State::cancelled || state_ == State::failed;
    }

    virtual void handle(const PointerEvent& event) = 0;
    // Another gesture won, or the sequence was cancelled: ends without effect.
    virtual void cancel();
    // Back to `possible` for the next sequence; undoes gesture state.
    virtual void reset();
    // Fires the pending effect of a gesture held back by arbitration (an exclusive pair).
    virtual void commit() {}

    GesturePriority priority = GesturePriority::normal;
    // The node whose coordinates the events arrive in (set by whoever dispatches them).
    const Node* eventSpace = nullptr;
    // Runs on every reset (end or cancel), for state kept only while the gesture lasts.
    std::vector<std::function<void()>> resetHooks;
    // Told of every change of state, also those a timer causes (set by whoever arbitrates).
    std::function<void()> onStateChange;

protected:
    void setState(State s) {
        if (s == state_) return;
        state_ = s;
        if (onStateChange) onStateChange();
    }

private:
    State state_ = State::possible;
};

using GesturePtr = std::shared_ptr<GestureRecognizer>;

// Taps: `count` presses in a row, each within the movement and time limits.
class TapGesture final : public GestureRecognizer {
public:
    static constexpr double kMaximumMovement = 10;
    static constexpr double kMaximumInterval = 0.35;  // between one release and the next press

    explicit TapGesture(int count = 1, std::function<void()> action = {})
        : count_(count), action_(std::move(action)) {}
    void handle(const PointerEvent& event) override;
    void reset() override;
    void commit() override;
    // Defers the action until commit() (used while a stronger gesture may still win).
    bool deferAction = false;

private:
    int count_;
    std::function<void()> action_;
    int taps_ = 0;
    gfx::Point start_;
    double lastUp_ = 0;
    bool down_ = false;
    MainTimer interval_;
};

// A press held for `minimumDuration` without moving further than `maximumDistance`.
class LongPressGesture final : public GestureRecognizer {
public:
    LongPressGesture(double minimumDuration, double maximumDistance, std::function<void()> action,
                     std::function<void(bool)> onPressingChanged = {});
    void handle(const PointerEvent& event) override;
    void cancel() override;
    void reset() override;

private:
    double minimumDuration_, maximumDistance_;
    std::function<void()> action_;
    std::function<void(bool)> onPressingChanged_;
    gfx::Point start_;
    MainTimer timer_;
};

// A drag that starts once the pointer has moved `minimumDistance`.
class DragGesture final : public GestureRecognizer {
public:
    struct Value {
        gfx::Point startLocation;
        gfx::Point location;
        gfx::Size translation;
        gfx::Size velocity;  // points per second
        // Where the drag would come to rest if the pointer's motion decayed now.
        gfx::Size predictedEndTranslation;
        double time = 0;
    };
    explicit DragGesture(double minimumDistance = 10) : minimumDistance_(minimumDistance) {}

    DragGesture& onChanged(std::function<void(const Value&)> f) {
        changed_ = std::move(f);
        return *this;
    }
    DragGesture& onEnded(std::function<void(const Value&)> f) {
        ended_ = std::move(f);
        return *this;
    }
    // Keeps `state` updated while the drag lasts and puts `resetValue` back when it ends or is cancelled.
    template <class T>
    DragGesture& updating(Binding<T> state, T resetValue, std::function<void(const Value&, T&)> body) {
        auto prev = changed_;
        changed_ = [state, body, prev](const Value& v) {
            T value = state.get();
            body(v, value);
            state.set(value);
            if (prev) prev(v);
        };
        resetHooks.push_back([state, resetValue] { state.set(resetValue); });
        return *this;
    }

    void handle(const PointerEvent& event) override;
    void reset() override;

private:
    Value value(const PointerEvent& event) const;
    double minimumDistance_;
    std::function<void(const Value&)> changed_, ended_;
    gfx::Point start_;
    bool down_ = false;
    struct Sample {
        gfx::Point location;
        double time;
    };
    std::vector<Sample> samples_;
};

// Two pointers moving apart or together; the magnitude is their distance over the starting distance.
class MagnificationGesture final : public GestureRecognizer {
public:
    static constexpr double kMinimumScaleDelta = 0.01;
    MagnificationGesture& onChanged(std::function<void(double)> f) {
        changed_ = std::move(f);
        return *this;
    }
    MagnificationGesture& onEnded(std::function<void(double)> f) {
        ended_ = std::move(f);
        return *this;
    }
    void handle(const PointerEvent& event) override;
    void reset() override;

private:
    double magnitude() const;
    std::function<void(double)> changed_, ended_;
    std::vector<std::pair<int, gfx::Point>> pointers_;
    double startDistance_ = 0;
};

// Both gestures follow the sequence; either or both may be recognised.
class SimultaneousGesture final : public GestureRecognizer {
public:
    SimultaneousGesture(GesturePtr first, GesturePtr second)
        : first_(std::move(first)), second_(std::move(second)) {}
    void handle(const PointerEvent& event) override;
    void cancel() override;
    void reset() override;

private:
    void update();
    GesturePtr first_, second_;
};

// `first` goes before `second`: `second` only takes effect once `first` has failed.
class ExclusiveGesture final : public GestureRecognizer {
public:
    ExclusiveGesture(GesturePtr first, GesturePtr second);
    void handle(const PointerEvent& event) override;
    void cancel() override;
    void reset() override;

private:
    void update();
    GesturePtr first_, second_;
};

// The view modifiers that attach gestures.
Modifier gesture(GesturePtr recognizer, GesturePriority priority = GesturePriority::normal);
Modifier highPriorityGesture(GesturePtr recognizer);
Modifier simultaneousGesture(GesturePtr recognizer);
Modifier onLongPressGesture(double minimumDuration, std::function<void()> action,
                            double maximumDistance = 10);
// The shape that takes touches, in the view's bounds, instead of what the view draws.
Modifier contentShape(std::function<gfx::Path(const gfx::Rect&)> shape);

template <class G>
GesturePtr share(G recognizer) {
    return std::make_shared<G>(std::move(recognizer));
}

}  // namespace platform::ui
