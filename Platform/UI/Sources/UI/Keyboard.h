#pragma once

#include <UI/Animation.h>
#include <UI/Window.h>

#include <UI/MainTimer.h>

#include <functional>
#include <map>

namespace platform::ui {

// What the software keyboard tells screens as it moves. Frames are in window coordinates; `curve`
// is the keyboard's own animation curve (7), `duration` in seconds.
struct KeyboardNotification {
    enum class Kind { willShow, didShow, willHide, didHide, willChangeFrame, didChangeFrame };
    Kind kind;
    gfx::Rect beginFrame;
    gfx::Rect endFrame;
    double duration = 0;
    int curve = 0;
};

// The on-screen keyboard: slides up from the bottom edge of a window when text input starts and
// away when it ends, taking the window's keyboard height with it (so safe areas and scroll views
// make room), and notifies observers before and after every move.
class Keyboard {
public:
    static constexpr double kDefaultHeight = 336;  // letters, suggestions bar and the home indicator area
    static constexpr double kAnimationDuration = 0.25;
    static constexpr int kAnimationCurve = 7;

    // The keyboard's own motion as an animation, for views that move along with it.
    static Animation animation() { return Animation::timingCurve(0.38, 0.7, 0.125, 1, kAnimationDuration); }

    explicit Keyboard(Window& window);
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    bool isVisible() const { return height_ > 0; }
    // Where the keyboard is (or is going); off the bottom edge when hidden.
    gfx::Rect frame() const { return frameFor(height_); }

    void show() { setHeight(preferredHeight_); }
    void hide() { setHeight(0); }
    // A visible keyboard changing its height (a bar above it appearing, another layout).
    void setPreferredHeight(double height);

    using Observer = std::function<void(const KeyboardNotification&)>;
    std::uint64_t addObserver(Observer observer);
    void removeObserver(std::uint64_t token);

private:
    gfx::Rect frameFor(double height) const;
    void setHeight(double height);
    void post(KeyboardNotification::Kind kind, gfx::Rect begin, gfx::Rect end);
    Window& window_;
    double height_ = 0;
    double preferredHeight_ = kDefaultHeight;
    std::map<std::uint64_t, Observer> observers_;
    std::uint64_t nextToken_ = 1;
    MainTimer timer_;
};

}  // namespace platform::ui
