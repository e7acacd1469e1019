#include <UI/Kit/CAAnimation.h>
#include <UI/Kit/UIScrollView.h>

#include <UI/Kit/UIRefreshControl.h>
#include <UI/Kit/UIWindow.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace platform::ui {

namespace {
constexpr double kIndicatorFadeDuration = 0.25;

std::shared_ptr<CALayer> makeIndicator(const char* id) {
    auto bar = std::make_shared<CALayer>();
    bar->setBackgroundColor(gfx::Color::black().opacity(0.35));
    bar->setOpacity(0);
    bar->setZPosition(1e9);  // over the content
    bar->node()->isUserInteractionEnabled = false;
    bar->node()->accessibilityIdentifier = id;
    return bar;
}
}  // namespace

UIScrollView::UIScrollView(gfx::Rect frame)
    : UIView(frame),
      pan_(std::make_shared<UIPanGestureRecognizer>()),
      verticalIndicator_(makeIndicator("scroll.indicator.vertical")),
      horizontalIndicator_(makeIndicator("scroll.indicator.horizontal")) {
    setClipsToBounds(true);
    core_.delegate = this;
    core_.boundsSize = frame.size;
    core_.onChange = [this] {
        gfx::Rect b = bounds();
        layer().setBounds({core_.contentOffset(), b.size});
        updateIndicators();
        notify(UIViewKey::bounds);
        contentOffsetDidChange();
    };
    pan_->cancelsTouchesInView = true;
    pan_->addTarget([this](UIGestureRecognizer&) { handlePan(); });
    addGestureRecognizer(pan_);
    CATransaction::perform([&] {
        CATransaction::setDisableActions(true);
        layer().addSublayer(verticalIndicator_);
        layer().addSublayer(horizontalIndicator_);
    });
}

UIScrollView::~UIScrollView() {
    core_.delegate = nullptr;
    core_.onChange = nullptr;
}

void UIScrollView::setContentSize(gfx::Size size) {
    core_.contentSize = size;
    core_.setContentOffset(core_.contentOffset());  // clamps into the new range when at rest
}

void UIScrollView::setContentOffset(gfx::Point offset, bool animated) {
    if (!animated && UIView::areAnimationsEnabled() && UIView::inheritedAnimationDuration() > 0) {
        core_.setContentOffset(offset, Animation::easeInOut(UIView::inheritedAnimationDuration()));
        return;
    }
    core_.setContentOffset(offset, animated);
}

void UIScrollView::setContentInset(gfx::EdgeInsets insets) {
    core_.contentInset = insets;
    setNeedsLayout();
}

void UIScrollView::setContentInsetAdjustmentBehavior(ScrollCore::InsetAdjustment behavior) {
    core_.insetAdjustment = behavior;
    setNeedsLayout();
    // Its subviews are under the safe area again, or no longer.
    for (auto& sub : subviews()) sub->updateSafeAreaInsets();
}

void UIScrollView::setScrollEnabled(bool enabled) {
    core_.isScrollEnabled = enabled;
    pan_->setEnabled(enabled);
}

// --- indicators

void UIScrollView::setShowsVerticalScrollIndicator(bool shows) {
    core_.showsVerticalIndicator = shows;
    updateIndicators();
}
void UIScrollView::setShowsHorizontalScrollIndicator(bool shows) {
    core_.showsHorizontalIndicator = shows;
    updateIndicators();
}
void UIScrollView::setVerticalScrollIndicatorInsets(gfx::EdgeInsets insets) {
    verticalIndicatorInsets_ = insets;
    updateIndicators();
}
void UIScrollView::setHorizontalScrollIndicatorInsets(gfx::EdgeInsets insets) {
    horizontalIndicatorInsets_ = insets;
    updateIndicators();
}
void UIScrollView::setScrollIndicatorInsets(gfx::EdgeInsets insets) {
    verticalIndicatorInsets_ = horizontalIndicatorInsets_ = insets;
    updateIndicators();
}
void UIScrollView::setAutomaticallyAdjustsScrollIndicatorInsets(bool adjusts) {
    adjustsIndicatorInsets_ = adjusts;
    updateIndicators();
}

void UIScrollView::flashScrollIndicators() {
    core_.flashScrollIndicators();
    updateIndicators();
}

gfx::EdgeInsets UIScrollView::indicatorTrack(gfx::EdgeInsets own) const {
    if (!adjustsIndicatorInsets_) return own;
    // What the system adds to the content inset (safe area, keyboard), not the content inset itself.
    gfx::EdgeInsets adjusted = core_.adjustedContentInset(), content = core_.contentInset;
    return {own.top + adjusted.top - content.top, own.leading + adjusted.leading - content.leading,
            own.bottom + adjusted.bottom - content.bottom,
            own.trailing + adjusted.trailing - content.trailing};
}

std::optional<gfx::Rect> UIScrollView::verticalScrollIndicatorFrame() const {
    auto f = core_.verticalIndicatorFrame(indicatorTrack(verticalIndicatorInsets_));
    if (f) f->origin = f->origin + core_.contentOffset();
    return f;
}

std::optional<gfx::Rect> UIScrollView::horizontalScrollIndicatorFrame() const {
    auto f = core_.horizontalIndicatorFrame(indicatorTrack(horizontalIndicatorInsets_));
    if (f) f->origin = f->origin + core_.contentOffset();
    return f;
}

void UIScrollView::updateIndicators() {
    bool shown = false;
    auto place = [&](CALayer& bar, std::optional<gfx::Rect> frame) {
        if (!frame) {
            // Fades out from where it was.
            if (bar.opacity() > 0)
                CATransaction::perform([&] {
                    CATransaction::setAnimationDuration(kIndicatorFadeDuration);
                    bar.setOpacity(0);
                });
            return;
        }
        shown = true;
        CATransaction::perform([&] {
            CATransaction::setDisableActions(true);
            bar.removeAllAnimations();
            bar.setFrame(*frame);
            bar.setCornerRadius(std::min(frame->width(), frame->height()) / 2);
            bar.setOpacity(1);
        });
    };
    place(*verticalIndicator_, verticalScrollIndicatorFrame());
    place(*horizontalIndicator_, horizontalScrollIndicatorFrame());
    if (shown && !core_.isDragging() && !core_.isAnimating())
        indicatorFade_.start(core_.indicatorTimeLeft(), [this] { updateIndicators(); });
    else if (!shown)
        indicatorFade_.stop();
}

gfx::Rect UIScrollView::safeAreaFrameForSubviews() const {
    if (core_.insetAdjustment == ScrollCore::InsetAdjustment::never) return safeAreaFrame();
    constexpr double kUnbounded = 1e9;
    return bounds().inset(gfx::EdgeInsets::all(-kUnbounded));
}

void UIScrollView::syncGeometry() {
    gfx::EdgeInsets before = core_.adjustedContentInset();
    syncInsets();
    // Content resting at the top stays at the top when the safe area changes (a bar came or went);
    // content the user scrolled stays where it is.
    gfx::EdgeInsets after = core_.adjustedContentInset();
    gfx::Point offset = core_.contentOffset();
    if (after.top != before.top && offset.y == -before.top && !core_.isDragging() &&
        !core_.isDecelerating() && !core_.isAnimating())
        core_.setContentOffset({offset.x, -after.top});
}

void UIScrollView::syncInsets() {
    core_.boundsSize = bounds().size;
    core_.safeAreaInsets = safeAreaInsets();
    core_.keyboardOverlap = 0;
    if (UIWindow* w = window()) {
        double keyboardTop = w->bounds().height() - w->keyboardHeight();
        gfx::Rect inWindow = convert(bounds(), nullptr);
        if (w->keyboardHeight() > 0) core_.keyboardOverlap = std::max(0.0, inWindow.maxY() - keyboardTop);
    }
}

void UIScrollView::layoutSubviews() {
    UIView::layoutSubviews();
    syncGeometry();
    updateIndicators();
}

void UIScrollView::handlePan() {
    using S = UIGestureRecognizer::State;
    // The content follows the finger from where the pan was recognised, without jumping by the slop.
    auto drag = [&] {
        gfx::Point t = pan_->translation(this) - panStart_;
        core_.drag({t.x, t.y});
    };
    switch (pan_->state()) {
        case S::began:
            syncInsets();
            panStart_ = pan_->translation(this);
            core_.beginDragging();
            break;
        case S::changed:
            drag();
            break;
        case S::ended: {
            gfx::Point v = pan_->velocity(this);
            core_.endDragging({-v.x, -v.y});  // the content moves against the finger
            break;
        }
        case S::cancelled:
            core_.endDragging({});
            break;
        default:
            break;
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
    if (auto control = refreshControl_.lock()) control->scrollViewDidScroll(*this);
    if (auto* d = delegate()) d->scrollViewDidScroll(*this);
}
void UIScrollView::willBeginDragging(ScrollCore&) {
    updateIndicators();
    didBeginDragging();
    if (auto* d = delegate()) d->scrollViewWillBeginDragging(*this);
}
void UIScrollView::willEndDragging(ScrollCore&, gfx::Point velocity, gfx::Point& target) {
    target = proposedTargetContentOffset(target, velocity);
    if (auto* d = delegate()) d->scrollViewWillEndDragging(*this, velocity, target);
}
void UIScrollView::didEndDragging(ScrollCore&, bool decelerate) {
    if (!decelerate) flashScrollIndicators();  // they fade a moment after the finger lifts
    if (auto control = refreshControl_.lock()) control->scrollViewDidEndDragging(*this);
    if (auto* d = delegate()) d->scrollViewDidEndDragging(*this, decelerate);
}
void UIScrollView::didEndDecelerating(ScrollCore&) {
    updateIndicators();
    if (auto* d = delegate()) d->scrollViewDidEndDecelerating(*this);
}
void UIScrollView::didEndScrollingAnimation(ScrollCore&) {
    updateIndicators();
    if (auto* d = delegate()) d->scrollViewDidEndScrollingAnimation(*this);
}
bool UIScrollView::shouldScrollToTop(ScrollCore&) {
    auto* d = delegate();
    return !d || d->scrollViewShouldScrollToTop(*this);
}
void UIScrollView::didScrollToTop(ScrollCore&) {
    if (auto* d = delegate()) d->scrollViewDidScrollToTop(*this);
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

namespace {
bool& reduceTransparency() {
    static bool enabled = false;
    return enabled;
}
}  // namespace

bool UIAccessibility::isReduceTransparencyEnabled() {
    return reduceTransparency();
}

void UIAccessibility::setReduceTransparencyEnabled(bool enabled) {
    if (reduceTransparency() == enabled) return;
    reduceTransparency() = enabled;
    NotificationCenter::defaultCenter().post(kReduceTransparencyStatusDidChangeNotification);
}

UIVisualEffectView::Material UIVisualEffectView::material(Style style) {
    auto white = gfx::Color::white();
    auto black = gfx::Color::black();
    switch (style) {
        case Style::extraLight:
            return {20, white.opacity(0.6)};
        case Style::light:
            return {20, white.opacity(0.3)};
        case Style::dark:
            return {20, black.opacity(0.45)};
        case Style::regular:
        case Style::systemMaterial:
        case Style::systemMaterialLight:
            return {20, white.opacity(0.45)};
        case Style::prominent:
            return {20, white.opacity(0.5)};
        case Style::systemUltraThinMaterial:
        case Style::systemUltraThinMaterialLight:
            return {10, white.opacity(0.2)};
        case Style::systemThinMaterial:
        case Style::systemThinMaterialLight:
            return {12, white.opacity(0.35)};
        case Style::systemThickMaterial:
        case Style::systemThickMaterialLight:
            return {30, white.opacity(0.6)};
        case Style::systemChromeMaterial:
        case Style::systemChromeMaterialLight:
            return {20, white.opacity(0.7)};
        case Style::systemUltraThinMaterialDark:
            return {10, black.opacity(0.3)};
        case Style::systemThinMaterialDark:
            return {12, black.opacity(0.45)};
        case Style::systemMaterialDark:
            return {20, black.opacity(0.55)};
        case Style::systemThickMaterialDark:
            return {30, black.opacity(0.7)};
        case Style::systemChromeMaterialDark:
            break;
    }
    return {20, black.opacity(0.75)};
}

gfx::Color UIVisualEffectView::reducedTransparencyColor(Style style) {
    // The material's colour over a mid grey backdrop, nearly opaque.
    gfx::Color tint = material(style).tint;
    gfx::Color grey{0.5, 0.5, 0.5, 1};
    return gfx::interpolate(grey, gfx::Color{tint.r, tint.g, tint.b, 1}, tint.a).opacity(0.97);
}

UIVisualEffectView::UIVisualEffectView(std::optional<Style> effect, gfx::Rect frame)
    : UIView(frame), effect_(effect), contentView_(std::make_shared<UIView>(gfx::Rect{{0, 0}, frame.size})) {
    contentView_->autoresizingMask = UIViewAutoresizing::flexibleWidth | UIViewAutoresizing::flexibleHeight;
    addSubview(contentView_);
    apply();
    // The observation ends with the view, so the block never outlives it.
    reduceTransparencyObservation_ = NotificationCenter::defaultCenter().addObserver(
        UIAccessibility::kReduceTransparencyStatusDidChangeNotification, nullptr,
        [this](const Notification&) { apply(); });
}

void UIVisualEffectView::setEffect(std::optional<Style> effect) {
    effect_ = effect;
    apply();
}

double UIVisualEffectView::blurRadius() const {
    return layer().backdropBlurRadius();
}

void UIVisualEffectView::apply() {
    if (!effect_) {
        layer().setBackdropBlurRadius(0);
        layer().setBackdropTint(gfx::Color::clear());
        return;
    }
    if (UIAccessibility::isReduceTransparencyEnabled()) {
        layer().setBackdropBlurRadius(0);
        layer().setBackdropTint(reducedTransparencyColor(*effect_));
        return;
    }
    auto m = material(*effect_);
    layer().setBackdropBlurRadius(m.blurRadius);
    layer().setBackdropTint(m.tint);
}

}  // namespace platform::ui
