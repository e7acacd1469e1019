#pragma once

#include <UI/Kit/UITouch.h>
#include <UI/MainTimer.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

class UIView;
class UIGestureRecognizer;
class GestureArena;

// Lets an owner shape how a recognizer competes with others. The delegate is not owned: clear it
// before it goes away.
class UIGestureRecognizerDelegate {
public:
    virtual ~UIGestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) {
        (void)recognizer;
        return true;
    }
    virtual bool shouldRecognizeSimultaneously(UIGestureRecognizer& recognizer, UIGestureRecognizer& other) {
        (void)recognizer, (void)other;
        return false;
    }
    // `recognizer` waits for `other` to fail before it recognises.
    virtual bool shouldRequireFailure(UIGestureRecognizer& recognizer, UIGestureRecognizer& other) {
        (void)recognizer, (void)other;
        return false;
    }
    // `other` waits for `recognizer` to fail.
    virtual bool shouldBeRequiredToFail(UIGestureRecognizer& recognizer, UIGestureRecognizer& other) {
        (void)recognizer, (void)other;
        return false;
    }
    virtual bool shouldReceive(UIGestureRecognizer& recognizer, const UITouch& touch) {
        (void)recognizer, (void)touch;
        return true;
    }
};

// Recognises a gesture from the touches that begin in its view or the view's subviews. Discrete
// gestures go from possible to recognized (ended) or failed; continuous ones through began, changed
// and ended or cancelled. Its actions run on every change of a recognised gesture. When one
// recognizer recognises, the others that are not simultaneous with it fail, and it cancels the
// view's own handling of its touches (cancelsTouchesInView). All are reset once every touch is up
// and every recognizer has finished.
class UIGestureRecognizer : public std::enable_shared_from_this<UIGestureRecognizer> {
public:
    enum class State { possible, began, changed, ended, cancelled, failed };
    static constexpr State recognized = State::ended;
    using Action = std::function<void(UIGestureRecognizer&)>;

    UIGestureRecognizer() = default;
    explicit UIGestureRecognizer(Action action) { addTarget(std::move(action)); }
    virtual ~UIGestureRecognizer();
    UIGestureRecognizer(const UIGestureRecognizer&) = delete;
    UIGestureRecognizer& operator=(const UIGestureRecognizer&) = delete;

    UIView* view() const { return view_; }
    State state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    // Disabling cancels a gesture in progress.
    void setEnabled(bool enabled);
    bool cancelsTouchesInView = true;
    UIGestureRecognizerDelegate* delegate = nullptr;

    void addTarget(Action action) { actions_.push_back(std::move(action)); }
    void removeAllTargets() { actions_.clear(); }
    // This recognizer recognises only once `other` has failed.
    void requireToFail(const std::shared_ptr<UIGestureRecognizer>& other) {
        failureRequirements_.push_back(other);
    }

    // The centroid of its touches, in `view`'s coordinates (null: the window).
    gfx::Point location(const UIView* in) const;
    gfx::Point location(std::size_t touch, const UIView* in) const;
    std::size_t numberOfTouches() const { return touches_.size(); }

protected:
    // Touches that began in the view (or moved, ended…), delivered before the view sees them.
    virtual void touchesBegan(const TouchSet& touches, const UIEvent& event) { (void)touches, (void)event; }
    virtual void touchesMoved(const TouchSet& touches, const UIEvent& event) { (void)touches, (void)event; }
    virtual void touchesEnded(const TouchSet& touches, const UIEvent& event) { (void)touches, (void)event; }
    virtual void touchesCancelled(const TouchSet& touches, const UIEvent& event);
    // Back to the start for the next gesture.
    virtual void reset() {}
    // Whether it still waits for more touches although none is down (a tap waiting for the next tap).
    virtual bool isWaitingForTouches() const { return false; }
    // Asks for a new state; arbitration may hold it (a failure requirement) or refuse it.
    void setState(State state);
    const TouchSet& touches() const { return touches_; }

private:
    friend class UIView;
    friend class GestureArena;
    void sendActions();

    UIView* view_ = nullptr;
    State state_ = State::possible;
    bool enabled_ = true;
    std::vector<Action> actions_;
    std::vector<std::weak_ptr<UIGestureRecognizer>> failureRequirements_;
    TouchSet touches_;
    GestureArena* arena_ = nullptr;
    std::optional<State> pending_;  // waiting for a failure requirement
    gfx::Point lastCentroid_;       // where its touches were last, in window coordinates
};

// Taps: `numberOfTapsRequired` presses of `numberOfTouchesRequired` fingers in a row, each near the
// first and soon after the last.
class UITapGestureRecognizer : public UIGestureRecognizer {
public:
    static constexpr double kMaximumMovement = 10;
    static constexpr double kMaximumInterval = 0.35;
    using UIGestureRecognizer::UIGestureRecognizer;
    int numberOfTapsRequired = 1;
    int numberOfTouchesRequired = 1;

protected:
    void touchesBegan(const TouchSet& touches, const UIEvent& event) override;
    void touchesMoved(const TouchSet& touches, const UIEvent& event) override;
    void touchesEnded(const TouchSet& touches, const UIEvent& event) override;
    void reset() override;
    bool isWaitingForTouches() const override { return waiting_.isActive(); }

private:
    int taps_ = 0;
    int touchesInTap_ = 0;
    gfx::Point start_;
    MainTimer waiting_;
};

// A press held for `minimumPressDuration` without moving more than `allowableMovement`; continuous:
// it begins when the time is up and follows the finger until it lifts.
class UILongPressGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;
    double minimumPressDuration = 0.5;
    double allowableMovement = 10;
    int numberOfTouchesRequired = 1;

protected:
    void touchesBegan(const TouchSet& touches, const UIEvent& event) override;
    void touchesMoved(const TouchSet& touches, const UIEvent& event) override;
    void touchesEnded(const TouchSet& touches, const UIEvent& event) override;
    void reset() override;

private:
    gfx::Point start_;
    MainTimer timer_;
};

// A drag: begins once the touches have moved `kHysteresis` points; translation and velocity are
// in a view's coordinates.
class UIPanGestureRecognizer : public UIGestureRecognizer {
public:
    static constexpr double kHysteresis = 10;
    using UIGestureRecognizer::UIGestureRecognizer;
    std::size_t minimumNumberOfTouches = 1;
    std::size_t maximumNumberOfTouches = std::numeric_limits<std::size_t>::max();

    gfx::Point translation(const UIView* in) const;
    void setTranslation(gfx::Point translation, const UIView* in);
    // Points per second over the last moments of the drag.
    gfx::Point velocity(const UIView* in) const;

protected:
    void touchesBegan(const TouchSet& touches, const UIEvent& event) override;
    void touchesMoved(const TouchSet& touches, const UIEvent& event) override;
    void touchesEnded(const TouchSet& touches, const UIEvent& event) override;
    void reset() override;

private:
    gfx::Point centroid() const;
    gfx::Point origin_;  // window coordinates of the translation's zero
    struct Sample {
        gfx::Point location;
        double time;
    };
    std::vector<Sample> samples_;
};

// Two fingers: `scale` is their distance over the distance when the gesture began.
class UIPinchGestureRecognizer : public UIGestureRecognizer {
public:
    static constexpr double kMinimumScaleChange = 0.05;
    using UIGestureRecognizer::UIGestureRecognizer;
    double scale = 1;     // kept after the gesture ends, until the next one starts
    double velocity = 0;  // scale per second

protected:
    void touchesBegan(const TouchSet& touches, const UIEvent& event) override;
    void touchesMoved(const TouchSet& touches, const UIEvent& event) override;
    void touchesEnded(const TouchSet& touches, const UIEvent& event) override;
    void reset() override;

private:
    double distance() const;
    double startDistance_ = 0;
    double lastTime_ = 0;
};

}  // namespace platform::ui
