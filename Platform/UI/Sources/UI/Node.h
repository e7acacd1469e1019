#pragma once

#include <Graphics/AffineTransform.h>
#include <Graphics/Gradient.h>
#include <Graphics/Image.h>
#include <Graphics/Painter.h>
#include <Graphics/Path.h>
#include <Graphics/Shadow.h>
#include <Graphics/TextLayout.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform::ui {

class GestureRecognizer;

// What a node draws over its background.
struct TextContent {
    std::shared_ptr<const gfx::TextLayout> layout;
    gfx::Point origin;  // top-leading corner of the layout in the node
};
struct ImageContent {
    gfx::Image image;
    gfx::Rect destination;  // in the node
    std::optional<gfx::Color> templateColor;
    gfx::ImageInterpolation interpolation = gfx::ImageInterpolation::high;
};
struct ShapeContent {
    gfx::Path path;  // in the node
    // Makes `path` for the node's bounds; when set, the path follows the bounds as they animate.
    std::function<gfx::Path(const gfx::Rect&)> outline;
    std::optional<gfx::Paint> fill;
    std::optional<gfx::Paint> stroke;
    gfx::StrokeStyle strokeStyle;
    std::optional<gfx::Path> strokePath =
        std::nullopt;  // stroked instead of `path` when set (a trimmed outline)
};
using NodeContent = std::variant<std::monostate, TextContent, ImageContent, ShapeContent>;

// One element of the retained tree that windows draw and tests query. Frames are in the parent's
// coordinates; the transform turns about the anchor (a unit point of the frame).
class Node : public std::enable_shared_from_this<Node> {
public:
    static std::shared_ptr<Node> make() { return std::make_shared<Node>(); }

    gfx::Rect frame;
    gfx::AffineTransform transform;
    gfx::Point anchor{0.5, 0.5};
    double opacity = 1;
    // How the node's drawing (children included) meets what is drawn under it.
    gfx::BlendMode blendMode = gfx::BlendMode::normal;
    // Blurs the node's drawing, children included, by this radius in points.
    double contentBlur = 0;
    bool isHidden = false;
    double zIndex = 0;

    bool clipsToBounds = false;
    gfx::RectangleCornerRadii cornerRadii;  // rounds the background, the border and the clip
    gfx::RoundedCornerStyle cornerStyle = gfx::RoundedCornerStyle::circular;
    std::optional<gfx::Path> clipPath;  // in the node; replaces the rounded bounds when set
    // Makes `clipPath` for the node's bounds; when set, the clip follows the bounds as they animate.
    std::function<gfx::Path(const gfx::Rect&)> clipOutline;
    std::shared_ptr<Node> mask;  // its alpha masks this node and its children

    std::optional<gfx::Paint> background;
    struct Border {
        gfx::Paint paint = gfx::Color::black();
        double width = 1;
    };
    std::optional<Border> border;
    std::optional<gfx::Shadow> shadow;
    std::optional<gfx::Path> shadowPath;  // in the node; casts the shadow instead of what the node draws
    // A layer's shadow is part of what it draws: its opacity, clip and mask apply to the shadow too.
    // Otherwise the shadow lies under the node, outside them (a view's shadow of its clipped look).
    bool shadowIsClipped = false;
    struct BackdropBlur {
        double radius = 0;
        std::optional<gfx::Color> tint;
    };
    std::optional<BackdropBlur> backdropBlur;  // blurs what lies behind the node's shape
    NodeContent content;

    bool isUserInteractionEnabled = true;
    std::function<void()> onTap;
    std::vector<std::shared_ptr<GestureRecognizer>> gestures;
    std::optional<gfx::Path> contentShape;  // in the node; takes touches instead of what the node draws
    // Makes `contentShape` for the node's bounds, as `clipOutline` does the clip.
    std::function<gfx::Path(const gfx::Rect&)> contentOutline;
    // Wheel and trackpad scrolling over the node, in points (positive moves the content up and left).
    std::function<void(gfx::Size delta)> onScrollWheel;
    std::string accessibilityIdentifier;
    std::string accessibilityLabel;

    const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
    Node* parent() const { return parent_; }
    void addChild(std::shared_ptr<Node> child);
    void insertChild(std::shared_ptr<Node> child, std::size_t index);
    void removeFromParent();
    void removeAllChildren();

    gfx::Rect bounds() const { return {0, 0, frame.width(), frame.height()}; }
    // The outline of the node's bounds with its corner radii.
    gfx::Path shape() const;
    // From this node's coordinates to its parent's, transform included.
    gfx::AffineTransform transformToParent() const;
    gfx::AffineTransform transformToRoot() const;
    // The node's bounds in the root's coordinates (the bounding box when rotated).
    gfx::Rect frameInRoot() const;
    // Children sorted for drawing: by zIndex, then in order.
    std::vector<Node*> orderedChildren() const;

    // The frontmost visible, interactive node under `p` (this node's coordinates) with a tap action
    // or a hit-testable content, honouring clips.
    Node* hitTest(gfx::Point p);
    void draw(gfx::Painter& painter) const;

    // A fingerprint of how this node draws itself: its own look, and where its children show through
    // it (a shadow of its contents, its mask), in its own coordinates.
    std::uint64_t drawingFingerprint() const;
    // The area this node may draw on by itself (children aside), in its own coordinates.
    gfx::Rect drawingExtent() const;

    ~Node();

private:
    std::uint64_t subtreeFingerprint() const;
    gfx::Rect shadowExtent() const;
    void drawShadow(gfx::Painter& painter) const;
    void drawContents(gfx::Painter& painter, bool withShadow) const;
    void drawBlurred(gfx::Painter& painter) const;
    std::vector<std::shared_ptr<Node>> children_;
    Node* parent_ = nullptr;
};

}  // namespace platform::ui
