#include <UI/NodeAnimator.h>

#include <UI/ContentModifier.h>
#include <UI/DisplayLink.h>
#include <UI/Node.h>
#include <UI/ViewHost.h>

#include <Runtime/Clock.h>
#include <Runtime/RunLoop.h>

#include <algorithm>
#include <any>
#include <map>

namespace platform::ui {

namespace {
double now() {
    return Clock::shared()->uptime();
}

struct Track {
    Animation animation;
    double start = 0;
    NodeLook from;
    std::vector<std::shared_ptr<AnimationCompletion>> completions;
    // The animation this one took over from, still followed while the two blend.
    struct Blend {
        std::shared_ptr<const Track> previous;
        NodeLook previousTarget;
        double duration = 0;
    };
    std::optional<Blend> blend = std::nullopt;

    bool blending(double t) const { return blend && t - start < blend->duration; }
    bool done(double t) const { return animation.isComplete(t - start) && !blending(t); }
    double fraction(double t) const { return animation.value(t - start); }
    // The look at `t` on the way to `target`.
    NodeLook look(double t, const NodeLook& target) const {
        NodeLook own = NodeLook::interpolate(from, target, fraction(t));
        if (!blending(t)) return own;
        double w = std::clamp((t - start) / blend->duration, 0.0, 1.0);
        return NodeLook::interpolate(blend->previous->look(t, blend->previousTarget), own, w);
    }
    // Takes over from `running` (heading for `target`), blending when the animation asks for it.
    static Track replacing(const std::optional<Track>& running, const NodeLook& target, Animation animation,
                           double t, std::vector<std::shared_ptr<AnimationCompletion>> completions) {
        NodeLook from = running ? running->look(t, target) : target;
        Track next{std::move(animation), t, from, std::move(completions)};
        if (running && !running->done(t) && next.animation.blendDuration() > 0) {
            Track previous = *running;
            if (!previous.blending(t)) previous.blend.reset();  // a finished blend needs no history
            next.blend = Blend{std::make_shared<const Track>(std::move(previous)), target,
                               next.animation.blendDuration()};
        }
        return next;
    }
};
}  // namespace

struct NodeAnimator::State {
    std::weak_ptr<Element> element;
    std::optional<NodeLook> target;
    std::optional<Track> look;
    // A transition on this element, with its insertion still running.
    std::optional<Transition> transition;
    std::optional<Track> insertion;
    std::shared_ptr<Node> lastNode;
    NodeLook lastLook;
    // animation(_:value:) of this element, set for one update.
    std::uint64_t markedUpdate = 0;
    std::optional<Animation> markedAnimation;
    // Custom animatable data.
    std::shared_ptr<const void> dataTarget, dataFrom;
    std::optional<Track> data;
};

struct NodeAnimator::Removed {
    std::weak_ptr<Element> parent;
    std::shared_ptr<Node> node;
    NodeLook look;
    Transition transition;
    Track track;
};

NodeAnimator::NodeAnimator(std::function<void()> redraw)
    : redraw_(std::move(redraw)), states_(std::make_unique<std::map<const void*, State>>()) {}
NodeAnimator::~NodeAnimator() {
    // Completions of unfinished animations fire as their tracks go.
    link_.reset();
}

NodeAnimator::State& NodeAnimator::state(Element& element) {
    auto& states = *states_;
    auto it = states.find(&element);
    if (it != states.end() && it->second.element.expired()) states.erase(it), it = states.end();
    if (it == states.end()) {
        it = states.emplace(&element, State{}).first;
        it->second.element = element.weak_from_this();
    }
    return it->second;
}

void NodeAnimator::beginUpdate(Transaction transaction) {
    ++update_;
    transaction_ = std::move(transaction);
}

void NodeAnimator::endUpdate() {
    transaction_.reset();
    auto& states = *states_;
    std::erase_if(states, [](const auto& entry) { return entry.second.element.expired(); });
}

void NodeAnimator::beginFrame() {
    active_ = 0;
    removedPresented_ = 0;
}

void NodeAnimator::endFrame() {
    std::erase_if(removed_, [](const auto& r) { return r->parent.expired(); });
    if (isAnimating() && !link_) {
        link_ = std::make_unique<DisplayLink>([this](DisplayLink&) {
            if (redraw_) redraw_();
        });
    } else if (!isAnimating() && link_) {
        // The frame callback that got here may still be running inside the link: drop it afterwards.
        link_->invalidate();
        RunLoop::main()->post([link = std::shared_ptr<DisplayLink>(link_.release())] {});
    }
}

std::optional<Animation> NodeAnimator::animationFor(Element& element) const {
    if (!transaction_) return std::nullopt;
    // The nearest animation(_:value:) whose value changed in this update decides; else the transaction.
    auto& states = *states_;
    for (Element* e = &element; e; e = e->parent()) {
        auto it = states.find(e);
        if (it != states.end() && it->second.markedUpdate == update_) {
            if (transaction_->disablesAnimations) return std::nullopt;
            return it->second.markedAnimation;
        }
    }
    return transaction_->effectiveAnimation();
}

void NodeAnimator::present(Node& node, Element& element) {
    double t = now();
    State& s = state(element);
    NodeLook look = NodeLook::of(node);
    if (!s.target) {
        s.target = look;
    } else if (transaction_ && !(*s.target == look)) {
        if (auto animation = animationFor(element)) {
            s.look = Track::replacing(s.look, *s.target, *animation, t, transaction_->completions);
        } else {
            s.look.reset();
        }
        s.target = look;
    }
    NodeLook presented = look;
    if (s.look) {
        if (s.look->done(t)) {
            s.look.reset();
        } else {
            presented = s.look->look(t, look);
            ++active_;
        }
    }
    if (s.transition) {
        s.lastLook = presented;
        if (s.insertion) {
            if (s.insertion->done(t)) {
                s.insertion.reset();
            } else {
                s.transition->applyInsertion(presented, 1 - s.insertion->fraction(t));
                ++active_;
            }
        }
        s.lastNode = node.shared_from_this();
    }
    if (s.look || s.insertion) presented.applyTo(node);
}

std::shared_ptr<const void> NodeAnimator::presentData(Element& element, std::shared_ptr<const void> target,
                                                      const DataOps& ops) {
    double t = now();
    State& s = state(element);
    if (!s.dataTarget) {
        s.dataTarget = target;
    } else if (transaction_ && !ops.equal(s.dataTarget.get(), target.get())) {
        std::shared_ptr<const void> from =
            s.data ? ops.interpolate(s.dataFrom.get(), s.dataTarget.get(), s.data->fraction(t))
                   : s.dataTarget;
        if (auto animation = animationFor(element)) {
            s.data = Track{*animation, t, {}, transaction_->completions};
            s.dataFrom = std::move(from);
        } else {
            s.data.reset();
        }
        s.dataTarget = target;
    }
    if (s.data && s.data->done(t)) s.data.reset();
    if (!s.data) return s.dataTarget;
    ++active_;
    return ops.interpolate(s.dataFrom.get(), s.dataTarget.get(), s.data->fraction(t));
}

void NodeAnimator::presentRemoved(Element& element, Node& parent) {
    if (removed_.empty()) return;
    double t = now();
    std::erase_if(removed_, [&](const std::shared_ptr<Removed>& r) {
        auto p = r->parent.lock();
        if (!p || p.get() != &element) return false;
        if (r->track.done(t)) return true;
        NodeLook look = r->look;
        r->transition.applyRemoval(look, r->track.fraction(t));
        look.applyTo(*r->node);
        ++removedPresented_;
        r->node->isUserInteractionEnabled = false;
        r->node->removeFromParent();
        parent.addChild(r->node);
        return false;
    });
}

void NodeAnimator::animateSubtree(Element& element, std::optional<Animation> animation) {
    State& s = state(element);
    s.markedUpdate = update_;
    s.markedAnimation = std::move(animation);
}

void NodeAnimator::viewInserted(Element& element, const Transition& transition) {
    State& s = state(element);
    s.transition = transition;
    // A view that is there from the start, or appears without animation, does not transition in.
    if (!transaction_ || update_ <= 1) return;
    std::optional<Animation> a =
        transaction_->disablesAnimations ? std::nullopt : transition.ownInsertionAnimation();
    if (!a) a = animationFor(element);
    if (a) s.insertion = Track{*a, now(), {}, transaction_->completions};
}

void NodeAnimator::updateTransition(Element& element, const Transition& transition) {
    state(element).transition = transition;
}

void NodeAnimator::viewRemoved(Element& element, const Transition& transition) {
    State& s = state(element);
    // A view that leaves with its wrappers (an `id` or lifecycle modifier outside the transition) is
    // drawn into the nearest ancestor that stays, as long as no node lies between them.
    Element* parent = element.parent();
    while (parent && !parent->isMounted()) {
        const Primitive* p = parent->primitive();
        if (p && p->makesNode()) return;
        parent = parent->parent();
    }
    if (!transaction_ || !s.lastNode || !parent) return;
    std::optional<Animation> a =
        transaction_->disablesAnimations ? std::nullopt : transition.ownRemovalAnimation();
    if (!a) a = animationFor(element);
    if (!a) return;
    auto r = std::make_shared<Removed>(Removed{parent->weak_from_this(), s.lastNode, s.lastLook, transition,
                                               Track{*a, now(), {}, transaction_->completions}});
    removed_.push_back(std::move(r));
}

namespace {

class AnimationOnChange final : public ContentModifier {
public:
    AnimationOnChange(AnyView c, std::optional<Animation> a, std::shared_ptr<const void> v,
                      std::function<bool(const void*, const void*)> eq)
        : ContentModifier(std::move(c)),
          animation_(std::move(a)),
          value_(std::move(v)),
          equal_(std::move(eq)) {}
    bool isTransparent() const override { return true; }
    void updated(Element& e, const Primitive& previous) const override {
        auto* before = dynamic_cast<const AnimationOnChange*>(&previous);
        if (before && equal_(before->value_.get(), value_.get())) return;
        e.host().animator().animateSubtree(e, animation_);
    }

private:
    std::optional<Animation> animation_;
    std::shared_ptr<const void> value_;
    std::function<bool(const void*, const void*)> equal_;
};

}  // namespace

namespace {

class AnimatableEffect final : public ContentModifier {
public:
    AnimatableEffect(AnyView c, std::shared_ptr<const void> v, NodeAnimator::DataOps ops,
                     std::function<void(Node&, const void*)> apply,
                     std::function<void(const void*)> presented)
        : ContentModifier(std::move(c)),
          value_(std::move(v)),
          ops_(std::move(ops)),
          apply_(std::move(apply)),
          presented_(std::move(presented)) {}
    bool makesNode() const override { return true; }
    void configureNode(Node& node, Element& e) const override {
        auto presented = e.host().animator().presentData(e, value_, ops_);
        apply_(node, presented.get());
        if (!presented_) return;
        // The element keeps the value it presented last, so redrawing at rest reports nothing.
        auto* last = std::any_cast<std::shared_ptr<const void>>(&e.data());
        if (!last) {
            e.data() = presented;
            return;
        }
        if (ops_.equal(last->get(), presented.get())) return;
        *last = presented;
        presented_(presented.get());
    }

private:
    std::shared_ptr<const void> value_;
    NodeAnimator::DataOps ops_;
    std::function<void(Node&, const void*)> apply_;
    std::function<void(const void*)> presented_;
};

}  // namespace

Modifier detail::animatableEffect(std::shared_ptr<const void> value, NodeAnimator::DataOps ops,
                                  std::function<void(Node&, const void*)> apply,
                                  std::function<void(const void*)> presented) {
    return Modifier(
        [=](AnyView c) { return AnyView(AnimatableEffect(std::move(c), value, ops, apply, presented)); });
}

Modifier detail::animationOnChange(std::optional<Animation> animation, std::shared_ptr<const void> value,
                                   std::function<bool(const void*, const void*)> equal) {
    return Modifier(
        [=](AnyView c) { return AnyView(AnimationOnChange(std::move(c), animation, value, equal)); });
}

}  // namespace platform::ui
