#pragma once

#include <UI/GestureDispatcher.h>
#include <UI/TextInput.h>
#include <UI/ViewHost.h>

#include <memory>
#include <string>

namespace platform::ui {

// Shows a hosted view tree in an on-screen window (SDL): mouse and touch become pointer input for
// the gestures, the wheel becomes scrolling, typed text and editing keys go to the focused text
// input. It draws at frame rate only when the tree changed, at the display's pixel density. With
// SDL_VIDEODRIVER=offscreen it runs without a display.
class WindowHost {
public:
    // Typed text goes to `textInput`, or to the host's own text input system when none is given.
    WindowHost(ViewHost& host, TextInputSystem* textInput = nullptr, std::string title = "Mirevan");
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Handles what SDL has queued; false once the window was asked to close.
    bool pumpEvents();
    // Draws if anything changed since the last frame; true when it drew.
    bool renderIfNeeded();
    void setNeedsDisplay() { needsDisplay_ = true; }
    // Pumps and renders every frame (60 Hz on the platform clock) until the window closes.
    void start();
    void stop();

    std::size_t framesDrawn() const;
    // Pixels copied to the screen's texture so far: a frame copies only what changed since the last.
    std::size_t uploadedPixels() const;
    // The drawable size in pixels (points × the display's density).
    int pixelWidth() const;
    int pixelHeight() const;

    // Wheel and trackpad scrolling at a point, in points (positive dy moves content up); when unset,
    // the innermost scroll view under the pointer scrolls.
    std::function<void(gfx::Point location, gfx::Size delta)> onScroll;

private:
    struct Impl;
    void frame();
    ViewHost& host_;
    TextInputSystem* textInput_;
    GestureDispatcher gestures_;
    std::unique_ptr<Impl> impl_;
    bool needsDisplay_ = true;
    bool running_ = false;
    std::uint64_t drawnPass_ = 0;
};

}  // namespace platform::ui
