#include <UI/Kit/CAAnimation.h>

#include <UI/Animation.h>
#include <UI/Kit/CALayer.h>

#include <Runtime/RunLoop.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::ui {

double CAMediaTimingFunction::value(double x) const {
    if (*this == linear()) return x;
    return UnitBezier{c0x, c0y, c1x, c1y}.solve(std::clamp(x, 0.0, 1.0));
}

namespace {
double passDuration(const CAAnimation& a) {
    return a.duration > 0 ? a.duration : 0.25;
}
double passes(const CAAnimation& a) {
    return a.repeatCount > 0 ? a.repeatCount : 1;
}
bool fillsForwards(CAFillMode m) {
    return m == CAFillMode::forwards || m == CAFillMode::both;
}
bool fillsBackwards(CAFillMode m) {
    return m == CAFillMode::backwards || m == CAFillMode::both;
}
}  // namespace

double CAAnimation::activeDuration() const {
    if (std::isinf(repeatCount)) return std::numeric_limits<double>::infinity();
    double local = passes(*this) * passDuration(*this) * (autoreverses ? 2 : 1);
    return speed > 0 ? (local - timeOffset) / speed : std::numeric_limits<double>::infinity();
}

std::optional<double> CAAnimation::progress(double elapsed) const {
    double d = passDuration(*this);
    double cycle = d * (autoreverses ? 2 : 1);
    double local = elapsed * speed + timeOffset;
    if (elapsed < 0) {
        if (!fillsBackwards(fillMode)) return std::nullopt;
        return timeOffset > 0 ? progress(0) : std::optional<double>(0.0);
    }
    double total = std::isinf(repeatCount) ? std::numeric_limits<double>::infinity() : passes(*this) * cycle;
    if (local >= total) {
        if (!fillsForwards(fillMode)) return std::nullopt;
        double whole = std::floor(passes(*this));
        if (passes(*this) == whole) return autoreverses ? 0.0 : 1.0;
        local = total;
    }
    double within = std::fmod(local, cycle);
    double p = within / d;
    return p > 1 ? 2 - p : p;
}

// --- basic

double CABasicAnimation::curve(double p, double) const {
    return timingFunction ? timingFunction->value(p) : p;
}

void CABasicAnimation::apply(CALayer& presentation, const CALayer& model, double elapsed) const {
    auto p = progress(elapsed);
    if (!p) return;
    auto modelValue = model.value(keyPath);
    if (!modelValue) return;
    LayerValue from = *modelValue, to = *modelValue;
    if (fromValue && toValue)
        from = *fromValue, to = *toValue;
    else if (fromValue && byValue)
        from = *fromValue, to = add(*fromValue, *byValue);
    else if (fromValue)
        from = *fromValue;
    else if (toValue)
        to = *toValue;
    else if (byValue)
        to = add(*modelValue, *byValue);
    double t = curve(*p, elapsed);
    LayerValue v = interpolate(from, to, t);
    if (isAdditive) {
        auto base = presentation.value(keyPath);
        if (base) v = add(*base, v);
    }
    presentation.setValue(keyPath, v);
}

CASpringAnimation::CASpringAnimation(std::string keyPath) : CABasicAnimation(std::move(keyPath)) {
    duration = settlingDuration();
}

double CASpringAnimation::settlingDuration() const {
    return SpringCurve{stiffness, damping, mass, initialVelocity}.settlingDuration();
}

double CASpringAnimation::curve(double p, double) const {
    // The spring runs in real time over the pass; the pass is only where it is cut off.
    return SpringCurve{stiffness, damping, mass, initialVelocity}.value(p * passDuration(*this));
}

// --- keyframes

std::optional<LayerValue> CAKeyframeAnimation::valueAt(double p) const {
    std::size_t n = values.size();
    if (n == 0) return std::nullopt;
    if (n == 1) return values[0];
    p = std::clamp(p, 0.0, 1.0);
    std::vector<double> times;
    if (keyTimes.size() == n) {
        times = keyTimes;
    } else if (calculationMode == CalculationMode::paced) {
        // Even speed: times in proportion to the distance covered, for numbers and points.
        std::vector<double> cumulative{0};
        for (std::size_t i = 1; i < n; ++i) {
            double step = 1;
            if (auto* a = std::get_if<double>(&values[i - 1]); a && std::holds_alternative<double>(values[i]))
                step = std::abs(std::get<double>(values[i]) - *a);
            else if (auto* q = std::get_if<gfx::Point>(&values[i - 1]);
                     q && std::holds_alternative<gfx::Point>(values[i]))
                step = q->distance(std::get<gfx::Point>(values[i]));
            cumulative.push_back(cumulative.back() + step);
        }
        for (double c : cumulative) times.push_back(cumulative.back() > 0 ? c / cumulative.back() : 0);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            times.push_back(calculationMode == CalculationMode::discrete ? double(i) / double(n)
                                                                         : double(i) / double(n - 1));
    }
    if (calculationMode == CalculationMode::discrete) {
        std::size_t i = 0;
        while (i + 1 < n && times[i + 1] <= p) ++i;
        return values[i];
    }
    // The last key time at or before p: of equal times the later value holds (a jump).
    if (p >= times.back()) return values.back();
    std::size_t i = 0;
    while (i + 1 < n && times[i + 1] <= p) ++i;
    if (times[i] > p) return values.front();
    double local = (p - times[i]) / (times[i + 1] - times[i]);
    if (timingFunctions.size() + 1 == n)
        local = timingFunctions[i].value(local);
    else if (timingFunctions.size() == 1)
        local = timingFunctions[0].value(local);
    return interpolate(values[i], values[i + 1], local);
}

void CAKeyframeAnimation::apply(CALayer& presentation, const CALayer&, double elapsed) const {
    auto p = progress(elapsed);
    if (!p) return;
    auto v = valueAt(timingFunction ? timingFunction->value(*p) : *p);
    if (!v) return;
    if (isAdditive)
        if (auto base = presentation.value(keyPath)) v = add(*base, *v);
    presentation.setValue(keyPath, *v);
}

// --- group

std::shared_ptr<CAAnimation> CAAnimationGroup::copy() const {
    auto group = std::make_shared<CAAnimationGroup>(*this);
    for (auto& a : group->animations)
        if (a) a = a->copy();
    return group;
}

void CAAnimationGroup::apply(CALayer& presentation, const CALayer& model, double elapsed) const {
    auto p = progress(elapsed);
    if (!p) return;
    double groupTime = (timingFunction ? timingFunction->value(*p) : *p) * passDuration(*this);
    for (auto& a : animations)
        if (a) a->apply(presentation, model, groupTime - a->beginTime);
}

// --- transition: the layer draws the cross-fade itself from the snapshot it took when added.

void CATransition::apply(CALayer&, const CALayer&, double) const {}

// --- transactions

namespace {

struct TransactionFrame {
    bool disableActions = false;
    std::optional<double> duration;
    std::optional<CAMediaTimingFunction> timing;
    std::shared_ptr<detail::TransactionCompletion> completion;
};

std::vector<TransactionFrame>& transactionStack() {
    static std::vector<TransactionFrame> stack;
    return stack;
}

}  // namespace

namespace detail {

void TransactionCompletion::finishOne() {
    if (--pending == 0 && committed) fire();
}
void TransactionCompletion::fire() {
    if (fired || !block) return;
    fired = true;
    auto b = std::move(block);
    RunLoop::main()->post(std::move(b));
}

std::shared_ptr<TransactionCompletion> currentTransactionCompletion() {
    for (auto it = transactionStack().rbegin(); it != transactionStack().rend(); ++it)
        if (it->completion) return it->completion;
    return nullptr;
}

}  // namespace detail

void CATransaction::begin() {
    transactionStack().push_back({});
}

void CATransaction::commit() {
    auto& stack = transactionStack();
    if (stack.empty()) return;
    auto frame = std::move(stack.back());
    stack.pop_back();
    if (frame.completion) {
        frame.completion->committed = true;
        if (frame.completion->pending == 0) frame.completion->fire();
    }
}

void CATransaction::setDisableActions(bool disable) {
    if (!transactionStack().empty()) transactionStack().back().disableActions = disable;
}

bool CATransaction::disableActions() {
    for (auto it = transactionStack().rbegin(); it != transactionStack().rend(); ++it)
        if (it->disableActions) return true;
    return false;
}

void CATransaction::setAnimationDuration(double duration) {
    if (!transactionStack().empty()) transactionStack().back().duration = duration;
}

double CATransaction::animationDuration() {
    for (auto it = transactionStack().rbegin(); it != transactionStack().rend(); ++it)
        if (it->duration) return *it->duration;
    return 0.25;
}

void CATransaction::setAnimationTimingFunction(std::optional<CAMediaTimingFunction> f) {
    if (!transactionStack().empty()) transactionStack().back().timing = f;
}

std::optional<CAMediaTimingFunction> CATransaction::animationTimingFunction() {
    for (auto it = transactionStack().rbegin(); it != transactionStack().rend(); ++it)
        if (it->timing) return it->timing;
    return std::nullopt;
}

void CATransaction::setCompletionBlock(std::function<void()> completion) {
    if (transactionStack().empty()) return;
    auto c = std::make_shared<detail::TransactionCompletion>();
    c->block = std::move(completion);
    transactionStack().back().completion = std::move(c);
}

void CATransaction::perform(const std::function<void()>& body) {
    begin();
    body();
    commit();
}

}  // namespace platform::ui
