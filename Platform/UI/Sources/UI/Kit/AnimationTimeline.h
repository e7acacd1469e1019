#pragma once

#include <UI/Kit/CAAnimation.h>
#include <UI/MainTimer.h>

#include <optional>
#include <string>

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {

class CALayer;

// A time line of its own for a set of layer animations, so they can be paused, scrubbed, played on
// and played back together (property animators, interactive transitions). Animations added to
// layers while a timeline is current (`Scope`) run on it. Its time (seconds from 0) stands still
// while paused and otherwise moves with the platform clock at its speed, backwards when the speed
// is negative. Once it reaches its duration running forwards, or 0 running backwards, it ends its
// animations there and calls `onEnd`.
class AnimationTimeline : public std::enable_shared_from_this<AnimationTimeline> {
public:
    enum class Position { end, start, current };

    // Makes a timeline current for the animations added in its lifetime.
    class Scope {
    public:
        explicit Scope(std::shared_ptr<AnimationTimeline> timeline);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
    static std::shared_ptr<AnimationTimeline> current();

    double time() const;
    bool isPaused() const { return paused_; }
    double speed() const { return speed_; }
    // The furthest end of its animations, or the minimum set by its owner if that is later.
    double duration() const;
    void setMinimumDuration(double seconds);

    void pause();
    void setTime(double seconds);
    // Runs on from where it is; a negative speed runs back towards 0. With `pace`, the way that is
    // left is covered along that curve (in the time the speed gives) instead of evenly.
    void play(double speed = 1, std::optional<CAMediaTimingFunction> pace = {});
    // Ends every animation on it now: the model values become those of `position` (the start
    // values, what is drawn now, or the end values the animations were given) and each animation
    // stops as finished. Returns where each animated property started and where it was going.
    struct Settled {
        std::weak_ptr<CALayer> layer;
        std::string keyPath;
        std::optional<LayerValue> start, end;
    };
    std::vector<Settled> end(Position position);
    // Puts the model values of properties that `end` settled at their start or end (not `current`).
    static void settle(const std::vector<Settled>& settled, Position position);
    bool hasEnded() const { return ended_; }
    std::function<void(Position)> onEnd;

private:
    friend class CALayer;
    struct Entry {
        std::weak_ptr<CALayer> layer;
        std::shared_ptr<CAAnimation> animation;
    };
    // Called by a layer when an animation joins (at the timeline's present time).
    void adopt(CALayer& layer, std::shared_ptr<CAAnimation> animation);
    void redraw();
    void scheduleEnd();
    void reachEnd();

    std::vector<Entry> entries_;
    double base_ = 0;    // the time when last anchored
    double anchor_ = 0;  // the clock's uptime then
    double speed_ = 1;
    std::optional<CAMediaTimingFunction> pace_;
    double paceSpan_ = 0;  // the time line's way from base_ to the end it heads for
    double deadline_ = 0;  // the clock's uptime at which it reaches that end
    double minimumDuration_ = 0;
    bool paused_ = true;
    bool ended_ = false;
    MainTimer timer_;
};

}  // namespace platform::ui
