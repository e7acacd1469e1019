#include <UI/WindowHost.h>

#include <UI/MainTimer.h>

#include <Runtime/Clock.h>

#include <SDL.h>

#include <stdexcept>

namespace platform::ui {

struct WindowHost::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    std::uint64_t textureVersion = 0;  // the version of the window's image the texture holds
    MainTimer timer;
    ~Impl() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

WindowHost::WindowHost(ViewHost& host, TextInputSystem* textInput, std::string title)
    : host_(host),
      textInput_(textInput ? textInput : &host.textInput()),
      gestures_(host.window().root()),
      impl_(std::make_unique<Impl>()) {
    // The image is drawn on the CPU and copied to the window's own surface: no GL driver is loaded for
    // the window's framebuffer (which would also leave allocations behind after it is unloaded).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
    auto size = host.window().size();
    impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     int(size.width), int(size.height), SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
    // The image is drawn on the CPU already; a software renderer only copies it to the window.
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl_->renderer) throw std::runtime_error(std::string("SDL renderer: ") + SDL_GetError());
    SDL_StartTextInput();
}

WindowHost::~WindowHost() = default;

int WindowHost::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return w;
}

int WindowHost::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return h;
}

bool WindowHost::pumpEvents() {
    auto size = host_.window().size();
    double now = Clock::shared()->uptime();
    auto pointer = [&](PointerEvent::Kind kind, int id, double x, double y) {
        gestures_.handle({kind, id, {x, y}, now});
        needsDisplay_ = true;
    };
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointer(PointerEvent::Kind::down, 0, e.button.x, e.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointer(PointerEvent::Kind::up, 0, e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                    pointer(PointerEvent::Kind::move, 0, e.motion.x, e.motion.y);
                break;
            // Touches come normalised to the window; finger ids start after the mouse's pointer 0.
            case SDL_FINGERDOWN:
                pointer(PointerEvent::Kind::down, int(e.tfinger.fingerId) + 1, e.tfinger.x * size.width,
                        e.tfinger.y * size.height);
                break;
            case SDL_FINGERMOTION:
                pointer(PointerEvent::Kind::move, int(e.tfinger.fingerId) + 1, e.tfinger.x * size.width,
                        e.tfinger.y * size.height);
                break;
            case SDL_FINGERUP:
                pointer(PointerEvent::Kind::up, int(e.tfinger.fingerId) + 1, e.tfinger.x * size.width,
                        e.tfinger.y * size.height);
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
    if (!impl_->texture || impl_->textureWidth != image.pixelWidth() ||
        impl_->textureHeight != image.pixelHeight()) {
        if (impl_->texture) SDL_DestroyTexture(impl_->texture);
        impl_->texture =
            SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              image.pixelWidth(), image.pixelHeight());
        impl_->textureWidth = image.pixelWidth();
        impl_->textureHeight = image.pixelHeight();
        impl_->textureVersion = 0;
    }
    if (!impl_->texture) return false;
    upload(image);
    SDL_RenderClear(impl_->renderer);
    SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
    SDL_RenderPresent(impl_->renderer);
    ++framesDrawn_;
    return true;
}

void WindowHost::upload(const gfx::Image& image) {
    auto& held = impl_->textureVersion;
    if (held == image.version()) return;
    const auto& redrawn = host_.window().lastRedrawn();
    // The texture holds the image as it was before the last render: only what that render drew goes up.
    if (held != 0 && held == redrawn.before && redrawn.after == image.version()) {
        for (const auto& r : redrawn.pixels) {
            SDL_Rect area{int(r.minX()), int(r.minY()), int(r.width()), int(r.height())};
            const std::uint32_t* first =
                image.data() + std::size_t(area.y) * std::size_t(image.pixelWidth()) + std::size_t(area.x);
            SDL_UpdateTexture(impl_->texture, &area, first, image.stride());
            uploadedPixels_ += std::size_t(area.w) * std::size_t(area.h);
        }
    } else {
        SDL_UpdateTexture(impl_->texture, nullptr, image.data(), image.stride());
        uploadedPixels_ += std::size_t(image.pixelWidth()) * std::size_t(image.pixelHeight());
    }
    held = image.version();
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
