#pragma once

#include <UI/Kit/CALayer.h>
#include <UI/Kit/UIResponder.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class UIView;
class UIWindow;
class UIGestureRecognizer;

// How a view's contents sit in its bounds (images, drawn contents).
enum class UIViewContentMode {
    scaleToFill,
    scaleAspectFit,
    scaleAspectFill,
    redraw,
    center,
    top,
    bottom,
    left,
    right,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight,
};

// How a view resizes with its superview's bounds (when it is not laid out by constraints).
enum class UIViewAutoresizing : unsigned {
    none = 0,
    flexibleLeftMargin = 1,
    flexibleWidth = 2,
    flexibleRightMargin = 4,
    flexibleTopMargin = 8,
    flexibleHeight = 16,
    flexibleBottomMargin = 32,
};
constexpr UIViewAutoresizing operator|(UIViewAutoresizing a, UIViewAutoresizing b) {
    return UIViewAutoresizing(unsigned(a) | unsigned(b));
}
constexpr bool contains(UIViewAutoresizing set, UIViewAutoresizing f) {
    return (unsigned(set) & unsigned(f)) == unsigned(f) && unsigned(f);
}

enum class UISemanticContentAttribute { unspecified, playback, spatial, forceLeftToRight, forceRightToLeft };
enum class UIUserInterfaceLayoutDirection { leftToRight, rightToLeft };

// Options of view animations: flags, one timing curve and one transition.
enum class UIViewAnimationOptions : unsigned {
    none = 0,
    layoutSubviews = 1u << 0,
    allowUserInteraction = 1u << 1,
    beginFromCurrentState = 1u << 2,
    repeat = 1u << 3,
    autoreverse = 1u << 4,
    overrideInheritedDuration = 1u << 5,
    overrideInheritedCurve = 1u << 6,
    allowAnimatedContent = 1u << 7,
    curveEaseInOut = 0u << 16,
    curveEaseIn = 1u << 16,
    curveEaseOut = 2u << 16,
    curveLinear = 3u << 16,
    transitionNone = 0u << 20,
    transitionCrossDissolve = 5u << 20,
    // Keyframe animations: how values pass between keyframes.
    calculationModeLinear = 0u << 10,
    calculationModeDiscrete = 1u << 10,
    calculationModePaced = 2u << 10,
};
constexpr UIViewAnimationOptions operator|(UIViewAnimationOptions a, UIViewAnimationOptions b) {
    return UIViewAnimationOptions(unsigned(a) | unsigned(b));
}
constexpr bool contains(UIViewAnimationOptions set, UIViewAnimationOptions f) {
    return (unsigned(set) & unsigned(f)) == unsigned(f) && unsigned(f);
}

// The properties of a view that can be observed.
enum class UIViewKey { frame, bounds, center, transform, superview, hidden, alpha };

// A registration of an observer; ends when invalidated or destroyed.
class Observation {
public:
    Observation() = default;
    Observation(std::weak_ptr<void> owner, std::function<void()> cancel)
        : owner_(std::move(owner)), cancel_(std::move(cancel)) {}
    Observation(Observation&& other) noexcept = default;
    Observation& operator=(Observation&& other) noexcept {
        if (this != &other) {
            invalidate();
            owner_ = std::move(other.owner_);
            cancel_ = std::move(other.cancel_);
        }
        return *this;
    }
    ~Observation() { invalidate(); }
    void invalidate() {
        if (cancel_ && !owner_.expired()) cancel_();
        cancel_ = nullptr;
    }

private:
    std::weak_ptr<void> owner_;
    std::function<void()> cancel_;
};

// What the constraint engine hooks into: a view tells it when its intrinsic size is no longer valid,
// and asks it to place subviews at the start of its layout pass (UIView::layoutSubviews).
class ViewLayoutEngine {
public:
    virtual ~ViewLayoutEngine() = default;
    virtual void intrinsicContentSizeDidChange(UIView& view) { (void)view; }
    virtual void layoutSubviews(UIView& view) { (void)view; }
    virtual void viewDidMoveToSuperview(UIView& view) { (void)view; }
    virtual void viewDidMoveToWindow(UIView& view) { (void)view; }
    // The view's safe area, given what it inherits from its superview (its controller adds bars and
    // its own additional insets), and the news that it changed.
    virtual gfx::EdgeInsets safeAreaInsets(const UIView& view, gfx::EdgeInsets inherited) {
        (void)view;
        return inherited;
    }
    virtual void safeAreaInsetsDidChange(UIView& view) { (void)view; }
    // The view is being destroyed (its subclasses' parts are gone already).
    virtual void viewWillBeDestroyed(UIView& view) { (void)view; }
};

// A rectangle of the screen in the object layer: a layer that draws it, subviews, layout, hit
// testing and touches. Always held by std::shared_ptr (make it with std::make_shared); a superview
// holds its subviews.
class UIView : public UIResponder, public CALayerDelegate, public std::enable_shared_from_this<UIView> {
public:
    static constexpr double kNoIntrinsicMetric = -1;

    explicit UIView(gfx::Rect frame = {});
    ~UIView() override;
    UIView(const UIView&) = delete;
    UIView& operator=(const UIView&) = delete;

    // --- geometry (model values; animations change only what is drawn)
    gfx::Rect frame() const { return layer_->frame(); }
    void setFrame(gfx::Rect frame);
    gfx::Rect bounds() const { return layer_->bounds(); }
    void setBounds(gfx::Rect bounds);
    gfx::Point center() const { return layer_->position(); }
    void setCenter(gfx::Point center);
    gfx::AffineTransform transform() const { return layer_->affineTransform(); }
    void setTransform(const gfx::AffineTransform& t);
    CATransform3D transform3D() const { return layer_->transform(); }
    void setTransform3D(const CATransform3D& t);

    // --- tree
    UIView* superview() const { return superview_; }
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
    void addSubview(std::shared_ptr<UIView> view);
    void insertSubview(std::shared_ptr<UIView> view, std::size_t index);
    void insertSubview(std::shared_ptr<UIView> view, const UIView& sibling, bool above);
    void removeFromSuperview();
    void bringSubviewToFront(const UIView& view);
    void sendSubviewToBack(const UIView& view);
    void exchangeSubviews(std::size_t first, std::size_t second);
    bool isDescendant(const UIView& ancestor) const;
    UIWindow* window() const;
    // The first view with this tag in this subtree (itself included).
    UIView* viewWithTag(int tag);
    int tag = 0;

    // Hierarchy notifications.
    virtual void willMoveToSuperview(UIView* newSuperview) { (void)newSuperview; }
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(UIWindow* newWindow) { (void)newWindow; }
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(UIView& subview) { (void)subview; }
    virtual void willRemoveSubview(UIView& subview) { (void)subview; }

    // --- appearance
    bool isHidden() const { return layer_->isHidden(); }
    void setHidden(bool hidden);
    double alpha() const { return layer_->opacity(); }
    void setAlpha(double alpha);
    virtual std::optional<gfx::Color> backgroundColor() const { return layer_->backgroundColor(); }
    virtual void setBackgroundColor(std::optional<gfx::Color> color) { layer_->setBackgroundColor(color); }
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
    // Inherited from the superview when unset; the system blue at the root.
    gfx::Color tintColor() const;
    void setTintColor(std::optional<gfx::Color> color);
    virtual void tintColorDidChange() {}
    UIViewContentMode contentMode() const { return contentMode_; }
    void setContentMode(UIViewContentMode mode);
    UISemanticContentAttribute semanticContentAttribute = UISemanticContentAttribute::unspecified;
    UIUserInterfaceLayoutDirection effectiveUserInterfaceLayoutDirection() const;
    // The direction of views that do not force one (the app's language).
    static UIUserInterfaceLayoutDirection& defaultLayoutDirection();
    std::string accessibilityIdentifier() const { return layer_->node()->accessibilityIdentifier; }
    void setAccessibilityIdentifier(std::string id) {
        layer_->node()->accessibilityIdentifier = std::move(id);
    }
    std::string accessibilityLabel() const { return layer_->node()->accessibilityLabel; }
    void setAccessibilityLabel(std::string label) { layer_->node()->accessibilityLabel = std::move(label); }

    // The layer that draws the view (a subclass may make its own kind in its constructor).
    CALayer& layer() const { return *layer_; }
    const std::shared_ptr<CALayer>& layerPointer() const { return layer_; }

    // --- layout
    void setNeedsLayout() { layer_->setNeedsLayout(); }
    bool needsLayout() const { return layer_->needsLayout(); }
    // Lays out now whatever waits for layout here and above.
    void layoutIfNeeded() { layer_->layoutIfNeeded(); }
    // Places the subviews; the default runs the layout engine, if any. Call it first when overriding.
    virtual void layoutSubviews();
    // The size that best fits `size` (the current size by default).
    virtual gfx::Size sizeThatFits(gfx::Size size) const;
    void sizeToFit();
    // The natural size of the content; kNoIntrinsicMetric in a dimension that has none.
    virtual gfx::Size intrinsicContentSize() const { return {kNoIntrinsicMetric, kNoIntrinsicMetric}; }
    // Tells the layout engine that intrinsicContentSize() changed.
    void invalidateIntrinsicContentSize();
    UIViewAutoresizing autoresizingMask = UIViewAutoresizing::none;
    bool autoresizesSubviews = true;
    bool translatesAutoresizingMaskIntoConstraints = true;
    const std::shared_ptr<ViewLayoutEngine>& layoutEngine() const { return layoutEngine_; }
    void setLayoutEngine(std::shared_ptr<ViewLayoutEngine> engine) { layoutEngine_ = std::move(engine); }
    // The part of the view that nothing covers, in its own coordinates: the part of its superview's
    // safe area it overlaps (the window's at the top), plus what a view controller adds for its view
    // (its container's bars, its additional insets).
    gfx::EdgeInsets safeAreaInsets() const;
    gfx::Rect safeAreaFrame() const { return bounds().inset(safeAreaInsets()); }
    // Runs when the safe area changed (found in layout passes and when the view enters a window).
    virtual void safeAreaInsetsDidChange() {}
    // Checks whether the safe area changed since last announced; if so announces it and lays out.
    void updateSafeAreaInsets() {
        if (announceSafeAreaChange()) setNeedsLayout();
    }
    // The margins as set; the margins guide adds the safe area to them while this is on.
    gfx::EdgeInsets layoutMargins{8, 8, 8, 8};
    bool insetsLayoutMarginsFromSafeArea = true;
    // The margins content goes inside: the set margins, measured from the safe area while
    // `insetsLayoutMarginsFromSafeArea` is on.
    gfx::EdgeInsets effectiveLayoutMargins() const;

    // --- drawing
    // Marks the view for drawing with draw() at the next display pass (views that draw call it).
    void setNeedsDisplay() { layer_->setNeedsDisplay(); }
    virtual void draw(gfx::Painter& painter, gfx::Rect rect) { (void)painter, (void)rect; }

    // --- coordinates
    // Into `to`'s coordinates, or out of `from`'s; null stands for the window.
    gfx::Point convert(gfx::Point p, const UIView* to) const;
    gfx::Rect convert(gfx::Rect r, const UIView* to) const;
    gfx::Point convertFrom(gfx::Point p, const UIView* from) const;
    gfx::Rect convertFrom(gfx::Rect r, const UIView* from) const;

    // --- hit testing and touches
    // The deepest visible, interactive view containing `p` (in this view's coordinates).
    virtual UIView* hitTest(gfx::Point p, const UIEvent* event);
    virtual bool pointInside(gfx::Point p, const UIEvent* event) const;
    bool isUserInteractionEnabled = true;
    bool isExclusiveTouch = false;
    bool isMultipleTouchEnabled = false;
    UIResponder* nextResponder() const override;
    // The controller whose view this is, which comes next in the responder chain (set by controllers).
    UIResponder* viewController() const { return viewController_; }
    void setViewController(UIResponder* controller) { viewController_ = controller; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isFirstResponder() const override;

    // --- gesture recognizers
    void addGestureRecognizer(std::shared_ptr<UIGestureRecognizer> recognizer);
    void removeGestureRecognizer(const UIGestureRecognizer& recognizer);
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const {
        return gestureRecognizers_;
    }
    // Whether a recognizer may begin: views that track touches themselves can refuse.
    virtual bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) {
        (void)recognizer;
        return true;
    }
    // Controls keep single taps of recognizers on their ancestors from taking their touches.
    virtual bool preventsAncestorTaps() const { return false; }

    // --- animations: property changes inside `animations` animate from what is drawn to the new
    // values. `completion` runs on a later turn with whether every animation ran to its end (false
    // when one was removed or replaced by a later animation of the same property).
    using Completion = std::function<void(bool finished)>;
    static void animate(double duration, std::function<void()> animations, Completion completion = {});
    static void animate(double duration, double delay, UIViewAnimationOptions options,
                        std::function<void()> animations, Completion completion = {});
    // A spring that settles over `duration`: damping ratio 1 does not overshoot; the initial velocity
    // is in distances of the whole change per second.
    static void animate(double duration, double delay, double dampingRatio, double initialVelocity,
                        UIViewAnimationOptions options, std::function<void()> animations,
                        Completion completion = {});
    // Changes made in addKeyframe() blocks inside `animations` happen at their relative times.
    static void animateKeyframes(double duration, double delay, UIViewAnimationOptions options,
                                 std::function<void()> animations, Completion completion = {});
    static void addKeyframe(double relativeStartTime, double relativeDuration,
                            std::function<void()> animations);
    // Cross-dissolves `view` from its look now to its look after `animations`.
    static void transition(UIView& view, double duration, UIViewAnimationOptions options,
                           std::function<void()> animations, Completion completion = {});
    static void performWithoutAnimation(const std::function<void()>& changes);
    static bool areAnimationsEnabled();
    static void setAnimationsEnabled(bool enabled);
    // The duration of the animation block being run, 0 outside one.
    static double inheritedAnimationDuration();
    // A view showing how this one looks now (its contents drawn once).
    std::shared_ptr<UIView> snapshotView(bool afterScreenUpdates = false);

    // --- observation: `observer` runs after the property changed.
    Observation observe(UIViewKey key, std::function<void(UIView&)> observer);

    // --- CALayerDelegate
    void layoutSublayers(CALayer& layer) override;
    void draw(CALayer& layer, gfx::Painter& painter) override;
    void layerWillChange(CALayer& layer, std::string_view keyPath) override;

protected:
    // The safe area this view passes on to its subviews, in its coordinates (a scroll view that
    // insets its content for the safe area passes none along the edges it adjusts).
    virtual gfx::Rect safeAreaFrameForSubviews() const { return safeAreaFrame(); }
    // For subclasses drawn by a layer of another kind (gradient, shape).
    UIView(std::shared_ptr<CALayer> layer, gfx::Rect frame);
    // Runs after a geometry change: autoresizes subviews, notifies observers and the layout engine.
    void boundsDidChange(gfx::Rect old);
    void notify(UIViewKey key);

private:
    friend class UIWindow;
    void moveToWindow(UIWindow* window);
    void propagateTint();
    bool announceSafeAreaChange();
    void attach(std::shared_ptr<UIView> view, std::size_t index);
    bool isAnimatingWithoutInteraction() const { return blockingAnimations_ > 0; }
    int blockingAnimations_ = 0;
    void detach();

    std::shared_ptr<CALayer> layer_;
    UIView* superview_ = nullptr;
    UIWindow* window_ = nullptr;
    std::vector<std::shared_ptr<UIView>> subviews_;
    std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizers_;
    std::shared_ptr<ViewLayoutEngine> layoutEngine_;
    UIResponder* viewController_ = nullptr;
    std::optional<gfx::Color> tintColor_;
    UIViewContentMode contentMode_ = UIViewContentMode::scaleToFill;
    gfx::EdgeInsets announcedSafeArea_;
    struct Observer {
        std::uint64_t id;
        UIViewKey key;
        std::function<void(UIView&)> callback;
    };
    std::shared_ptr<std::vector<Observer>> observers_;
    std::uint64_t nextObserverId_ = 0;
};

}  // namespace platform::ui
