#pragma once

#include <UI/Node.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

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
    // What the last render() that changed the image drew again: whole-pixel rectangles of the image,
    // and the image's version before and after. A copy of the image at `before` becomes the image at
    // `after` by taking these areas; one at any other version takes all of it.
    struct Redrawn {
        std::uint64_t before = 0, after = 0;
        std::vector<gfx::Rect> pixels;
    };
    const Redrawn& lastRedrawn() const;
    // Draws the whole tree afresh, whatever was drawn before.
    gfx::Image renderInFull() const;
    bool writePNG(const std::filesystem::path& file) const;
    // The frontmost node under a point in window coordinates.
    Node* hitTest(gfx::Point p) const;

    // Calls `observer` whenever a geometry input changes (size, safe area, keyboard), so every host
    // on the surface lays out again; until the returned id is removed.
    std::uint64_t addGeometryObserver(std::function<void()> observer);
    void removeGeometryObserver(std::uint64_t id);

    // Expires when the surface goes. What is made on a surface may be torn down after it (an app
    // ends in either order); it checks this before reaching back.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

private:
    struct Drawing;
    Configuration configuration_;
    mutable std::unique_ptr<Drawing> drawing_;
    void geometryDidChange();
    double keyboardHeight_ = 0;
    std::shared_ptr<Node> root_;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> geometryObservers_;
    std::uint64_t lastObserverId_ = 0;
    std::shared_ptr<const void> lifetime_ = std::make_shared<int>(0);
};

}  // namespace platform::ui
