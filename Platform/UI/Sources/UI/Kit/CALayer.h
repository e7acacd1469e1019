#pragma once

#include <UI/Kit/LayerValue.h>
#include <UI/Node.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class AnimationTimeline;
class CAAnimation;
class CALayer;

// Which corners `cornerRadius` rounds, in the layer's own coordinates (y down: minY is the top).
enum class CACornerMask : std::uint8_t {
    none = 0,
    minXMinY = 1,  // top left
    maxXMinY = 2,  // top right
    minXMaxY = 4,  // bottom left
    maxXMaxY = 8,  // bottom right
    all = 15,
};
constexpr CACornerMask operator|(CACornerMask a, CACornerMask b) {
    return CACornerMask(std::uint8_t(a) | std::uint8_t(b));
}
constexpr bool contains(CACornerMask set, CACornerMask c) {
    return (std::uint8_t(set) & std::uint8_t(c)) == std::uint8_t(c);
}

// How the contents image sits in the bounds.
enum class ContentsGravity {
    resize,
    resizeAspect,
    resizeAspectFill,
    center,
    top,
    bottom,
    left,
    right,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight
};

// What a layer asks of the view that owns it.
class CALayerDelegate {
public:
    virtual ~CALayerDelegate() = default;
    // Lays out sublayers (a view lays out its subviews).
    virtual void layoutSublayers(CALayer& layer) { (void)layer; }
    // Draws the layer's own contents (called on display when the layer needs it).
    virtual void draw(CALayer& layer, gfx::Painter& painter) { (void)layer, (void)painter; }
    // Called before a property changes: the owner may add an animation from the current value.
    virtual void layerWillChange(CALayer& layer, std::string_view keyPath) { (void)layer, (void)keyPath; }
};

namespace detail {
// A member that copying leaves behind (a layer's tree and node are not part of its values).
template <class T>
struct Uncopied {
    T value{};
    Uncopied() = default;
    Uncopied(const Uncopied&) {}
    Uncopied& operator=(const Uncopied&) { return *this; }
};
}  // namespace detail

// A rectangle of drawn content in a tree of layers, drawn through a `Node` of its own. Geometry is a
// position of the anchor point in the superlayer plus bounds (whose origin shifts the sublayers, as
// scrolling does) and a transform about the anchor. Keyed animations change what is drawn (the
// presentation) without touching the model values that the properties return.
class CALayer : public std::enable_shared_from_this<CALayer> {
public:
    CALayer();
    CALayer(const CALayer& other);  // copies the values, not the tree, the node or the animations
    CALayer& operator=(const CALayer&) = delete;
    virtual ~CALayer();
    static std::shared_ptr<CALayer> layer() { return std::make_shared<CALayer>(); }

    // --- geometry
    gfx::Rect bounds() const { return bounds_; }
    void setBounds(gfx::Rect bounds);
    gfx::Point position() const { return position_; }
    void setPosition(gfx::Point position);
    gfx::Point anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(gfx::Point anchor);
    double zPosition() const { return zPosition_; }
    void setZPosition(double z);
    CATransform3D transform() const { return transform_; }
    void setTransform(const CATransform3D& t);
    gfx::AffineTransform affineTransform() const { return transform_.affine(); }
    void setAffineTransform(const gfx::AffineTransform& t) { setTransform(CATransform3D::fromAffine(t)); }
    // The bounding box of the transformed bounds in the superlayer; setting it sets position and bounds size.
    gfx::Rect frame() const;
    void setFrame(gfx::Rect frame);

    // --- appearance
    double opacity() const { return opacity_; }
    virtual void setOpacity(double opacity);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    std::optional<gfx::Color> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<gfx::Color> color);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    CACornerMask maskedCorners() const { return maskedCorners_; }
    void setMaskedCorners(CACornerMask corners);
    gfx::RoundedCornerStyle cornerCurve() const { return cornerCurve_; }
    void setCornerCurve(gfx::RoundedCornerStyle style);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    gfx::Color borderColor() const { return borderColor_; }
    void setBorderColor(gfx::Color color);
    gfx::Color shadowColor() const { return shadowColor_; }
    void setShadowColor(gfx::Color color);
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double opacity);
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius);
    // Blurs what lies behind the layer's shape by a radius, then lays a tint over it (a material);
    // both animate ("backdropBlur.radius", "backdropBlur.tint"). Radius 0 and a clear tint: none.
    double backdropBlurRadius() const { return backdropBlurRadius_; }
    void setBackdropBlurRadius(double radius);
    gfx::Color backdropTint() const { return backdropTint_; }
    void setBackdropTint(gfx::Color tint);
    gfx::Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(gfx::Size offset);
    // The shape that casts the shadow (layer coordinates) instead of what the layer draws. Like the
    // rest of the layer, the shadow is clipped by `masksToBounds` and the mask, and fades with the
    // opacity.
    const std::optional<gfx::Path>& shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<gfx::Path> path);
    // The layer's alpha masks it and its sublayers; the mask's frame is in this layer's coordinates.
    const std::shared_ptr<CALayer>& mask() const { return mask_.value; }
    void setMask(std::shared_ptr<CALayer> mask);
    const std::optional<gfx::Image>& contents() const { return contents_; }
    void setContents(std::optional<gfx::Image> image);
    ContentsGravity contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(ContentsGravity gravity);
    // Pixels per point of drawn contents.
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double scale) { contentsScale_ = scale; }
    std::string name;

    // --- tree
    CALayer* superlayer() const { return superlayer_.value; }
    const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return sublayers_.value; }
    void addSublayer(std::shared_ptr<CALayer> layer);
    void insertSublayer(std::shared_ptr<CALayer> layer, std::size_t index);
    void insertSublayer(std::shared_ptr<CALayer> layer, const CALayer* below, bool above);
    void removeFromSuperlayer();
    bool isDescendant(const CALayer& ancestor) const;

    // --- layout and display
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_.value; }
    void layoutIfNeeded();
    virtual void layoutSublayers();
    // Draws the delegate's (or a subclass's) contents into `contents` at the next display pass.
    void setNeedsDisplay();
    bool needsDisplay() const { return needsDisplay_.value; }
    void displayIfNeeded();
    virtual void draw(gfx::Painter& painter);
    CALayerDelegate* delegate = nullptr;

    // --- coordinates (model values)
    // From this layer's coordinates to its superlayer's.
    gfx::AffineTransform transformToSuperlayer() const;
    gfx::Point convert(gfx::Point p, const CALayer* to) const;  // null: the root of the tree
    gfx::Rect convert(gfx::Rect r, const CALayer* to) const;
    bool contains(gfx::Point p) const { return bounds_.contains(p); }

    // --- key-value access to animatable properties
    virtual std::optional<LayerValue> value(std::string_view keyPath) const;
    // Sets a property by key path; false when the key path is not one of the layer's.
    virtual bool setValue(std::string_view keyPath, const LayerValue& value);

    // --- animations
    void addAnimation(std::shared_ptr<CAAnimation> animation, const std::string& key = {});
    void removeAnimation(const std::string& key);
    void removeAllAnimations();
    std::shared_ptr<CAAnimation> animation(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    // A copy whose values are those drawn now: the model with the running animations applied.
    std::shared_ptr<CALayer> presentation() const;
    // Whether property changes animate implicitly (by the delegate); off inside a transaction that
    // disables actions.
    static bool actionsDisabled();

    // The layer and its sublayers drawn as they look now, in its bounds.
    gfx::Image snapshot() const;

    // The node that draws this layer; sublayers' nodes are its children.
    const std::shared_ptr<Node>& node() const { return node_.value; }

protected:
    // A copy of this layer's values (subclasses return their own type).
    virtual std::shared_ptr<CALayer> clone() const { return std::make_shared<CALayer>(*this); }
    // Writes what this layer draws over its background into the node (the contents by default).
    virtual void writeContent(Node& node) const;
    // Runs after a property change: redraws the node, and lets an observer act first.
    void willChange(std::string_view keyPath);
    void didChange();
    // Stores a new value of a property through the change protocol above; an equal value is no change.
    template <class T>
    void changeProperty(T& member, T value, std::string_view keyPath) {
        if (value == member) return;
        willChange(keyPath);
        member = std::move(value);
        didChange();
    }
    // Redraws the node from the model or the presentation and places the sublayers' nodes.
    void updateNode();

private:
    friend class LayerAnimationDriver;
    friend class AnimationTimeline;
    void writeNode(Node& node, gfx::Point parentBoundsOrigin) const;
    void placeSublayerNodes();
    // Draws the running transitions' looks over (or beside) the node.
    void drawTransitions();
    gfx::Point drawnBoundsOrigin() const;
    void applyAnimations(double now);
    std::shared_ptr<CALayer> sample(double now) const;
    // For the timelines that some animations run on.
    bool runs(const CAAnimation& animation) const;
    void timelineMoved(double now);
    void setModelValue(std::string_view keyPath, const LayerValue& value);
    void endTimelineAnimation(const CAAnimation& animation);
    // Whether some animation moves by itself (not one on a paused timeline).
    bool needsFrames() const;

    gfx::Rect bounds_;
    gfx::Point position_;
    gfx::Point anchorPoint_{0.5, 0.5};
    double zPosition_ = 0;
    CATransform3D transform_;
    double opacity_ = 1;
    bool hidden_ = false;
    std::optional<gfx::Color> backgroundColor_;
    double cornerRadius_ = 0;
    CACornerMask maskedCorners_ = CACornerMask::all;
    gfx::RoundedCornerStyle cornerCurve_ = gfx::RoundedCornerStyle::circular;
    bool masksToBounds_ = false;
    double borderWidth_ = 0;
    gfx::Color borderColor_ = gfx::Color::black();
    gfx::Color shadowColor_ = gfx::Color::black();
    double shadowOpacity_ = 0;
    double shadowRadius_ = 3;
    gfx::Size shadowOffset_{0, -3};
    double backdropBlurRadius_ = 0;
    gfx::Color backdropTint_ = gfx::Color::clear();
    std::optional<gfx::Path> shadowPath_;
    std::optional<gfx::Image> contents_;
    ContentsGravity contentsGravity_ = ContentsGravity::resize;
    double contentsScale_ = 3;

    detail::Uncopied<std::shared_ptr<CALayer>> mask_;
    detail::Uncopied<CALayer*> superlayer_;
    detail::Uncopied<std::vector<std::shared_ptr<CALayer>>> sublayers_;
    detail::Uncopied<std::shared_ptr<Node>> node_;
    detail::Uncopied<bool> needsLayout_;
    detail::Uncopied<bool> needsDisplay_;
    struct Running {
        std::string key;
        std::shared_ptr<CAAnimation> animation;
        double beginTime = 0;           // clock uptime at which it was added, or its own begin time
        bool stopped = false;           // its end was reported; it stays only to keep its fill
        std::shared_ptr<Node> overlay;  // a transition's look, over the sublayers
        std::shared_ptr<AnimationTimeline> timeline;  // its own time line, if any (times are on it)
        double elapsed(double now) const;
    };
    void retire(Running& running);
    detail::Uncopied<std::vector<Running>> animations_;
    detail::Uncopied<std::shared_ptr<CALayer>> presentation_;  // while animations run
};

}  // namespace platform::ui
