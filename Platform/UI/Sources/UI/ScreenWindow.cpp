#include <UI/ScreenWindow.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace platform::ui {

struct ScreenWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    std::uint64_t textureVersion = 0;  // the version of the surface's image the texture holds
    ~Impl() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

ScreenWindow::ScreenWindow(gfx::Size size, std::string title) : impl_(std::make_unique<Impl>()) {
    auto unset = [](const char* name) {
        const char* v = std::getenv(name);
        return !v || !*v;
    };
    if (unset("SDL_VIDEODRIVER") && unset("DISPLAY") && unset("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // The image is drawn on the CPU and copied to the window's own surface: no GL driver is loaded for
    // the window's framebuffer (which would also leave allocations behind after it is unloaded).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
    impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     int(size.width), int(size.height), SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
    // The image is drawn on the CPU already; a software renderer only copies it to the window.
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl_->renderer) throw std::runtime_error(std::string("SDL renderer: ") + SDL_GetError());
}

ScreenWindow::~ScreenWindow() = default;

std::optional<PointerEvent> ScreenWindow::pointerEvent(const SDL_Event& e, gfx::Size size, double time) {
    auto step = [&](PointerEvent::Kind kind, int pointer, double x, double y) {
        return PointerEvent{kind, pointer, {x, y}, time};
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return std::nullopt;
            return step(e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::down : PointerEvent::Kind::up, 0,
                        e.button.x, e.button.y);
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK))
                return std::nullopt;
            return step(PointerEvent::Kind::move, 0, e.motion.x, e.motion.y);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return step(e.type == SDL_FINGERDOWN     ? PointerEvent::Kind::down
                        : e.type == SDL_FINGERMOTION ? PointerEvent::Kind::move
                                                     : PointerEvent::Kind::up,
                        int(e.tfinger.fingerId) + 1, e.tfinger.x * size.width, e.tfinger.y * size.height);
        default:
            return std::nullopt;
    }
}

std::uint32_t ScreenWindow::windowID() const {
    return SDL_GetWindowID(impl_->window);
}

bool ScreenWindow::isOffscreen() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") == 0;
}

std::string ScreenWindow::title() const {
    return SDL_GetWindowTitle(impl_->window);
}

void ScreenWindow::setTitle(const std::string& title) {
    SDL_SetWindowTitle(impl_->window, title.c_str());
}

void ScreenWindow::raise() {
    SDL_RaiseWindow(impl_->window);
}

int ScreenWindow::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return w;
}

int ScreenWindow::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return h;
}

double ScreenWindow::displayScale() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return w > 0 ? std::max(1.0, double(pixelWidth()) / w) : 1.0;
}

bool ScreenWindow::present(const Window& surface) {
    gfx::Image image = surface.render();
    if (image.isNull() || image.version() == impl_->textureVersion) return false;
    present(surface, image);
    return true;
}

void ScreenWindow::present(const Window& surface, const gfx::Image& image) {
    if (image.isNull()) return;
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
    if (!impl_->texture) return;
    upload(surface, image);
    SDL_RenderClear(impl_->renderer);
    SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
    SDL_RenderPresent(impl_->renderer);
    ++framesDrawn_;
}

void ScreenWindow::upload(const Window& surface, const gfx::Image& image) {
    auto& held = impl_->textureVersion;
    if (held == image.version()) return;
    const auto& redrawn = surface.lastRedrawn();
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

}  // namespace platform::ui
