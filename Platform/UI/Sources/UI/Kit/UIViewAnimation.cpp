#include <UI/Animation.h>
#include <UI/Kit/CAAnimation.h>
#include <UI/Kit/UIView.h>

#include <Runtime/Clock.h>
#include <Runtime/RunLoop.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::ui {

namespace {

// The completion of one animation block: runs on a later turn once every animation it started has
// stopped, with whether all of them finished.
struct CompletionGroup {
    UIView::Completion completion;
    int pending = 0;
    bool finished = true;
    bool committed = false;
    void stopOne(bool ok) {
        // A property changed twice in one block replaces its own animation: that is not an interruption.
        finished = finished && (ok || !committed);
        if (--pending == 0 && committed) fire();
    }
    void commit() {
        committed = true;
        if (pending == 0) fire();
    }
    void fire() {
        if (!completion) return;
        auto c = std::move(completion);
        completion = nullptr;
        RunLoop::main()->post([c, ok = finished] { c(ok); });
    }
};

struct KeyframeRecord {
    std::weak_ptr<CALayer> layer;
    std::string key;
    LayerValue initial;
    struct Frame {
        double start, end;
        LayerValue value;
    };
    std::vector<Frame> frames;
};

struct AnimationContext {
    double duration = 0;
    double delay = 0;
    UIViewAnimationOptions options = UIViewAnimationOptions::none;
    std::optional<std::pair<double, double>> spring;  // damping ratio, initial velocity
    std::shared_ptr<CompletionGroup> group;
    bool disabled = false;          // inside performWithoutAnimation or a transition's changes
    bool withoutAnimation = false;  // inside performWithoutAnimation: animations are off for everyone
    // Keyframe blocks: what each property was, and the changes of the current keyframe.
    std::vector<KeyframeRecord>* keyframes = nullptr;
    std::vector<std::pair<std::weak_ptr<CALayer>, std::string>>* touched = nullptr;
};

std::vector<AnimationContext>& contexts() {
    static std::vector<AnimationContext> stack;
    return stack;
}

bool& animationsEnabledFlag() {
    static bool enabled = true;
    return enabled;
}

// The properties a view animation moves.
bool isAnimatable(std::string_view key) {
    static constexpr std::string_view keys[] = {
        "bounds",          "position",     "transform",           "opacity",
        "backgroundColor", "cornerRadius", "borderWidth",         "borderColor",
        "shadowOpacity",   "shadowRadius", "shadowOffset",        "shadowColor",
        "anchorPoint",     "zPosition",    "backdropBlur.radius", "backdropBlur.tint"};
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

CAMediaTimingFunction curveOf(UIViewAnimationOptions options) {
    if (auto f = CATransaction::animationTimingFunction()) return *f;
    switch ((unsigned(options) >> 16) & 0xf) {
        case 1:
            return CAMediaTimingFunction::easeIn();
        case 2:
            return CAMediaTimingFunction::easeOut();
        case 3:
            return CAMediaTimingFunction::linear();
        default:
            return CAMediaTimingFunction::easeInEaseOut();
    }
}

void runBlock(AnimationContext context, const std::function<void()>& animations) {
    contexts().push_back(std::move(context));
    if (animations) animations();
    contexts().pop_back();
}

}  // namespace

void UIView::layerWillChange(CALayer& layer, std::string_view keyPath) {
    if (contexts().empty() || !areAnimationsEnabled() || CATransaction::disableActions()) return;
    AnimationContext& ctx = contexts().back();
    if (ctx.disabled || !isAnimatable(keyPath)) return;
    auto drawn = layer.presentation()->value(keyPath);
    if (!drawn) return;
    std::string key(keyPath);

    if (ctx.keyframes) {
        auto& records = *ctx.keyframes;
        auto weak = layer.weak_from_this();
        auto same = [&](auto& r) {
            return r.key == key && !r.layer.owner_before(weak) && !weak.owner_before(r.layer);
        };
        if (std::none_of(records.begin(), records.end(), same)) records.push_back({weak, key, *drawn, {}});
        if (ctx.touched) ctx.touched->push_back({weak, key});
        return;
    }

    std::shared_ptr<CABasicAnimation> animation;
    if (ctx.spring) {
        auto spring = std::make_shared<CASpringAnimation>(key);
        double ratio = std::clamp(ctx.spring->first, 0.01, 1.0);
        // Settles (to 0.1 % of the change) at the end of the duration: a spring's settling time
        // scales with 1 / w0 for a given damping ratio.
        double unit = SpringCurve{1, 2 * ratio, 1, ctx.spring->second}.settlingDuration();
        double w0 = unit / std::max(ctx.duration, 1e-3);
        spring->mass = 1;
        spring->stiffness = w0 * w0;
        spring->damping = 2 * ratio * w0;
        spring->initialVelocity = ctx.spring->second;
        animation = spring;
    } else {
        animation = std::make_shared<CABasicAnimation>(key);
        animation->timingFunction = curveOf(ctx.options);
    }
    animation->duration = ctx.duration;
    animation->fromValue = *drawn;
    if (ctx.delay > 0) {
        animation->beginTime = Clock::shared()->uptime() + ctx.delay;
        animation->fillMode = CAFillMode::backwards;
    }
    if (contains(ctx.options, UIViewAnimationOptions::repeat))
        animation->repeatCount = std::numeric_limits<double>::infinity();
    animation->autoreverses = contains(ctx.options, UIViewAnimationOptions::autoreverse);

    bool blocks = !contains(ctx.options, UIViewAnimationOptions::allowUserInteraction);
    if (blocks) ++blockingAnimations_;
    std::weak_ptr<UIView> view = weak_from_this();
    auto group = ctx.group;
    if (group) ++group->pending;
    animation->onStop = [view, group, blocks](bool finished) {
        if (auto v = view.lock(); v && blocks) --v->blockingAnimations_;
        if (group) group->stopOne(finished);
    };
    layer.addAnimation(animation, key);
}

void UIView::animate(double duration, std::function<void()> animations, Completion completion) {
    animate(duration, 0, UIViewAnimationOptions::none, std::move(animations), std::move(completion));
}

void UIView::animate(double duration, double delay, UIViewAnimationOptions options,
                     std::function<void()> animations, Completion completion) {
    auto group = std::make_shared<CompletionGroup>();
    group->completion = std::move(completion);
    AnimationContext ctx;
    ctx.duration = duration, ctx.delay = delay, ctx.options = options, ctx.group = group;
    // A block inside another animation takes on its duration and curve unless told otherwise.
    if (!contexts().empty() && !contexts().back().disabled && !contexts().back().keyframes) {
        const auto& outer = contexts().back();
        if (!contains(options, UIViewAnimationOptions::overrideInheritedDuration))
            ctx.duration = outer.duration;
        if (!contains(options, UIViewAnimationOptions::overrideInheritedCurve))
            ctx.options = UIViewAnimationOptions((unsigned(options) & ~(0xfu << 16)) |
                                                 (unsigned(outer.options) & (0xfu << 16)));
    }
    if (duration <= 0 && delay <= 0) {
        // Nothing to animate: the changes apply at once.
        AnimationContext none;
        none.disabled = true;
        runBlock(none, animations);
    } else {
        runBlock(ctx, animations);
    }
    group->commit();
}

void UIView::animate(double duration, double delay, double dampingRatio, double initialVelocity,
                     UIViewAnimationOptions options, std::function<void()> animations,
                     Completion completion) {
    auto group = std::make_shared<CompletionGroup>();
    group->completion = std::move(completion);
    AnimationContext ctx;
    ctx.duration = duration, ctx.delay = delay, ctx.options = options, ctx.group = group;
    ctx.spring = std::make_pair(dampingRatio, initialVelocity);
    runBlock(ctx, animations);
    group->commit();
}

void UIView::animateKeyframes(double duration, double delay, UIViewAnimationOptions options,
                              std::function<void()> animations, Completion completion) {
    auto group = std::make_shared<CompletionGroup>();
    group->completion = std::move(completion);
    std::vector<KeyframeRecord> records;
    AnimationContext ctx;
    ctx.duration = duration, ctx.delay = delay, ctx.options = options, ctx.group = group;
    ctx.keyframes = &records;
    runBlock(ctx, animations);

    auto mode = (unsigned(options) >> 10) & 0x3;
    double now = Clock::shared()->uptime();
    for (auto& record : records) {
        auto layer = record.layer.lock();
        if (!layer || record.frames.empty()) continue;
        auto animation = std::make_shared<CAKeyframeAnimation>(record.key);
        std::stable_sort(record.frames.begin(), record.frames.end(),
                         [](auto& a, auto& b) { return a.start < b.start; });
        LayerValue last = record.initial;
        double lastTime = 0;
        animation->values.push_back(last);
        animation->keyTimes.push_back(0);
        for (auto& f : record.frames) {
            if (f.start > lastTime) animation->values.push_back(last), animation->keyTimes.push_back(f.start);
            animation->values.push_back(f.value);
            animation->keyTimes.push_back(std::max(f.end, f.start));
            last = f.value;
            lastTime = std::max(f.end, f.start);
        }
        if (lastTime < 1) animation->values.push_back(last), animation->keyTimes.push_back(1);
        animation->calculationMode = mode == 1   ? CAKeyframeAnimation::CalculationMode::discrete
                                     : mode == 2 ? CAKeyframeAnimation::CalculationMode::paced
                                                 : CAKeyframeAnimation::CalculationMode::linear;
        if (mode == 2) animation->keyTimes.clear();
        animation->duration = duration;
        if (auto f = CATransaction::animationTimingFunction()) animation->timingFunction = f;
        if (delay > 0) animation->beginTime = now + delay, animation->fillMode = CAFillMode::backwards;
        ++group->pending;
        animation->onStop = [group](bool finished) { group->stopOne(finished); };
        layer->addAnimation(animation, record.key);
    }
    group->commit();
}

void UIView::addKeyframe(double start, double relativeDuration, std::function<void()> animations) {
    if (contexts().empty() || !contexts().back().keyframes) {
        if (animations) animations();
        return;
    }
    AnimationContext ctx = contexts().back();
    std::vector<std::pair<std::weak_ptr<CALayer>, std::string>> touched;
    ctx.touched = &touched;
    auto* records = ctx.keyframes;
    runBlock(ctx, animations);
    // The value after the keyframe's changes is where that keyframe ends.
    for (auto& [weak, key] : touched) {
        auto layer = weak.lock();
        if (!layer) continue;
        auto value = layer->value(key);
        if (!value) continue;
        for (auto& r : *records)
            if (r.key == key && !r.layer.owner_before(weak) && !weak.owner_before(r.layer)) {
                std::erase_if(r.frames,
                              [&](auto& f) { return f.start == start && f.end == start + relativeDuration; });
                r.frames.push_back({start, start + relativeDuration, *value});
            }
    }
}

void UIView::transition(UIView& view, double duration, UIViewAnimationOptions options,
                        std::function<void()> animations, Completion completion) {
    auto group = std::make_shared<CompletionGroup>();
    group->completion = std::move(completion);
    bool dissolves = ((unsigned(options) >> 20) & 0xf) != 0;
    std::optional<gfx::Image> before;
    if (dissolves) before = view.layer().snapshot();
    AnimationContext ctx;
    ctx.duration = duration, ctx.options = options, ctx.group = group;
    ctx.disabled = !contains(options, UIViewAnimationOptions::allowAnimatedContent);
    runBlock(ctx, animations);
    if (dissolves && duration > 0) {
        view.layoutIfNeeded();
        auto fade = std::make_shared<CATransition>();
        fade->duration = duration;
        fade->startImage = std::move(before);
        fade->timingFunction = curveOf(options);
        ++group->pending;
        fade->onStop = [group](bool finished) { group->stopOne(finished); };
        view.layer().addAnimation(fade, "transition");
    }
    group->commit();
}

void UIView::performWithoutAnimation(const std::function<void()>& changes) {
    AnimationContext none;
    none.disabled = true;
    none.withoutAnimation = true;
    runBlock(none, changes);
}

bool UIView::areAnimationsEnabled() {
    // Off for everything inside performWithoutAnimation, animation blocks nested in it included.
    const auto& stack = contexts();
    return animationsEnabledFlag() &&
           std::none_of(stack.begin(), stack.end(), [](auto& c) { return c.withoutAnimation; });
}
void UIView::setAnimationsEnabled(bool enabled) {
    animationsEnabledFlag() = enabled;
}

double UIView::inheritedAnimationDuration() {
    if (contexts().empty() || contexts().back().disabled) return 0;
    return contexts().back().duration;
}

std::shared_ptr<UIView> UIView::snapshotView(bool afterScreenUpdates) {
    if (afterScreenUpdates) layoutIfNeeded(), layer().displayIfNeeded();
    auto snapshot = std::make_shared<UIView>(gfx::Rect{{0, 0}, bounds().size});
    snapshot->layer().setContents(layer().snapshot());
    return snapshot;
}

}  // namespace platform::ui
