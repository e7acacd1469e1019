#pragma once

#include <UI/Kit/UIGestureRecognizer.h>
#include <UI/Kit/UIView.h>
#include <UI/ScrollCore.h>

namespace platform::ui {

class UIScrollView;

class UIScrollViewDelegate {
public:
  virtual ~UIScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(UIScrollView&) {}
  virtual void scrollViewWillBeginDragging(UIScrollView&) {}
  // `velocity` in points per second of the content offset; may move where the motion ends.
  virtual void scrollViewWillEndDragging(UIScrollView&, gfx::Point velocity, gfx::Point& targetContentOffset) {
    (void)velocity, (void)targetContentOffset;
  }
  virtual void scrollViewDidEndDragging(UIScrollView&, bool willDecelerate) { (void)willDecelerate; }
  virtual void scrollViewDidEndDecelerating(UIScrollView&) {}
  virtual void scrollViewDidEndScrollingAnimation(UIScrollView&) {}
  virtual bool scrollViewShouldScrollToTop(UIScrollView&) { return true; }
  virtual void scrollViewDidScrollToTop(UIScrollView&) {}
};

// A view whose bounds' origin is the content offset of the shared scroll model, moved by its pan
// recognizer. Scrolling lays it out again (so subclasses place what came into view).
class UIScrollView : public UIView, private ScrollDelegate {
public:
  explicit UIScrollView(gfx::Rect frame = {});
  ~UIScrollView() override;

  UIScrollViewDelegate* delegate = nullptr;

  gfx::Size contentSize() const { return core_.contentSize; }
  void setContentSize(gfx::Size size);
  gfx::Point contentOffset() const { return core_.contentOffset(); }
  void setContentOffset(gfx::Point offset, bool animated = false) { core_.setContentOffset(offset, animated); }
  gfx::EdgeInsets contentInset() const { return core_.contentInset; }
  void setContentInset(gfx::EdgeInsets insets);
  gfx::EdgeInsets adjustedContentInset() const { return core_.adjustedContentInset(); }
  ScrollCore::InsetAdjustment contentInsetAdjustmentBehavior() const { return core_.insetAdjustment; }
  void setContentInsetAdjustmentBehavior(ScrollCore::InsetAdjustment behavior);
  gfx::EdgeInsets scrollIndicatorInsets;
  void scrollRectToVisible(gfx::Rect rect, bool animated) { core_.scrollRectToVisible(rect, animated); }

  bool isScrollEnabled() const { return core_.isScrollEnabled; }
  void setScrollEnabled(bool enabled);
  bool isDragging() const { return core_.isDragging(); }
  bool isDecelerating() const { return core_.isDecelerating(); }
  bool isTracking() const { return tracking_; }

  // The scroll model's settings (bounces, paging, deceleration rate, indicators…).
  ScrollCore& core() { return core_; }
  const std::shared_ptr<UIPanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

  void layoutSubviews() override;
  void safeAreaInsetsDidChange() override { setNeedsLayout(); }
  void touchesBegan(const TouchSet& touches, const UIEvent& event) override;
  void touchesEnded(const TouchSet& touches, const UIEvent& event) override;
  void touchesCancelled(const TouchSet& touches, const UIEvent& event) override;

private:
  void didScroll(ScrollCore&) override;
  void willBeginDragging(ScrollCore&) override;
  void willEndDragging(ScrollCore&, gfx::Point velocity, gfx::Point& target) override;
  void didEndDragging(ScrollCore&, bool decelerate) override;
  void didEndDecelerating(ScrollCore&) override;
  void didEndScrollingAnimation(ScrollCore&) override;
  bool shouldScrollToTop(ScrollCore&) override;
  void didScrollToTop(ScrollCore&) override;
  void syncGeometry();
  void handlePan();

  ScrollCore core_;
  std::shared_ptr<UIPanGestureRecognizer> pan_;
  bool tracking_ = false;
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

// Blurs what lies behind it, tinted by its style; subviews go into `contentView`.
class UIVisualEffectView : public UIView {
public:
  enum class Style { light, dark, extraLight, regular, prominent, systemThinMaterial, systemMaterial, systemThickMaterial };
  explicit UIVisualEffectView(std::optional<Style> effect, gfx::Rect frame = {});
  const std::optional<Style>& effect() const { return effect_; }
  void setEffect(std::optional<Style> effect);
  const std::shared_ptr<UIView>& contentView() const { return contentView_; }
  double blurRadius() const;

private:
  void apply();
  std::optional<Style> effect_;
  std::shared_ptr<UIView> contentView_;
};

}  // namespace platform::ui
