#pragma once

#include <Graphics/EdgeInsets.h>
#include <Graphics/Point.h>
#include <Graphics/Rect.h>
#include <Graphics/Size.h>

#include <UI/Animation.h>
#include <UI/MainTimer.h>

#include <functional>
#include <memory>
#include <optional>

namespace platform::ui {

class ScrollCore;

// Told what a scroll core does; every method is optional.
class ScrollDelegate {
public:
    virtual ~ScrollDelegate() = default;
    virtual void didScroll(ScrollCore&) {}
    virtual void willBeginDragging(ScrollCore&) {}
    // `velocity` in points per second; the delegate may move `targetContentOffset`, where the motion ends.
    virtual void willEndDragging(ScrollCore&, gfx::Point velocity, gfx::Point& targetContentOffset) {
        (void)velocity, (void)targetContentOffset;
    }
    virtual void didEndDragging(ScrollCore&, bool willDecelerate) { (void)willDecelerate; }
    virtual void didEndDecelerating(ScrollCore&) {}
    virtual void didEndScrollingAnimation(ScrollCore&) {}
    virtual bool shouldScrollToTop(ScrollCore&) { return true; }
    virtual void didScrollToTop(ScrollCore&) {}
};

// The scrolling model both UI layers share: a viewport of `boundsSize` over `contentSize`, moved by
// dragging, by deceleration after a flick, by paging and by animated offset changes, all on the
// platform clock (frames at 60 Hz). Offsets are those of the viewport's top-left corner in the
// content; the adjusted insets let it rest above the top and below the bottom.
class ScrollCore {
public:
    // How much of the velocity is kept per millisecond.
    static constexpr double kNormalDecelerationRate = 0.998;
    static constexpr double kFastDecelerationRate = 0.99;
    static constexpr double kFrameInterval = 1.0 / 60;
    static constexpr double kSnapBackDuration = 0.4;
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kIndicatorMinimumLength = 36;
    static constexpr double kIndicatorFadeDelay = 0.5;

    enum class InsetAdjustment { automatic, never };

    ScrollCore();
    ScrollCore(const ScrollCore&) = delete;
    ScrollCore& operator=(const ScrollCore&) = delete;

    ScrollDelegate* delegate = nullptr;

    gfx::Size boundsSize;
    gfx::Size contentSize;
    gfx::EdgeInsets contentInset;
    gfx::EdgeInsets safeAreaInsets;
    // How far the keyboard covers the viewport from its bottom edge.
    double keyboardOverlap = 0;
    InsetAdjustment insetAdjustment = InsetAdjustment::automatic;
    // The content inset plus the safe area (when adjusting) and the keyboard.
    gfx::EdgeInsets adjustedContentInset() const;

    bool isScrollEnabled = true;
    bool bounces = true;
    bool alwaysBounceVertical = false;
    bool alwaysBounceHorizontal = false;
    bool isPagingEnabled = false;
    bool scrollsToTop = true;
    bool showsVerticalIndicator = true;
    bool showsHorizontalIndicator = true;
    double decelerationRate = kNormalDecelerationRate;

    gfx::Point contentOffset() const { return offset_; }
    // Sets the offset at once (stopping any motion), or moves to it over kAnimationDuration.
    void setContentOffset(gfx::Point offset, bool animated = false);
    // Moves to `offset` along an animation's curve, over its duration (a spring: until it settles).
    void setContentOffset(gfx::Point offset, const Animation& animation);
    gfx::Point minimumContentOffset() const;
    gfx::Point maximumContentOffset() const;
    // The visible part of the content.
    gfx::Rect visibleRect() const { return {offset_.x, offset_.y, boundsSize.width, boundsSize.height}; }
    // Moves so that `rect` (in the content) is in view, doing nothing if it already is.
    void scrollRectToVisible(gfx::Rect rect, bool animated);
    // A tap on the status bar: scrolls to the top if allowed and the delegate agrees.
    bool scrollToTop();

    // Dragging, with translations from where the drag began (points) and the release velocity (points/s).
    void beginDragging();
    void drag(gfx::Size translation);
    void endDragging(gfx::Point velocity);
    // A touch landing on a moving view stops it where it is.
    void stopMotion();

    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return motion_ && motion_->afterDrag; }
    bool isAnimating() const { return motion_.has_value(); }

    // The indicator frames in the viewport, when they show (while scrolling and a short while after),
    // on tracks inside the adjusted content inset or inside `track`.
    std::optional<gfx::Rect> verticalIndicatorFrame() const {
        return verticalIndicatorFrame(adjustedContentInset());
    }
    std::optional<gfx::Rect> horizontalIndicatorFrame() const {
        return horizontalIndicatorFrame(adjustedContentInset());
    }
    std::optional<gfx::Rect> verticalIndicatorFrame(gfx::EdgeInsets track) const;
    std::optional<gfx::Rect> horizontalIndicatorFrame(gfx::EdgeInsets track) const;
    bool indicatorsVisible() const;
    // How long the indicators stay once the view has come to rest.
    double indicatorTimeLeft() const;
    void flashScrollIndicators();

    // Called on each change of the offset (after the delegate), for hosts that redraw.
    std::function<void()> onChange;

private:
    struct Motion {
        gfx::Point from, to;
        double start = 0;
        double duration = 0;
        bool afterDrag = false;  // the motion a released drag carries on with
        bool decay = false;      // the decay curve; otherwise ease-out
        bool toTop = false;
        double rate = kNormalDecelerationRate;
        std::shared_ptr<const Animation> curve =
            nullptr;  // replaces the ease-out of an animated offset change
    };
    void setOffset(gfx::Point p);
    void startMotion(Motion m);
    void tick();
    void finishMotion();
    void showIndicators();
    bool canScrollVertically() const;
    bool canScrollHorizontally() const;
    gfx::Point clamp(gfx::Point p) const;
    gfx::Point rubberBand(gfx::Point p) const;

    gfx::Point offset_;
    gfx::Point dragStart_;
    bool dragging_ = false;
    std::optional<Motion> motion_;
    MainTimer timer_;
    double indicatorsUntil_ = -1;
    std::shared_ptr<Clock> clock_;
};

}  // namespace platform::ui
