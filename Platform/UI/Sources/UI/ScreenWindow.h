#pragma once

#include <UI/Gesture.h>
#include <UI/Window.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

union SDL_Event;

namespace platform::ui {

// An on-screen (SDL) window showing a surface's drawing. It copies to the screen only the pixels
// the surface's last render changed since the image it holds, and draws on the CPU, so no GL driver
// is loaded. With no display (no DISPLAY or WAYLAND_DISPLAY, and SDL_VIDEODRIVER unset) it opens on
// SDL's offscreen driver.
class ScreenWindow {
public:
    // A window of `size` points.
    ScreenWindow(gfx::Size size, std::string title);
    ~ScreenWindow();
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    // Renders `surface` and shows the image when it changed since the last call; true when it did.
    bool present(const Window& surface);
    // Shows `surface`'s last rendered image.
    void present(const Window& surface, const gfx::Image& image);

    std::string title() const;
    void setTitle(const std::string& title);
    // Brings the window to the front (a URL handed to the running program).
    void raise();

    // The SDL window's id, which its events carry.
    std::uint32_t windowID() const;
    bool isOffscreen() const;
    // The drawable size in pixels (points × the display's density).
    int pixelWidth() const;
    int pixelHeight() const;
    // The display's pixels per point.
    double displayScale() const;
    std::size_t framesDrawn() const { return framesDrawn_; }

    // The pointer step an SDL event makes in a window of `size` points, if it makes one. The left
    // mouse button is pointer 0 and its motion counts only while it is held; mouse events SDL makes
    // up from touches are left out, as the touches arrive themselves. Fingers are pointers 1, 2, …
    // (after the mouse's 0) and come normalised to the window. `time` is clock uptime.
    static std::optional<PointerEvent> pointerEvent(const SDL_Event& event, gfx::Size size, double time);
    // Pixels copied to the screen's texture so far.
    std::size_t uploadedPixels() const { return uploadedPixels_; }

private:
    struct Impl;
    void upload(const Window& surface, const gfx::Image& image);
    std::unique_ptr<Impl> impl_;
    std::size_t framesDrawn_ = 0;
    std::size_t uploadedPixels_ = 0;
};

}  // namespace platform::ui
