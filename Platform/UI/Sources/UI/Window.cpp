#include <UI/Window.h>

#include <UI/DamageTracker.h>

#include <algorithm>
#include <cmath>

namespace platform::ui {

struct Window::Drawing {
    gfx::Image image;
    gfx::Color background;
    DamageTracker damage;
    Redrawn redrawn;
};

Window::Window() : Window(Configuration{}) {}

Window::Window(Configuration configuration)
    : configuration_(configuration), drawing_(std::make_unique<Drawing>()), root_(Node::make()) {
    root_->frame = {{0, 0}, configuration_.size};
}

Window::~Window() = default;

void Window::setSize(gfx::Size size) {
    if (size == configuration_.size) return;
    configuration_.size = size;
    root_->frame = {{0, 0}, size};
    geometryDidChange();
}

void Window::setSafeAreaInsets(gfx::EdgeInsets insets) {
    if (insets == configuration_.safeAreaInsets) return;
    configuration_.safeAreaInsets = insets;
    geometryDidChange();
}

void Window::setKeyboardHeight(double height) {
    keyboardHeight_ = std::max(0.0, height);
    geometryDidChange();
}

std::uint64_t Window::addGeometryObserver(std::function<void()> observer) {
    geometryObservers_.emplace_back(++lastObserverId_, std::move(observer));
    return lastObserverId_;
}

void Window::removeGeometryObserver(std::uint64_t id) {
    std::erase_if(geometryObservers_, [id](auto& o) { return o.first == id; });
}

void Window::geometryDidChange() {
    // An observer may add or remove observers, or end the host that holds it.
    auto observers = geometryObservers_;
    for (auto& [id, observer] : observers)
        if (std::any_of(geometryObservers_.begin(), geometryObservers_.end(),
                        [id = id](auto& o) { return o.first == id; }))
            observer();
}

gfx::Image Window::render() const {
    Drawing& d = *drawing_;
    std::vector<gfx::Rect> damage = d.damage.survey(*root_, {{0, 0}, size()});
    int width = int(std::lround(size().width * scale())), height = int(std::lround(size().height * scale()));
    if (d.image.pixelWidth() != width || d.image.pixelHeight() != height || d.image.scale() != scale() ||
        d.background != backgroundColor) {
        d.image = renderInFull();
        d.background = backgroundColor;
        d.redrawn = {0, d.image.version(), {{0, 0, double(width), double(height)}}};
        return d.image;
    }
    if (damage.empty()) return d.image;
    d.redrawn.before = d.image.version();
    d.redrawn.pixels.clear();
    // Damage out to whole pixels: clipped there, drawing gives exactly the pixels it gives unclipped.
    auto pixels = [s = scale()](const gfx::Rect& r) {
        double x0 = std::floor(r.minX() * s) / s, y0 = std::floor(r.minY() * s) / s;
        double x1 = std::ceil(r.maxX() * s) / s, y1 = std::ceil(r.maxY() * s) / s;
        return gfx::Rect{x0, y0, x1 - x0, y1 - y0};
    };
    gfx::Path region;
    for (const auto& r : damage) region.addRect(pixels(r));
    {
        gfx::Painter painter(d.image);
        painter.clip(region);
        for (const auto& r : damage) painter.clear(pixels(r), backgroundColor);
        root_->draw(painter);
    }
    d.redrawn.after = d.image.version();
    gfx::Rect image{0, 0, double(width), double(height)};
    for (const auto& r : damage) {
        gfx::Rect p = pixels(r);
        gfx::Rect inPixels{std::round(p.minX() * scale()), std::round(p.minY() * scale()),
                           std::round(p.width() * scale()), std::round(p.height() * scale())};
        if (auto clipped = inPixels.intersection(image); !clipped.isEmpty())
            d.redrawn.pixels.push_back(clipped);
    }
    return d.image;
}

const Window::Redrawn& Window::lastRedrawn() const {
    return drawing_->redrawn;
}

gfx::Image Window::renderInFull() const {
    gfx::Image image(int(std::lround(size().width * scale())), int(std::lround(size().height * scale())),
                     scale());
    gfx::Painter painter(image);
    painter.clear(backgroundColor);
    root_->draw(painter);
    return image;
}

bool Window::writePNG(const std::filesystem::path& file) const {
    return render().writePNG(file);
}

Node* Window::hitTest(gfx::Point p) const {
    return root_->hitTest(root_->transformToParent().inverted().apply(p));
}

}  // namespace platform::ui
