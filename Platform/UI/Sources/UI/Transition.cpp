#include <UI/Transition.h>

#include <UI/ContentModifier.h>
#include <UI/Node.h>
#include <UI/NodeAnimator.h>
#include <UI/ViewHost.h>

#include <cmath>

namespace platform::ui {

namespace {
double mix(double a, double b, double t) {
    return a + (b - a) * t;
}
}  // namespace

NodeLook NodeLook::of(const Node& node) {
    NodeLook look;
    look.frame = node.frame;
    look.opacity = node.opacity;
    const auto& m = node.transform;
    look.translationX = m.tx;
    look.translationY = m.ty;
    look.rotation = std::atan2(m.b, m.a);
    look.scaleX = std::hypot(m.a, m.b);
    look.scaleY = look.scaleX > 0 ? (m.a * m.d - m.b * m.c) / look.scaleX : std::hypot(m.c, m.d);
    look.cornerRadii = node.cornerRadii;
    look.background = node.background;
    if (auto* shape = std::get_if<ShapeContent>(&node.content)) {
        look.fill = shape->fill;
        look.stroke = shape->stroke;
    }
    if (node.backdropBlur) look.blurRadius = node.backdropBlur->radius;
    return look;
}

void NodeLook::applyTo(Node& node) const {
    node.frame = frame;
    node.opacity = std::clamp(opacity, 0.0, 1.0);
    double c = std::cos(rotation), s = std::sin(rotation);
    node.transform = {scaleX * c, scaleX * s, -scaleY * s, scaleY * c, translationX, translationY};
    node.cornerRadii = cornerRadii;
    if (background && node.background) node.background = *background;
    if (auto* shape = std::get_if<ShapeContent>(&node.content)) {
        if (fill && shape->fill) shape->fill = *fill;
        if (stroke && shape->stroke) shape->stroke = *stroke;
        // A shape is drawn in the bounds it has now, not in those it was laid out with.
        if (shape->outline) shape->path = shape->outline(node.bounds());
    }
    if (node.clipOutline) node.clipPath = node.clipOutline(node.bounds());
    if (node.contentOutline) node.contentShape = node.contentOutline(node.bounds());
    if (node.backdropBlur) node.backdropBlur->radius = std::max(0.0, blurRadius);
}

NodeLook NodeLook::interpolate(const NodeLook& a, const NodeLook& b, double t) {
    NodeLook r = b;
    r.frame = {mix(a.frame.minX(), b.frame.minX(), t), mix(a.frame.minY(), b.frame.minY(), t),
               std::max(0.0, mix(a.frame.width(), b.frame.width(), t)),
               std::max(0.0, mix(a.frame.height(), b.frame.height(), t))};
    r.opacity = mix(a.opacity, b.opacity, t);
    r.translationX = mix(a.translationX, b.translationX, t);
    r.translationY = mix(a.translationY, b.translationY, t);
    // Turn the short way round.
    double delta = std::remainder(b.rotation - a.rotation, 2 * M_PI);
    r.rotation = a.rotation + delta * t;
    r.scaleX = mix(a.scaleX, b.scaleX, t);
    r.scaleY = mix(a.scaleY, b.scaleY, t);
    r.cornerRadii = {mix(a.cornerRadii.topLeading, b.cornerRadii.topLeading, t),
                     mix(a.cornerRadii.bottomLeading, b.cornerRadii.bottomLeading, t),
                     mix(a.cornerRadii.bottomTrailing, b.cornerRadii.bottomTrailing, t),
                     mix(a.cornerRadii.topTrailing, b.cornerRadii.topTrailing, t)};
    auto paint = [t](const std::optional<gfx::Paint>& x, const std::optional<gfx::Paint>& y) {
        return x && y ? std::optional(gfx::interpolate(*x, *y, t)) : y;
    };
    r.background = paint(a.background, b.background);
    r.fill = paint(a.fill, b.fill);
    r.stroke = paint(a.stroke, b.stroke);
    r.blurRadius = mix(a.blurRadius, b.blurRadius, t);
    return r;
}

Transition Transition::identity() {
    return Transition({}, {});
}
Transition Transition::opacity() {
    // A plain function: g++ 12 takes the copy of an empty lambda for a read of uninitialised memory.
    Effect e = +[](NodeLook& l, double amount) { l.opacity *= 1 - amount; };
    return Transition(e, e);
}
Transition Transition::scale(double scale, Point anchor) {
    Effect e = [scale, anchor](NodeLook& l, double amount) {
        double k = mix(1, scale, amount);
        // Keep `anchor` of the frame in place while scaling about the node's centre.
        double dx = (anchor.x - 0.5) * l.frame.width() * (1 - k),
               dy = (anchor.y - 0.5) * l.frame.height() * (1 - k);
        l.scaleX *= k, l.scaleY *= k;
        l.translationX += dx, l.translationY += dy;
    };
    return Transition(e, e);
}
Transition Transition::offset(double x, double y) {
    Effect e = [x, y](NodeLook& l, double amount) {
        l.translationX += x * amount, l.translationY += y * amount;
    };
    return Transition(e, e);
}
Transition Transition::move(Edge edge) {
    Effect e = [edge](NodeLook& l, double amount) {
        switch (edge) {
            case Edge::top:
                l.translationY -= l.frame.height() * amount;
                break;
            case Edge::bottom:
                l.translationY += l.frame.height() * amount;
                break;
            case Edge::leading:
                l.translationX -= l.frame.width() * amount;
                break;
            case Edge::trailing:
                l.translationX += l.frame.width() * amount;
                break;
        }
    };
    return Transition(e, e);
}
Transition Transition::slide() {
    return asymmetric(move(Edge::leading), move(Edge::trailing));
}
Transition Transition::asymmetric(Transition insertion, Transition removal) {
    Transition t(std::move(insertion.insertion_), std::move(removal.removal_));
    t.insertionAnimation_ = std::move(insertion.insertionAnimation_);
    t.removalAnimation_ = std::move(removal.removalAnimation_);
    return t;
}
Transition Transition::combined(const Transition& other) const {
    auto join = [](Effect a, Effect b) -> Effect {
        if (!a) return b;
        if (!b) return a;
        return [a, b](NodeLook& l, double amount) { a(l, amount), b(l, amount); };
    };
    Transition t(join(insertion_, other.insertion_), join(removal_, other.removal_));
    t.insertionAnimation_ = other.insertionAnimation_ ? other.insertionAnimation_ : insertionAnimation_;
    t.removalAnimation_ = other.removalAnimation_ ? other.removalAnimation_ : removalAnimation_;
    return t;
}
Transition Transition::animation(std::optional<Animation> animation) const {
    Transition t = *this;
    t.insertionAnimation_ = animation;
    t.removalAnimation_ = std::move(animation);
    return t;
}

namespace {

class TransitionModifier final : public ContentModifier {
public:
    TransitionModifier(AnyView c, Transition t) : ContentModifier(std::move(c)), transition_(std::move(t)) {}
    bool makesNode() const override { return true; }
    void mounted(Element& e) const override { e.host().animator().viewInserted(e, transition_); }
    void updated(Element& e, const Primitive&) const override {
        e.host().animator().updateTransition(e, transition_);
    }
    void unmounted(Element& e) const override { e.host().animator().viewRemoved(e, transition_); }

private:
    Transition transition_;
};

}  // namespace

Modifier transition(Transition t) {
    return Modifier([t = std::move(t)](AnyView c) { return AnyView(TransitionModifier(std::move(c), t)); });
}

}  // namespace platform::ui
