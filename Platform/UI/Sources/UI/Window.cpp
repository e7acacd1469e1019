#include <UI/Window.h>

#include <cmath>

namespace platform::ui {

Window::Window() : Window(Configuration{}) {}

Window::Window(Configuration configuration) : configuration_(configuration), root_(Node::make()) {
    root_->frame = {{0, 0}, configuration_.size};
}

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
