#include <UI/Window.h>

#include <UI/DamageTracker.h>

#include <cmath>

namespace platform::ui {

struct Window::Drawing {
    gfx::Image image;
    gfx::Color background;
    DamageTracker damage;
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
    if (onGeometryChange) onGeometryChange();
}

void Window::setSafeAreaInsets(gfx::EdgeInsets insets) {
    if (insets == configuration_.safeAreaInsets) return;
    configuration_.safeAreaInsets = insets;
    if (onGeometryChange) onGeometryChange();
}

void Window::setKeyboardHeight(double height) {
    keyboardHeight_ = std::max(0.0, height);
    if (onGeometryChange) onGeometryChange();
}

gfx::Image Window::render() const {
    Drawing& d = *drawing_;
    std::vector<gfx::Rect> damage = d.damage.survey(*root_, {{0, 0}, size()});
    int width = int(std::lround(size().width * scale())), height = int(std::lround(size().height * scale()));
    if (d.image.pixelWidth() != width || d.image.pixelHeight() != height || d.image.scale() != scale() ||
        d.background != backgroundColor) {
        d.image = renderInFull();
        d.background = backgroundColor;
        return d.image;
    }
    if (damage.empty()) return d.image;
    // Damage out to whole pixels: clipped there, drawing gives exactly the pixels it gives unclipped.
    auto pixels = [s = scale()](const gfx::Rect& r) {
        double x0 = std::floor(r.minX() * s) / s, y0 = std::floor(r.minY() * s) / s;
        double x1 = std::ceil(r.maxX() * s) / s, y1 = std::ceil(r.maxY() * s) / s;
        return gfx::Rect{x0, y0, x1 - x0, y1 - y0};
    };
    gfx::Path region;
    for (const auto& r : damage) region.addRect(pixels(r));
    gfx::Painter painter(d.image);
    painter.clip(region);
    for (const auto& r : damage) painter.clear(pixels(r), backgroundColor);
    root_->draw(painter);
    return d.image;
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
