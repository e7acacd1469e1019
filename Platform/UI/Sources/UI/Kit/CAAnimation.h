#pragma once

#include <UI/Kit/LayerValue.h>

#include <Graphics/Image.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class CALayer;

// The pace of an animation: a cubic Bézier from (0, 0) to (1, 1).
struct CAMediaTimingFunction {
    double c0x = 0, c0y = 0, c1x = 1, c1y = 1;
    static CAMediaTimingFunction linear() { return {0, 0, 1, 1}; }
    static CAMediaTimingFunction easeIn() { return {0.42, 0, 1, 1}; }
    static CAMediaTimingFunction easeOut() { return {0, 0, 0.58, 1}; }
    static CAMediaTimingFunction easeInEaseOut() { return {0.42, 0, 0.58, 1}; }
    static CAMediaTimingFunction defaultTiming() { return {0.25, 0.1, 0.25, 1}; }
    double value(double x) const;
    friend bool operator==(const CAMediaTimingFunction&, const CAMediaTimingFunction&) = default;
};

// What an animation shows outside its active time: `forwards` keeps its last value once it is done
// (with isRemovedOnCompletion off), `backwards` shows its first value during its delay.
enum class CAFillMode { removed, forwards, backwards, both };

// An animation of a layer, added under a key. Times are in seconds of the platform clock; a
// `beginTime` of 0 starts it when it is added, a positive one is an uptime (add a delay to the
// clock's uptime). An animation given to a layer is copied: changing it afterwards has no effect.
class CAAnimation {
public:
    virtual ~CAAnimation() = default;
    virtual std::shared_ptr<CAAnimation> copy() const = 0;

    double beginTime = 0;
    double duration = 0.25;
    double speed = 1;
    double timeOffset = 0;
    double repeatCount = 0;  // passes beyond the first count as repeats; infinity repeats for ever
    bool autoreverses = false;
    CAFillMode fillMode = CAFillMode::removed;
    bool isRemovedOnCompletion = true;
    std::optional<CAMediaTimingFunction> timingFunction;  // linear when unset
    // Called when the animation starts, and when it stops: finished is false when it was removed
    // (or replaced under its key) before its end.
    std::function<void()> onStart;
    std::function<void(bool finished)> onStop;

    // Seconds from start to end, repeats and reversal included.
    double activeDuration() const;
    // The progress (0…1, before the timing function) at `elapsed` seconds since the begin time;
    // nothing when the animation shows nothing then (before its start or after its end without fill).
    std::optional<double> progress(double elapsed) const;
    // Writes this animation's values at `elapsed` into the presentation copy of a layer.
    virtual void apply(CALayer& presentation, const CALayer& model, double elapsed) const = 0;
};

// Animates one property, named by a key path.
class CAPropertyAnimation : public CAAnimation {
public:
    std::string keyPath;
    // The value is added to the model's value instead of replacing it.
    bool isAdditive = false;
};

// From one value to another. Missing ends come from the model: `byValue` is relative to `fromValue`
// (or the model); with neither `fromValue` nor `toValue`, it runs from the presentation value at the
// time it was added to the model value.
class CABasicAnimation : public CAPropertyAnimation {
public:
    CABasicAnimation() = default;
    explicit CABasicAnimation(std::string keyPath) { this->keyPath = std::move(keyPath); }
    std::shared_ptr<CAAnimation> copy() const override { return std::make_shared<CABasicAnimation>(*this); }
    std::optional<LayerValue> fromValue, toValue, byValue;
    void apply(CALayer& presentation, const CALayer& model, double elapsed) const override;

protected:
    // The unit progress after timing: a spring replaces the curve.
    virtual double curve(double progress, double elapsed) const;
};

// A spring from one value to another: its duration is its settling time unless set.
class CASpringAnimation : public CABasicAnimation {
public:
    explicit CASpringAnimation(std::string keyPath = {});
    std::shared_ptr<CAAnimation> copy() const override { return std::make_shared<CASpringAnimation>(*this); }
    double mass = 1, stiffness = 100, damping = 10, initialVelocity = 0;
    double settlingDuration() const;

protected:
    double curve(double progress, double elapsed) const override;
};

// Through a list of values at key times (0…1, one per value; evenly spaced when empty), each
// segment paced by its own timing function (or one for all, or linear).
class CAKeyframeAnimation : public CAPropertyAnimation {
public:
    enum class CalculationMode { linear, discrete, paced };
    CAKeyframeAnimation() = default;
    explicit CAKeyframeAnimation(std::string keyPath) { this->keyPath = std::move(keyPath); }
    std::shared_ptr<CAAnimation> copy() const override {
        return std::make_shared<CAKeyframeAnimation>(*this);
    }
    std::vector<LayerValue> values;
    std::vector<double> keyTimes;
    std::vector<CAMediaTimingFunction> timingFunctions;
    CalculationMode calculationMode = CalculationMode::linear;
    void apply(CALayer& presentation, const CALayer& model, double elapsed) const override;
    // The value at a unit progress.
    std::optional<LayerValue> valueAt(double progress) const;
};

// Several animations on one timeline; their times are relative to the group's.
class CAAnimationGroup : public CAAnimation {
public:
    std::shared_ptr<CAAnimation> copy() const override;
    std::vector<std::shared_ptr<CAAnimation>> animations;
    void apply(CALayer& presentation, const CALayer& model, double elapsed) const override;
};

// A change of the whole layer from how it looked when added (a snapshot) to its new look: `fade`
// cross-fades; `push` slides the new look in from the subtype's side while the old one slides out
// the other way; `moveIn` slides the new look in over the old; `reveal` slides the old look out
// uncovering the new. The looks are not clipped to the layer (a superlayer's clip does that).
class CATransition : public CAAnimation {
public:
    enum class Type { fade, moveIn, push, reveal };
    enum class Subtype { fromRight, fromLeft, fromTop, fromBottom };
    std::shared_ptr<CAAnimation> copy() const override { return std::make_shared<CATransition>(*this); }
    Type type = Type::fade;
    Subtype subtype = Subtype::fromRight;
    // The look to fade from; the layer's look when the transition is added if unset.
    std::optional<gfx::Image> startImage;
    void apply(CALayer& presentation, const CALayer& model, double elapsed) const override;
};

namespace detail {
// The completion of a transaction: runs once it is committed and its animations have stopped.
struct TransactionCompletion {
    std::function<void()> block;
    int pending = 0;
    bool committed = false;
    bool fired = false;
    void finishOne();
    void fire();
};
std::shared_ptr<TransactionCompletion> currentTransactionCompletion();
}  // namespace detail

// Groups property changes: `setDisableActions(true)` makes them snap instead of animating; a
// completion block runs once the animations added inside have ended.
class CATransaction {
public:
    static void begin();
    static void commit();
    static void setDisableActions(bool disable);
    static bool disableActions();
    static void setAnimationDuration(double duration);
    static double animationDuration();
    static void setAnimationTimingFunction(std::optional<CAMediaTimingFunction> f);
    static std::optional<CAMediaTimingFunction> animationTimingFunction();
    static void setCompletionBlock(std::function<void()> completion);
    // Runs `body` inside begin/commit.
    static void perform(const std::function<void()>& body);
};

}  // namespace platform::ui
