#include <UI/Animation.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace platform::ui {

struct Animation::Curve {
    enum class Kind { linear, bezier, spring } kind;
    double duration = 0;
    UnitBezier bezier{};
    SpringCurve spring{};

    double value(double t) const {
        switch (kind) {
            case Kind::linear:
                return duration <= 0 ? 1 : std::clamp(t / duration, 0.0, 1.0);
            case Kind::bezier:
                return duration <= 0 ? 1 : bezier.solve(std::clamp(t / duration, 0.0, 1.0));
            case Kind::spring:
                return t >= duration ? 1 : spring.value(std::max(0.0, t));
        }
        return 1;
    }
};

namespace {
std::shared_ptr<const Animation::Curve> bezierCurve(UnitBezier b, double duration) {
    return std::make_shared<Animation::Curve>(
        Animation::Curve{Animation::Curve::Kind::bezier, std::max(0.0, duration), b, {}});
}
std::shared_ptr<const Animation::Curve> springCurve(SpringCurve s) {
    return std::make_shared<Animation::Curve>(
        Animation::Curve{Animation::Curve::Kind::spring, s.settlingDuration(), {}, s});
}
}  // namespace

double UnitBezier::solve(double x) const {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    auto bez = [](double p1, double p2, double t) {
        double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    auto slope = [](double p1, double p2, double t) {
        double u = 1 - t;
        return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
    };
    // Newton first, bisection when the slope is too flat to trust.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        double err = bez(c0x, c1x, t) - x;
        if (std::abs(err) < 1e-9) return bez(c0y, c1y, t);
        double d = slope(c0x, c1x, t);
        if (std::abs(d) < 1e-6) break;
        t -= err / d;
    }
    double lo = 0, hi = 1;
    t = x;
    for (int i = 0; i < 60; ++i) {
        double v = bez(c0x, c1x, t);
        if (std::abs(v - x) < 1e-9) break;
        (v < x ? lo : hi) = t;
        t = (lo + hi) / 2;
    }
    return bez(c0y, c1y, t);
}

double SpringCurve::value(double t) const {
    // x(t) is the displacement from the target, starting at -1; returns 1 + x(t).
    double m = mass > 0 ? mass : 1;
    double w0 = std::sqrt(std::max(stiffness, 1e-9) / m);
    double zeta = damping / (2 * std::sqrt(std::max(stiffness, 1e-9) * m));
    double x0 = -1, v0 = initialVelocity;
    double x;
    if (zeta < 1 - 1e-6) {
        double wd = w0 * std::sqrt(1 - zeta * zeta);
        double a = x0, b = (v0 + zeta * w0 * x0) / wd;
        x = std::exp(-zeta * w0 * t) * (a * std::cos(wd * t) + b * std::sin(wd * t));
    } else if (std::abs(zeta - 1) < 1e-6) {
        x = std::exp(-w0 * t) * (x0 + (v0 + w0 * x0) * t);
    } else {
        double s = w0 * std::sqrt(zeta * zeta - 1);
        double r1 = -zeta * w0 + s, r2 = -zeta * w0 - s;
        double c2 = (v0 - r1 * x0) / (r2 - r1), c1 = x0 - c2;
        x = c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
    }
    return 1 + x;
}

double SpringCurve::settlingDuration() const {
    constexpr double kThreshold = 0.001;
    constexpr double kStep = 1.0 / 600;
    constexpr double kLimit = 60;
    // The last moment the motion is outside the threshold, found by stepping forward; the envelope
    // of an underdamped spring only shrinks, so a second's calm past that point ends the search.
    double last = 0, calm = 0;
    for (double t = 0; t < kLimit; t += kStep) {
        if (std::abs(value(t) - 1) > kThreshold) {
            last = t;
            calm = 0;
        } else if ((calm += kStep) > 1) {
            break;
        }
    }
    return last + kStep;
}

Animation Animation::defaultAnimation() {
    return spring(0.55, 1);
}
Animation Animation::linear(double duration) {
    return Animation(std::make_shared<Curve>(Curve{Curve::Kind::linear, std::max(0.0, duration), {}, {}}));
}
Animation Animation::easeIn(double duration) {
    return Animation(bezierCurve({0.42, 0, 1, 1}, duration));
}
Animation Animation::easeOut(double duration) {
    return Animation(bezierCurve({0, 0, 0.58, 1}, duration));
}
Animation Animation::easeInOut(double duration) {
    return Animation(bezierCurve({0.42, 0, 0.58, 1}, duration));
}
Animation Animation::timingCurve(double c0x, double c0y, double c1x, double c1y, double duration) {
    // x control points outside [0, 1] would make time run backwards.
    return Animation(bezierCurve({std::clamp(c0x, 0.0, 1.0), c0y, std::clamp(c1x, 0.0, 1.0), c1y}, duration));
}
Animation Animation::spring(double response, double dampingFraction, double blendDuration) {
    double r = std::max(response, 0.001);
    double stiffness = std::pow(2 * std::numbers::pi / r, 2);
    double damping = 4 * std::numbers::pi * std::max(dampingFraction, 0.0) / r;
    Animation a(springCurve({stiffness, damping, 1, 0}));
    if (std::isfinite(blendDuration)) a.blendDuration_ = std::max(0.0, blendDuration);
    return a;
}
Animation Animation::interpolatingSpring(double stiffness, double damping, double mass,
                                         double initialVelocity) {
    return Animation(springCurve(
        {std::max(stiffness, 1e-6), std::max(damping, 0.0), mass > 0 ? mass : 1, initialVelocity}));
}

Animation Animation::delay(double seconds) const {
    Animation a = *this;
    a.delay_ += std::max(0.0, seconds);
    return a;
}
Animation Animation::speed(double factor) const {
    Animation a = *this;
    if (factor > 0 && std::isfinite(factor)) a.speed_ *= factor;
    return a;
}
Animation Animation::repeatCount(int count, bool autoreverses) const {
    Animation a = *this;
    a.repeatCount_ = std::max(1, count);
    a.autoreverses_ = autoreverses;
    return a;
}
Animation Animation::repeatForever(bool autoreverses) const {
    Animation a = *this;
    a.repeatCount_ = std::nullopt;
    a.autoreverses_ = autoreverses;
    return a;
}

double Animation::baseDuration() const {
    return curve_->duration;
}

double Animation::duration() const {
    if (!repeatCount_) return std::numeric_limits<double>::infinity();
    return delay_ + curve_->duration * *repeatCount_ / speed_;
}

double Animation::value(double elapsed) const {
    double t = (elapsed - delay_) * speed_;
    if (t <= 0) return curve_->value(0);
    double pass = curve_->duration;
    if (pass <= 0) return (autoreverses_ && repeatCount_ && *repeatCount_ % 2 == 0) ? 0 : 1;
    double passes = t / pass;
    if (repeatCount_ && passes >= *repeatCount_) {
        // Ended: an even number of reversing passes comes back to the start.
        return (autoreverses_ && *repeatCount_ % 2 == 0) ? 0 : 1;
    }
    auto index = static_cast<long long>(std::floor(passes));
    double local = t - double(index) * pass;
    if (autoreverses_ && index % 2 == 1) return curve_->value(pass - local);
    return curve_->value(local);
}

}  // namespace platform::ui
