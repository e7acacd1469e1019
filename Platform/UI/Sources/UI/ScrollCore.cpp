#include <UI/ScrollCore.h>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {
constexpr double kRestDistance = 0.1;  // a motion this close to its end has ended
constexpr double kRubberBandFactor = 0.55;
constexpr double kPageFlickVelocity = 300;  // points per second that turn a page without crossing half of it

// How far past an edge the content shows when pulled `overshoot` points past it, in a viewport of `extent`.
double resist(double overshoot, double extent) {
    if (extent <= 0) return 0;
    double sign = overshoot < 0 ? -1 : 1;
    double x = std::abs(overshoot);
    return sign * (1 - 1 / (x * kRubberBandFactor / extent + 1)) * extent;
}
double easeOut(double t) {
    return 1 - std::pow(1 - t, 3);
}
}  // namespace

ScrollCore::ScrollCore() : clock_(Clock::shared()) {}

gfx::EdgeInsets ScrollCore::adjustedContentInset() const {
    gfx::EdgeInsets out = contentInset;
    if (insetAdjustment == InsetAdjustment::automatic) out = out + safeAreaInsets;
    // The keyboard covers the bottom safe area rather than adding to it.
    double bottomSafe = insetAdjustment == InsetAdjustment::automatic ? safeAreaInsets.bottom : 0;
    out.bottom = contentInset.bottom + std::max(bottomSafe, keyboardOverlap);
    return out;
}

gfx::Point ScrollCore::minimumContentOffset() const {
    auto in = adjustedContentInset();
    return {-in.leading, -in.top};
}

gfx::Point ScrollCore::maximumContentOffset() const {
    auto in = adjustedContentInset();
    auto min = minimumContentOffset();
    return {std::max(min.x, contentSize.width + in.trailing - boundsSize.width),
            std::max(min.y, contentSize.height + in.bottom - boundsSize.height)};
}

bool ScrollCore::canScrollVertically() const {
    return alwaysBounceVertical || maximumContentOffset().y > minimumContentOffset().y;
}
bool ScrollCore::canScrollHorizontally() const {
    return alwaysBounceHorizontal || maximumContentOffset().x > minimumContentOffset().x;
}

gfx::Point ScrollCore::clamp(gfx::Point p) const {
    auto lo = minimumContentOffset(), hi = maximumContentOffset();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

gfx::Point ScrollCore::rubberBand(gfx::Point p) const {
    auto c = clamp(p);
    return {c.x + resist(p.x - c.x, boundsSize.width), c.y + resist(p.y - c.y, boundsSize.height)};
}

void ScrollCore::setOffset(gfx::Point p) {
    if (p == offset_) return;
    offset_ = p;
    if (delegate) delegate->didScroll(*this);
    if (onChange) onChange();
}

void ScrollCore::setContentOffset(gfx::Point offset, bool animated) {
    stopMotion();
    if (!animated) {
        setOffset(offset);
        return;
    }
    startMotion({offset_, offset, clock_->uptime(), kAnimationDuration});
}

void ScrollCore::setContentOffset(gfx::Point offset, const Animation& animation) {
    stopMotion();
    double duration = animation.duration();
    if (!std::isfinite(duration)) duration = animation.baseDuration();
    Motion m{offset_, offset, clock_->uptime(), duration};
    m.curve = std::make_shared<const Animation>(animation);
    startMotion(m);
}

void ScrollCore::scrollRectToVisible(gfx::Rect rect, bool animated) {
    auto target = offset_;
    if (rect.maxY() > offset_.y + boundsSize.height) target.y = rect.maxY() - boundsSize.height;
    if (rect.minY() < target.y) target.y = rect.minY();
    if (rect.maxX() > offset_.x + boundsSize.width) target.x = rect.maxX() - boundsSize.width;
    if (rect.minX() < target.x) target.x = rect.minX();
    target = clamp(target);
    if (target != offset_) setContentOffset(target, animated);
}

bool ScrollCore::scrollToTop() {
    if (!scrollsToTop || !isScrollEnabled) return false;
    if (delegate && !delegate->shouldScrollToTop(*this)) return false;
    stopMotion();
    Motion m{offset_, {offset_.x, minimumContentOffset().y}, clock_->uptime(), kAnimationDuration};
    m.toTop = true;
    startMotion(m);
    return true;
}

void ScrollCore::beginDragging() {
    if (!isScrollEnabled) return;
    stopMotion();
    dragging_ = true;
    dragStart_ = offset_;
    showIndicators();
    if (delegate) delegate->willBeginDragging(*this);
}

void ScrollCore::drag(gfx::Size translation) {
    if (!dragging_) return;
    // Dragging the finger down moves the content down, towards smaller offsets.
    gfx::Point p{canScrollHorizontally() ? dragStart_.x - translation.width : offset_.x,
                 canScrollVertically() ? dragStart_.y - translation.height : offset_.y};
    setOffset(bounces ? rubberBand(p) : clamp(p));
}

void ScrollCore::endDragging(gfx::Point velocity) {
    if (!dragging_) return;
    dragging_ = false;
    if (!canScrollHorizontally()) velocity.x = 0;
    if (!canScrollVertically()) velocity.y = 0;
    gfx::Point target;
    if (isPagingEnabled && boundsSize.width > 0 && boundsSize.height > 0) {
        auto page = [](double start, double current, double v, double size) {
            double from = std::round(start / size);
            if (std::abs(v) >= kPageFlickVelocity) return (from + (v > 0 ? 1 : -1)) * size;
            return std::round(current / size) * size;
        };
        target = clamp({page(dragStart_.x, offset_.x, velocity.x, boundsSize.width),
                        page(dragStart_.y, offset_.y, velocity.y, boundsSize.height)});
    } else {
        double carry = decelerationRate / (1 - decelerationRate) / 1000;
        target = clamp(offset_ + velocity * carry);
    }
    if (delegate) delegate->willEndDragging(*this, velocity, target);
    target = clamp(target);
    bool moves = target.distance(offset_) >= kRestDistance;
    if (delegate) delegate->didEndDragging(*this, moves);
    if (!moves) {
        setOffset(target);
        showIndicators();
        return;
    }
    Motion m{offset_, target, clock_->uptime(), kAnimationDuration, true, false, false, decelerationRate};
    if (clamp(offset_) != offset_) {
        m.duration = kSnapBackDuration;  // released past an edge: back to it
    } else if (!isPagingEnabled) {
        // The time until what is left of the decay curve is under the rest distance.
        m.decay = true;
        m.duration = std::log(kRestDistance / target.distance(offset_)) / (1000 * std::log(decelerationRate));
    }
    startMotion(m);
}

void ScrollCore::stopMotion() {
    timer_.stop();
    motion_.reset();
}

void ScrollCore::startMotion(Motion m) {
    if (m.from.distance(m.to) < kRestDistance || m.duration <= 0) {
        setOffset(m.to);
        motion_ = m;
        finishMotion();
        return;
    }
    motion_ = m;
    showIndicators();
    timer_.start(kFrameInterval, [this] { tick(); });
}

void ScrollCore::tick() {
    timer_.stop();
    if (!motion_) return;
    const Motion m = *motion_;
    double t = clock_->uptime() - m.start;
    if (t >= m.duration) {
        setOffset(m.to);
        finishMotion();
        return;
    }
    double f;
    if (m.decay) {
        // The decay curve, scaled so it ends exactly at the target (which the delegate may have moved).
        double total = 1 - std::pow(m.rate, 1000 * m.duration);
        f = (1 - std::pow(m.rate, 1000 * t)) / total;
    } else if (m.curve) {
        f = m.curve->value(t);
    } else {
        f = easeOut(t / m.duration);
    }
    setOffset(m.from + (m.to - m.from) * f);
    if (motion_ && !timer_.isActive()) timer_.start(kFrameInterval, [this] { tick(); });
}

void ScrollCore::finishMotion() {
    bool afterDrag = motion_->afterDrag, toTop = motion_->toTop;
    motion_.reset();
    showIndicators();
    if (!delegate) return;
    if (afterDrag)
        delegate->didEndDecelerating(*this);
    else
        delegate->didEndScrollingAnimation(*this);
    if (toTop) delegate->didScrollToTop(*this);
}

void ScrollCore::showIndicators() {
    indicatorsUntil_ = clock_->uptime() + kIndicatorFadeDelay;
}

void ScrollCore::flashScrollIndicators() {
    showIndicators();
}

namespace {
// An indicator's position and length along a track.
std::pair<double, double> indicator(double offset, double lo, double hi, double visible, double content,
                                    double track) {
    double overshoot = offset < lo ? lo - offset : offset > hi ? offset - hi : 0;
    double length = std::max(ScrollCore::kIndicatorMinimumLength, track * visible / content - overshoot);
    length = std::min(std::max(length, 7.0), track);
    double progress = hi > lo ? std::clamp((offset - lo) / (hi - lo), 0.0, 1.0) : 0;
    return {progress * (track - length), length};
}
constexpr double kIndicatorThickness = 3;
constexpr double kIndicatorInset = 3;
}  // namespace

bool ScrollCore::indicatorsVisible() const {
    return dragging_ || motion_ || clock_->uptime() < indicatorsUntil_;
}

double ScrollCore::indicatorTimeLeft() const {
    return std::max(0.0, indicatorsUntil_ - clock_->uptime());
}

std::optional<gfx::Rect> ScrollCore::verticalIndicatorFrame(gfx::EdgeInsets in) const {
    auto lo = minimumContentOffset(), hi = maximumContentOffset();
    if (!showsVerticalIndicator || !indicatorsVisible() || hi.y <= lo.y) return std::nullopt;
    double track = boundsSize.height - in.top - in.bottom - 2 * kIndicatorInset;
    auto [pos, length] =
        indicator(offset_.y, lo.y, hi.y, boundsSize.height - in.top - in.bottom, contentSize.height, track);
    return gfx::Rect{boundsSize.width - in.trailing - kIndicatorThickness - kIndicatorInset,
                     in.top + kIndicatorInset + pos, kIndicatorThickness, length};
}

std::optional<gfx::Rect> ScrollCore::horizontalIndicatorFrame(gfx::EdgeInsets in) const {
    auto lo = minimumContentOffset(), hi = maximumContentOffset();
    if (!showsHorizontalIndicator || !indicatorsVisible() || hi.x <= lo.x) return std::nullopt;
    double track = boundsSize.width - in.leading - in.trailing - 2 * kIndicatorInset;
    auto [pos, length] = indicator(offset_.x, lo.x, hi.x, boundsSize.width - in.leading - in.trailing,
                                   contentSize.width, track);
    return gfx::Rect{in.leading + kIndicatorInset + pos,
                     boundsSize.height - in.bottom - kIndicatorThickness - kIndicatorInset, length,
                     kIndicatorThickness};
}

}  // namespace platform::ui
