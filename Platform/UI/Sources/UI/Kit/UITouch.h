#pragma once

#include <Graphics/Point.h>

#include <memory>
#include <vector>

namespace platform::ui {

class UIView;
class UIWindow;
class UIGestureRecognizer;
class GestureArena;

// One finger (or the mouse) on the screen, from press to release. Locations are kept in window
// coordinates and converted on request.
class UITouch {
public:
    enum class Phase { began, moved, stationary, ended, cancelled };

    Phase phase = Phase::began;
    double timestamp = 0;
    int tapCount = 1;
    int identifier = 0;

    // The view the touch first hit; it keeps the touch wherever it moves.
    UIView* view() const { return view_.lock().get(); }
    UIWindow* window() const { return window_; }
    gfx::Point location(const UIView* in = nullptr) const;
    gfx::Point previousLocation(const UIView* in = nullptr) const;
    gfx::Point locationInWindow() const { return location_; }
    // The recognizers the touch is delivered to.
    const std::vector<std::weak_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

private:
    friend class UIWindow;
    friend class GestureArena;
    std::weak_ptr<UIView> view_;
    UIWindow* window_ = nullptr;
    gfx::Point location_, previous_;
    std::vector<std::weak_ptr<UIGestureRecognizer>> recognizers_;
    bool withheld_ = false;  // not delivered to its view (it takes one touch at a time)
    bool deliveredToView_ = false;
    bool cancelledForView_ = false;  // a recognizer took it
};

using TouchSet = std::vector<std::shared_ptr<UITouch>>;

// The touches of one moment: all that are down, and those that changed.
class UIEvent {
public:
    double timestamp = 0;
    TouchSet allTouches;
    TouchSet touches(const UIView* view) const;
};

}  // namespace platform::ui
