#include <UI/Kit/UIScrollView.h>
#include <UI/Kit/CAAnimation.h>
#include <UI/Kit/UIWindow.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace platform::ui {

UIScrollView::UIScrollView(gfx::Rect frame) : UIView(frame), pan_(std::make_shared<UIPanGestureRecognizer>()) {
  setClipsToBounds(true);
  core_.delegate = this;
  core_.boundsSize = frame.size;
  core_.onChange = [this] {
    gfx::Rect b = bounds();
    layer().setBounds({core_.contentOffset(), b.size});
    setNeedsLayout();
    notify(UIViewKey::bounds);
  };
  pan_->cancelsTouchesInView = true;
  pan_->addTarget([this](UIGestureRecognizer&) { handlePan(); });
  addGestureRecognizer(pan_);
}

UIScrollView::~UIScrollView() {
  core_.delegate = nullptr;
  core_.onChange = nullptr;
}

void UIScrollView::setContentSize(gfx::Size size) {
  core_.contentSize = size;
  core_.setContentOffset(core_.contentOffset());  // clamps into the new range when at rest
}

void UIScrollView::setContentInset(gfx::EdgeInsets insets) { core_.contentInset = insets; }

void UIScrollView::setContentInsetAdjustmentBehavior(ScrollCore::InsetAdjustment behavior) { core_.insetAdjustment = behavior; }

void UIScrollView::setScrollEnabled(bool enabled) {
  core_.isScrollEnabled = enabled;
  pan_->setEnabled(enabled);
}

void UIScrollView::syncGeometry() {
  core_.boundsSize = bounds().size;
  core_.safeAreaInsets = safeAreaInsets();
  if (UIWindow* w = window()) {
    double keyboardTop = w->bounds().height() - w->keyboardHeight();
    gfx::Rect inWindow = convert(bounds(), nullptr);
    core_.keyboardOverlap = w->keyboardHeight() > 0 ? std::max(0.0, inWindow.maxY() - keyboardTop) : 0;
  }
}

void UIScrollView::layoutSubviews() {
  UIView::layoutSubviews();
  syncGeometry();
}

void UIScrollView::handlePan() {
  using S = UIGestureRecognizer::State;
  switch (pan_->state()) {
    case S::began:
      syncGeometry();
      core_.beginDragging();
      core_.drag({pan_->translation(this).x, pan_->translation(this).y});
      break;
    case S::changed: core_.drag({pan_->translation(this).x, pan_->translation(this).y}); break;
    case S::ended: {
      gfx::Point v = pan_->velocity(this);
      core_.endDragging({-v.x, -v.y});  // the content moves against the finger
      break;
    }
    case S::cancelled: core_.endDragging({}); break;
    default: break;
  }
}

void UIScrollView::touchesBegan(const TouchSet& touches, const UIEvent& event) {
  tracking_ = true;
  core_.stopMotion();  // a touch catches a moving view
  UIView::touchesBegan(touches, event);
}

void UIScrollView::touchesEnded(const TouchSet& touches, const UIEvent& event) {
  tracking_ = false;
  UIView::touchesEnded(touches, event);
}

void UIScrollView::touchesCancelled(const TouchSet& touches, const UIEvent& event) {
  tracking_ = false;
  UIView::touchesCancelled(touches, event);
}

void UIScrollView::didScroll(ScrollCore&) {
  if (delegate) delegate->scrollViewDidScroll(*this);
}
void UIScrollView::willBeginDragging(ScrollCore&) {
  if (delegate) delegate->scrollViewWillBeginDragging(*this);
}
void UIScrollView::willEndDragging(ScrollCore&, gfx::Point velocity, gfx::Point& target) {
  if (delegate) delegate->scrollViewWillEndDragging(*this, velocity, target);
}
void UIScrollView::didEndDragging(ScrollCore&, bool decelerate) {
  if (delegate) delegate->scrollViewDidEndDragging(*this, decelerate);
}
void UIScrollView::didEndDecelerating(ScrollCore&) {
  if (delegate) delegate->scrollViewDidEndDecelerating(*this);
}
void UIScrollView::didEndScrollingAnimation(ScrollCore&) {
  if (delegate) delegate->scrollViewDidEndScrollingAnimation(*this);
}
bool UIScrollView::shouldScrollToTop(ScrollCore&) { return !delegate || delegate->scrollViewShouldScrollToTop(*this); }
void UIScrollView::didScrollToTop(ScrollCore&) {
  if (delegate) delegate->scrollViewDidScrollToTop(*this);
}

// --- activity indicator

UIActivityIndicatorView::UIActivityIndicatorView(Style style) : UIView(gfx::Rect{}), style_(style) {
  gfx::Size s = intrinsicContentSize();
  setFrame({{0, 0}, s});
  isUserInteractionEnabled = false;
  setHidden(true);
  setNeedsDisplay();
}

gfx::Size UIActivityIndicatorView::intrinsicContentSize() const {
  return style_ == Style::large ? gfx::Size{37, 37} : gfx::Size{20, 20};
}

void UIActivityIndicatorView::startAnimating() {
  if (animating_) return;
  animating_ = true;
  setHidden(false);
  // Turns in twelve steps a second, as the spokes jump.
  auto spin = std::make_shared<CAKeyframeAnimation>("transform.rotation.z");
  for (int i = 0; i <= 12; ++i) spin->values.push_back(2 * std::numbers::pi * i / 12);
  spin->calculationMode = CAKeyframeAnimation::CalculationMode::discrete;
  spin->duration = 1;
  spin->repeatCount = std::numeric_limits<double>::infinity();
  layer().addAnimation(spin, "spin");
}

void UIActivityIndicatorView::stopAnimating() {
  if (!animating_) return;
  animating_ = false;
  layer().removeAnimation("spin");
  if (hidesWhenStopped) setHidden(true);
}

void UIActivityIndicatorView::draw(gfx::Painter& painter, gfx::Rect rect) {
  gfx::Color c = color.value_or(gfx::Color::gray());
  gfx::Point centre = rect.center();
  double r = std::min(rect.width(), rect.height()) / 2;
  gfx::StrokeStyle style;
  style.lineWidth = r * 0.18;
  style.cap = gfx::StrokeStyle::Cap::round;
  for (int i = 0; i < 12; ++i) {
    double a = 2 * std::numbers::pi * i / 12;
    gfx::Path spoke;
    spoke.moveTo({centre.x + std::cos(a) * r * 0.45, centre.y + std::sin(a) * r * 0.45});
    spoke.lineTo({centre.x + std::cos(a) * r * 0.9, centre.y + std::sin(a) * r * 0.9});
    painter.stroke(spoke, c.opacity(0.25 + 0.75 * i / 11.0), style);
  }
}

// --- blur

UIVisualEffectView::UIVisualEffectView(std::optional<Style> effect, gfx::Rect frame)
    : UIView(frame), effect_(effect), contentView_(std::make_shared<UIView>(gfx::Rect{{0, 0}, frame.size})) {
  contentView_->autoresizingMask = UIViewAutoresizing::flexibleWidth | UIViewAutoresizing::flexibleHeight;
  addSubview(contentView_);
  apply();
}

void UIVisualEffectView::setEffect(std::optional<Style> effect) {
  effect_ = effect;
  apply();
}

double UIVisualEffectView::blurRadius() const {
  if (!effect_) return 0;
  switch (*effect_) {
    case Style::systemThinMaterial: return 12;
    case Style::systemThickMaterial: return 30;
    default: return 20;
  }
}

void UIVisualEffectView::apply() {
  // The backdrop blur is a property of the node the view draws through.
  auto& node = *layer().node();
  if (!effect_) {
    node.backdropBlur.reset();
    return;
  }
  gfx::Color tint = gfx::Color::white().opacity(0.3);
  switch (*effect_) {
    case Style::dark: tint = gfx::Color::black().opacity(0.45); break;
    case Style::extraLight: tint = gfx::Color::white().opacity(0.6); break;
    case Style::prominent: tint = gfx::Color::white().opacity(0.5); break;
    default: break;
  }
  node.backdropBlur = Node::BackdropBlur{blurRadius(), tint};
}

}  // namespace platform::ui
