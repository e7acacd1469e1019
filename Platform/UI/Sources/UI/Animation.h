#pragma once

#include <memory>
#include <optional>

namespace platform::ui {

// A timing curve from 0 to 1 over its own duration: linear, the standard ease curves, a cubic
// Bézier with two control points, or a spring (by response and damping, or interpolating by
// stiffness, damping and mass). Delay, speed and repetition wrap any of them. Values are sampled at
// an elapsed time in seconds since the animation began.
class Animation {
public:
    static constexpr double kDefaultDuration = 0.35;

    // The framework's default: a critically damped spring of response 0.55 s.
    static Animation defaultAnimation();
    static Animation linear(double duration = kDefaultDuration);
    static Animation easeIn(double duration = kDefaultDuration);     // (0.42, 0) (1, 1)
    static Animation easeOut(double duration = kDefaultDuration);    // (0, 0) (0.58, 1)
    static Animation easeInOut(double duration = kDefaultDuration);  // (0.42, 0) (0.58, 1)
    static Animation timingCurve(double c0x, double c0y, double c1x, double c1y,
                                 double duration = kDefaultDuration);
    // A spring of `response` seconds (its undamped period) and a damping fraction (1 = critical). When
    // it takes over from an animation still running, the motion passes from the old one to it over
    // `blendDuration` seconds, so it keeps its speed instead of setting off from rest.
    static Animation spring(double response = 0.55, double dampingFraction = 0.825, double blendDuration = 0);
    static Animation interpolatingSpring(double stiffness, double damping, double mass = 1,
                                         double initialVelocity = 0);

    Animation delay(double seconds) const;
    Animation speed(double factor) const;
    Animation repeatCount(int count, bool autoreverses = true) const;
    Animation repeatForever(bool autoreverses = true) const;

    // The curve's progress at `elapsed` seconds since the animation began (a spring overshoots 1).
    double value(double elapsed) const;
    // The time after which value() stays at its end (infinite when repeated for ever).
    double duration() const;
    bool isComplete(double elapsed) const { return elapsed >= duration(); }
    // The length of one pass of the curve, delay, speed and repetition aside.
    double baseDuration() const;
    double blendDuration() const { return blendDuration_; }

    struct Curve;

private:
    explicit Animation(std::shared_ptr<const Curve> curve) : curve_(std::move(curve)) {}
    std::shared_ptr<const Curve> curve_;
    double delay_ = 0;
    double speed_ = 1;
    std::optional<int> repeatCount_ = 1;  // nullopt: for ever
    bool autoreverses_ = false;
    double blendDuration_ = 0;
};

// A cubic Bézier from (0, 0) to (1, 1): y at a given x.
struct UnitBezier {
    double c0x, c0y, c1x, c1y;
    double solve(double x) const;
};

// A damped spring moving a unit from 0 to 1, with its settling time.
struct SpringCurve {
    double stiffness, damping, mass, initialVelocity;
    double value(double t) const;
    // When the motion stays within 0.1 % of the distance for good.
    double settlingDuration() const;
};

}  // namespace platform::ui
