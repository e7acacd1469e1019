#pragma once

#include <UI/Node.h>

#include <filesystem>

namespace platform::ui {

// A screen-sized surface with a root node. Sizes are in points; the display scale maps them to pixels.
// Drawn off screen into images here; an on-screen window joins later on the same tree.
class Window {
public:
    struct Configuration {
        gfx::Size size{390, 844};
        double scale = 3;
        gfx::EdgeInsets safeAreaInsets{47, 0, 34, 0};
    };

    Window();
    explicit Window(Configuration configuration);

    gfx::Size size() const { return configuration_.size; }
    double scale() const { return configuration_.scale; }
    gfx::EdgeInsets safeAreaInsets() const { return configuration_.safeAreaInsets; }
    // A surface that follows a view's size (an object-layer view hosting declarative views).
    void setSize(gfx::Size size);
    void setSafeAreaInsets(gfx::EdgeInsets insets);
    // Height of the on-screen keyboard over the bottom edge; 0 when hidden.
    double keyboardHeight() const { return keyboardHeight_; }
    void setKeyboardHeight(double height);

    const std::shared_ptr<Node>& root() const { return root_; }
    gfx::Color backgroundColor = gfx::Color::white();

    // Draws the tree into an image of size × scale pixels. The window keeps the last image and draws
    // again only the areas where the tree changed since; the pixels are those of a full drawing.
    gfx::Image render() const;
    // Draws the whole tree afresh, whatever was drawn before.
    gfx::Image renderInFull() const;
    bool writePNG(const std::filesystem::path& file) const;
    // The frontmost node under a point in window coordinates.
    Node* hitTest(gfx::Point p) const;

    // Called when a geometry input changes (keyboard), so hosts lay out again.
    std::function<void()> onGeometryChange;

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

private:
    struct Drawing;
    Configuration configuration_;
    mutable std::unique_ptr<Drawing> drawing_;
    double keyboardHeight_ = 0;
    std::shared_ptr<Node> root_;
};

}  // namespace platform::ui
