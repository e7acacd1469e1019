#pragma once

#include <Core/NotificationCenter.h>
#include <UI/Kit/CALayer.h>
#include <UI/Kit/UIGestureRecognizer.h>
#include <UI/Kit/UIView.h>
#include <UI/ScrollCore.h>

namespace platform::ui {

class UIScrollView;
class UIRefreshControl;

// How a scroll view's drags treat the keyboard; a setting its owner reads (interactive dismissal
// itself is not driven here).
enum class UIScrollViewKeyboardDismissMode { none, onDrag, interactive };

class UIScrollViewDelegate {
public:
    virtual ~UIScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(UIScrollView&) {}
    virtual void scrollViewWillBeginDragging(UIScrollView&) {}
    // `velocity` in points per second of the content offset; may move where the motion ends.
    virtual void scrollViewWillEndDragging(UIScrollView&, gfx::Point velocity,
                                           gfx::Point& targetContentOffset) {
        (void)velocity, (void)targetContentOffset;
    }
    virtual void scrollViewDidEndDragging(UIScrollView&, bool willDecelerate) { (void)willDecelerate; }
    virtual void scrollViewDidEndDecelerating(UIScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(UIScrollView&) {}
    virtual bool scrollViewShouldScrollToTop(UIScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(UIScrollView&) {}
};

// A view whose bounds' origin is the content offset of the shared scroll model, moved by its pan
// recognizer. Scrolling lays it out again (so subclasses place what came into view). Indicators
// show while it scrolls and fade a moment after it stops.
class UIScrollView : public UIView, private ScrollDelegate {
public:
    explicit UIScrollView(gfx::Rect frame = {});
    ~UIScrollView() override;

    // Held weakly, like every delegate of the platform.
    UIScrollViewDelegate* delegate() const { return delegate_.lock().get(); }
    void setDelegate(std::weak_ptr<UIScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

    gfx::Size contentSize() const { return core_.contentSize; }
    void setContentSize(gfx::Size size);
    gfx::Point contentOffset() const { return core_.contentOffset(); }
    // Set inside a view animation block, the offset moves along with the block's duration.
    void setContentOffset(gfx::Point offset, bool animated = false);
    gfx::EdgeInsets contentInset() const { return core_.contentInset; }
    void setContentInset(gfx::EdgeInsets insets);
    // The content inset, plus the safe area the view overlaps (unless the behaviour is never) and
    // the part of it the keyboard covers.
    gfx::EdgeInsets adjustedContentInset() const { return core_.adjustedContentInset(); }
    ScrollCore::InsetAdjustment contentInsetAdjustmentBehavior() const { return core_.insetAdjustment; }
    void setContentInsetAdjustmentBehavior(ScrollCore::InsetAdjustment behavior);
    void scrollRectToVisible(gfx::Rect rect, bool animated) { core_.scrollRectToVisible(rect, animated); }

    // Indicators: the track of each runs inside its insets and, while the insets are adjusted
    // automatically, inside the safe area and above the keyboard as well (the content inset does not
    // move them).
    bool showsVerticalScrollIndicator() const { return core_.showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool shows);
    bool showsHorizontalScrollIndicator() const { return core_.showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows);
    gfx::EdgeInsets verticalScrollIndicatorInsets() const { return verticalIndicatorInsets_; }
    void setVerticalScrollIndicatorInsets(gfx::EdgeInsets insets);
    gfx::EdgeInsets horizontalScrollIndicatorInsets() const { return horizontalIndicatorInsets_; }
    void setHorizontalScrollIndicatorInsets(gfx::EdgeInsets insets);
    // Both at once.
    void setScrollIndicatorInsets(gfx::EdgeInsets insets);
    bool automaticallyAdjustsScrollIndicatorInsets() const { return adjustsIndicatorInsets_; }
    void setAutomaticallyAdjustsScrollIndicatorInsets(bool adjusts);
    // Shows the indicators for a moment, as scrolling does.
    void flashScrollIndicators();
    // Where the indicators are drawn, in the view's bounds (nothing while hidden or fading out).
    std::optional<gfx::Rect> verticalScrollIndicatorFrame() const;
    std::optional<gfx::Rect> horizontalScrollIndicatorFrame() const;

    UIScrollViewKeyboardDismissMode keyboardDismissMode = UIScrollViewKeyboardDismissMode::none;

    bool isScrollEnabled() const { return core_.isScrollEnabled; }
    void setScrollEnabled(bool enabled);
    bool isDragging() const { return core_.isDragging(); }
    bool isDecelerating() const { return core_.isDecelerating(); }
    bool isTracking() const { return tracking_; }

    // The pull-to-refresh control among its subviews (it registers itself when added).
    UIRefreshControl* refreshControl() const { return refreshControl_.lock().get(); }
    void setRefreshControl(std::weak_ptr<UIRefreshControl> control) { refreshControl_ = std::move(control); }

    // The scroll model's settings (bounces, paging, deceleration rate…).
    ScrollCore& core() { return core_; }
    const ScrollCore& core() const { return core_; }
    const std::shared_ptr<UIPanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    void layoutSubviews() override;
    void safeAreaInsetsDidChange() override { setNeedsLayout(); }
    void touchesBegan(const TouchSet& touches, const UIEvent& event) override;
    void touchesEnded(const TouchSet& touches, const UIEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const UIEvent& event) override;

protected:
    // While the insets are adjusted for the safe area, the content is not under it: subviews get none.
    gfx::Rect safeAreaFrameForSubviews() const override;
    // The offset moved; by default the view is laid out in the next pass.
    virtual void contentOffsetDidChange() { setNeedsLayout(); }
    // Where a released drag comes to rest, before the delegate sees it.
    virtual gfx::Point proposedTargetContentOffset(gfx::Point target, gfx::Point velocity) {
        (void)velocity;
        return target;
    }
    virtual void didBeginDragging() {}
    // The model learns the view's size, safe area and keyboard overlap.
    void syncGeometry();
    void syncInsets();

private:
    void didScroll(ScrollCore&) override;
    void willBeginDragging(ScrollCore&) override;
    void willEndDragging(ScrollCore&, gfx::Point velocity, gfx::Point& target) override;
    void didEndDragging(ScrollCore&, bool decelerate) override;
    void didEndDecelerating(ScrollCore&) override;
    void didEndScrollingAnimation(ScrollCore&) override;
    bool shouldScrollToTop(ScrollCore&) override;
    void didScrollToTop(ScrollCore&) override;
    void handlePan();
    gfx::EdgeInsets indicatorTrack(gfx::EdgeInsets own) const;
    void updateIndicators();

    ScrollCore core_;
    std::weak_ptr<UIScrollViewDelegate> delegate_;
    std::weak_ptr<UIRefreshControl> refreshControl_;
    std::shared_ptr<UIPanGestureRecognizer> pan_;
    bool tracking_ = false;
    gfx::Point panStart_;
    gfx::EdgeInsets verticalIndicatorInsets_, horizontalIndicatorInsets_;
    bool adjustsIndicatorInsets_ = true;
    std::shared_ptr<CALayer> verticalIndicator_, horizontalIndicator_;
    MainTimer indicatorFade_;
};

// A spinner: twelve fading spokes turning while animating; hidden when stopped unless told not to.
class UIActivityIndicatorView : public UIView {
public:
    enum class Style { medium, large };
    explicit UIActivityIndicatorView(Style style = Style::medium);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped = true;
    std::optional<gfx::Color> color;
    gfx::Size intrinsicContentSize() const override;
    void draw(gfx::Painter& painter, gfx::Rect rect) override;

private:
    Style style_;
    bool animating_ = false;
};

// Blurs what lies behind it, tinted by its material; subviews go into `contentView`. While Reduce
// Transparency is on, a material is drawn as a nearly opaque fill of its colour instead. Changing
// the effect inside an animation block moves the blur along (so a paused animator holds it part-way).
class UIVisualEffectView : public UIView {
public:
    // The blur materials, by their raw values.
    enum class Style {
        extraLight = 0,
        light = 1,
        dark = 2,
        regular = 4,
        prominent = 5,
        systemUltraThinMaterial = 6,
        systemThinMaterial = 7,
        systemMaterial = 8,
        systemThickMaterial = 9,
        systemChromeMaterial = 10,
        systemUltraThinMaterialLight = 11,
        systemThinMaterialLight = 12,
        systemMaterialLight = 13,
        systemThickMaterialLight = 14,
        systemChromeMaterialLight = 15,
        systemUltraThinMaterialDark = 16,
        systemThinMaterialDark = 17,
        systemMaterialDark = 18,
        systemThickMaterialDark = 19,
        systemChromeMaterialDark = 20,
    };
    // How a material draws: a blur radius and the colour laid over the blurred backdrop.
    struct Material {
        double blurRadius = 0;
        gfx::Color tint;
    };
    static Material material(Style style);
    // The fill that stands in for a material while transparency is reduced.
    static gfx::Color reducedTransparencyColor(Style style);

    explicit UIVisualEffectView(std::optional<Style> effect, gfx::Rect frame = {});
    const std::optional<Style>& effect() const { return effect_; }
    virtual void setEffect(std::optional<Style> effect);
    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    // The blur drawn now (the model's, animations aside).
    double blurRadius() const;

private:
    void apply();
    std::optional<Style> effect_;
    std::shared_ptr<UIView> contentView_;
    NotificationObservation reduceTransparencyObservation_;
};

// Accessibility settings of the device that views follow.
class UIAccessibility {
public:
    static constexpr const char* kReduceTransparencyStatusDidChangeNotification =
        "UIAccessibilityReduceTransparencyStatusDidChangeNotification";
    static bool isReduceTransparencyEnabled();
    // Changes the setting and posts the notification on the default centre (main thread).
    static void setReduceTransparencyEnabled(bool enabled);
};

}  // namespace platform::ui
