#include <UI/WindowHost.h>

#include <UI/MainTimer.h>
#include <UI/ScreenWindow.h>

#include <Runtime/Clock.h>

#include <SDL.h>

namespace platform::ui {

struct WindowHost::Impl {
    Impl(gfx::Size size, std::string title) : screen(size, std::move(title)) {}
    ScreenWindow screen;
    MainTimer timer;
};

WindowHost::WindowHost(ViewHost& host, TextInputSystem* textInput, std::string title)
    : host_(host),
      textInput_(textInput ? textInput : &host.textInput()),
      gestures_(host.window().root()),
      impl_(std::make_unique<Impl>(host.window().size(), std::move(title))) {
    SDL_StartTextInput();
}

WindowHost::~WindowHost() = default;

int WindowHost::pixelWidth() const {
    return impl_->screen.pixelWidth();
}

int WindowHost::pixelHeight() const {
    return impl_->screen.pixelHeight();
}

std::size_t WindowHost::framesDrawn() const {
    return impl_->screen.framesDrawn();
}

std::size_t WindowHost::uploadedPixels() const {
    return impl_->screen.uploadedPixels();
}

bool WindowHost::pumpEvents() {
    auto size = host_.window().size();
    double now = Clock::shared()->uptime();
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (auto step = ScreenWindow::pointerEvent(e, size, now)) {
            gestures_.handle(*step);
            needsDisplay_ = true;
            continue;
        }
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                constexpr double kPointsPerNotch = 10;
                gfx::Point at{double(x), double(y)};
                gfx::Size delta{e.wheel.preciseX * kPointsPerNotch, -e.wheel.preciseY * kPointsPerNotch};
                if (onScroll) {
                    onScroll(at, delta);
                } else {
                    // The innermost scrolling view under the pointer.
                    Node* hit = host_.window().hitTest(at);
                    while (hit && !hit->onScrollWheel) hit = hit->parent();
                    if (hit) hit->onScrollWheel(delta);
                }
                needsDisplay_ = true;
                break;
            }
            case SDL_TEXTINPUT:
                if (textInput_) textInput_->typeText(e.text.text);
                needsDisplay_ = true;
                break;
            case SDL_KEYDOWN:
                if (!textInput_) break;
                if (e.key.keysym.sym == SDLK_BACKSPACE) textInput_->deleteBackward();
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                    textInput_->pressReturn();
                needsDisplay_ = true;
                break;
            case SDL_WINDOWEVENT:
                needsDisplay_ = true;
                break;
            default:
                break;
        }
    }
    return open;
}

bool WindowHost::renderIfNeeded() {
    // Animation frames rewrite the tree without a new layout: they count as changes too.
    if (!needsDisplay_ && host_.drawPass() == drawnPass_) return false;
    needsDisplay_ = false;
    drawnPass_ = host_.drawPass();
    gfx::Image image = host_.window().render();
    if (image.isNull()) return false;
    impl_->screen.present(host_.window(), image);
    return true;
}

void WindowHost::frame() {
    if (!pumpEvents()) {
        running_ = false;
        return;
    }
    renderIfNeeded();
    if (running_) impl_->timer.start(1.0 / 60, [this] { frame(); });
}

void WindowHost::start() {
    running_ = true;
    frame();
}

void WindowHost::stop() {
    running_ = false;
    impl_->timer.stop();
}

}  // namespace platform::ui
