#include <UI/ScrollView.h>

#include <UI/ContentModifier.h>
#include <UI/Gesture.h>
#include <UI/LazyStacks.h>
#include <UI/Node.h>
#include <UI/Transaction.h>
#include <UI/ViewHost.h>

#include <Runtime/Guard.h>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

constexpr double kTouchSlop = 10;        // how far a finger moves before the content follows it
constexpr double kVelocityWindow = 0.1;  // seconds of movement the release velocity is taken over
constexpr int kCorrectionPasses = 4;     // layouts a scroll-to may take to land on measured rows

class ScrollPan;

// What a scroll view keeps for its identity.
struct ScrollState {
    ScrollCore core;
    std::shared_ptr<ScrollPan> pan;
    ScrollAxes axes = ScrollAxes::vertical;
    bool placed = false;
    bool placing = false;
    Point contentOrigin;  // where the content's (0, 0) was last placed, in the window
    struct Pending {
        ViewId id;
        std::optional<Point> anchor;
        int passes = kCorrectionPasses;
    };
    std::optional<Pending> pending;
    MainTimer indicatorFade;
};

std::shared_ptr<ScrollState> stateOf(Element& e) {
    auto* s = std::any_cast<std::shared_ptr<ScrollState>>(&e.data());
    return s ? *s : nullptr;
}

// Follows a finger over the viewport: once it has moved past the slop along an axis the view scrolls
// it takes over the sequence and drags the content; on release the core decelerates from the
// finger's velocity. A touch on moving content stops it where it is.
class ScrollPan final : public GestureRecognizer {
public:
    explicit ScrollPan(std::weak_ptr<ScrollState> state) : state_(std::move(state)) {}

    void handle(const PointerEvent& e) override {
        auto s = state_.lock();
        if (!s || isFinished()) return;
        using Kind = PointerEvent::Kind;
        switch (e.kind) {
            case Kind::down:
                if (down_) return;
                down_ = true;
                start_ = e.location;
                samples_ = {{e.location, e.time}};
                if (s->core.isAnimating()) s->core.stopMotion();
                break;
            case Kind::move: {
                if (!down_) return;
                samples_.push_back({e.location, e.time});
                gfx::Size t{e.location.x - start_.x, e.location.y - start_.y};
                if (state() == State::possible) {
                    bool h = contains(s->axes, Axis::horizontal), v = contains(s->axes, Axis::vertical);
                    bool alongH = h && std::abs(t.width) >= kTouchSlop,
                         alongV = v && std::abs(t.height) >= kTouchSlop;
                    bool across =
                        (!h && std::abs(t.width) >= kTouchSlop) || (!v && std::abs(t.height) >= kTouchSlop);
                    if (!alongH && !alongV) {
                        if (across) setState(State::failed);  // a swipe the other way belongs to someone else
                        return;
                    }
                    if (!s->core.isScrollEnabled) {
                        setState(State::failed);
                        return;
                    }
                    // The content picks the finger up where it is, without jumping by the slop. The
                    // finger takes over: a scroll-to still waiting to land is called off.
                    origin_ = e.location;
                    s->pending.reset();
                    s->core.beginDragging();
                    setState(State::began);
                    return;
                }
                setState(State::changed);
                s->core.drag({e.location.x - origin_.x, e.location.y - origin_.y});
                break;
            }
            case Kind::up:
                down_ = false;
                if (state() == State::began || state() == State::changed) {
                    samples_.push_back({e.location, e.time});
                    s->core.endDragging(releaseVelocity(e));
                    setState(State::ended);
                } else {
                    setState(State::failed);
                }
                break;
            case Kind::cancel:
                cancel();
                break;
        }
    }

    void cancel() override {
        bool dragging = state() == State::began || state() == State::changed;
        down_ = false;
        if (auto s = state_.lock(); s && dragging) s->core.endDragging({0, 0});
        GestureRecognizer::cancel();
    }

    void reset() override {
        GestureRecognizer::reset();
        down_ = false;
        samples_.clear();
    }

private:
    // In content-offset terms: a finger moving up scrolls towards larger offsets.
    Point releaseVelocity(const PointerEvent& e) const {
        auto first = std::find_if(samples_.begin(), samples_.end(),
                                  [&](const Sample& s) { return e.time - s.time <= kVelocityWindow; });
        if (first == samples_.end() || e.time <= first->time) return {0, 0};
        double dt = e.time - first->time;
        return {-(e.location.x - first->location.x) / dt, -(e.location.y - first->location.y) / dt};
    }

    std::weak_ptr<ScrollState> state_;
    bool down_ = false;
    Point start_, origin_;
    struct Sample {
        Point location;
        double time;
    };
    std::vector<Sample> samples_;
};

double axisValue(Point p, Axis a) {
    return a == Axis::horizontal ? p.x : p.y;
}

// The offset that brings `target` (in content coordinates) into view, along the scrolling axes.
Point targetOffset(const ScrollState& s, const Rect& target, std::optional<Point> anchor) {
    const ScrollCore& core = s.core;
    EdgeInsets in = core.adjustedContentInset();
    Point offset = core.contentOffset();
    Point lo = core.minimumContentOffset(), hi = core.maximumContentOffset();
    auto solve = [&](Axis axis) {
        bool h = axis == Axis::horizontal;
        double lead = h ? in.leading : in.top;
        double visible = std::max(0.0, h ? core.boundsSize.width - in.leading - in.trailing
                                         : core.boundsSize.height - in.top - in.bottom);
        double start = h ? target.minX() : target.minY(), length = h ? target.width() : target.height();
        double o = axisValue(offset, axis);
        if (anchor) {
            double a = axisValue(*anchor, axis);
            o = start + a * length - lead - a * visible;
        } else {
            if (start + length > o + lead + visible) o = start + length - visible - lead;
            if (start < o + lead) o = start - lead;
        }
        return std::clamp(o, axisValue(lo, axis), axisValue(hi, axis));
    };
    if (contains(s.axes, Axis::horizontal)) offset.x = solve(Axis::horizontal);
    if (contains(s.axes, Axis::vertical)) offset.y = solve(Axis::vertical);
    return offset;
}

// Depth first through the built subtree (not into nested scroll views): an element with that id, or
// else a lazy container that knows where its child with that id goes.
std::optional<Rect> findFrame(Element& e, const ViewId& id, bool root) {
    for (auto& c : e.children()) {
        const Primitive* p = c->primitive();
        if ((p && p->explicitId() == id) || (!c->slotKey.isEmpty() && c->slotKey == id)) return c->frame();
    }
    for (auto& c : e.children()) {
        const Primitive* p = c->primitive();
        if (!root && dynamic_cast<const ScrollView*>(p)) continue;
        if (auto f = findFrame(*c, id, false)) return f;
        if (const auto* lazy = dynamic_cast<const LazyStack*>(p))
            if (auto f = lazy->frameOf(id, *c)) return f;
        if (const auto* grid = dynamic_cast<const LazyVGrid*>(p))
            if (auto f = grid->frameOf(id, *c)) return f;
    }
    return std::nullopt;
}

Element* findScrollView(Element& e, const ViewId& id) {
    for (auto& c : e.children()) {
        if (dynamic_cast<const ScrollView*>(c->primitive()) && ScrollView::frameOf(*c, id)) return c.get();
        if (Element* inner = findScrollView(*c, id)) return inner;
    }
    return nullptr;
}

}  // namespace

ScrollCore* ScrollView::core(Element& element) {
    if (!dynamic_cast<const ScrollView*>(element.primitive())) return nullptr;
    auto s = stateOf(element);
    return s ? &s->core : nullptr;
}

void ScrollView::mounted(Element& element) const {
    auto state = std::make_shared<ScrollState>();
    state->pan = std::make_shared<ScrollPan>(state);
    state->axes = axes_;
    state->core.alwaysBounceVertical = contains(axes_, Axis::vertical);
    state->core.alwaysBounceHorizontal = contains(axes_, Axis::horizontal);
    state->core.onChange = [raw = state.get(),
                            relayout = platform::guard(element.weak_from_this(), [](Element& e) {
                                e.host().setNeedsLayout(e);
                            })]() mutable {
        if (!raw->placing) relayout();
    };
    element.data() = state;
}

void ScrollView::unmounted(Element& element) const {
    if (auto s = stateOf(element)) {
        s->core.stopMotion();
        s->core.onChange = nullptr;
        s->core.delegate = nullptr;
    }
}

ProposedSize ScrollView::contentProposal(ProposedSize p) const {
    return {contains(axes_, Axis::horizontal) ? std::nullopt : p.width,
            contains(axes_, Axis::vertical) ? std::nullopt : p.height};
}

Size ScrollView::sizeThatFits(ProposedSize proposal, Element& element) const {
    Size content = ContentModifier::measure(element.layoutChildren(), contentProposal(proposal));
    auto pick = [](std::optional<double> offered, double own) {
        return offered && std::isfinite(*offered) ? *offered : own;
    };
    return {pick(proposal.width, content.width), pick(proposal.height, content.height)};
}

void ScrollView::place(const Rect& frame, ProposedSize, Element& element) const {
    auto s = stateOf(element);
    if (!s) return;
    s->placing = true;
    s->axes = axes_;
    ScrollCore& core = s->core;
    core.showsVerticalIndicator = core.showsHorizontalIndicator = showsIndicators_;
    auto units = element.layoutChildren();
    ProposedSize proposal = contentProposal(frame.size);
    core.boundsSize = frame.size;
    core.contentSize = ContentModifier::measure(units, proposal);

    // The viewport reaching into the safe area or under the keyboard gets insets there. A scroll view
    // that ignores the safe area still keeps its content clear of the device's edges.
    const SafeAreaContext& safe = element.safeArea();
    Window& window = element.host().window();
    Rect container = safe.container.intersection(Rect{{0, 0}, window.size()}.inset(window.safeAreaInsets()));
    bool h = contains(axes_, Axis::horizontal), v = contains(axes_, Axis::vertical);
    EdgeInsets insets;
    if (v) {
        insets.top = std::max(0.0, container.minY() - frame.minY());
        insets.bottom = std::max(0.0, frame.maxY() - container.maxY());
    }
    if (h) {
        insets.leading = std::max(0.0, container.minX() - frame.minX());
        insets.trailing = std::max(0.0, frame.maxX() - container.maxX());
    }
    core.safeAreaInsets = insets;
    core.keyboardOverlap = v ? std::max(0.0, frame.maxY() - std::max(frame.minY(), safe.keyboard.maxY())) : 0;

    if (!s->placed) {
        core.setContentOffset(core.minimumContentOffset());
        s->placed = true;
    } else if (!core.isDragging() && !core.isAnimating()) {
        // Content that shrank (or a viewport that grew) leaves no offset past the end.
        Point lo = core.minimumContentOffset(), hi = core.maximumContentOffset(), o = core.contentOffset();
        core.setContentOffset({std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)});
    }

    // Unbounded space along the scrolling axes; the rest of the viewport's safe area is the scroll view's
    // business.
    SafeAreaContext open{safe.full, safe.full, safe.full};
    auto layOut = [&] {
        Point o = core.contentOffset();
        s->contentOrigin = {frame.minX() - o.x, frame.minY() - o.y};
        for (Element* u : units) {
            Size size = u->sizeThatFits(proposal);
            double x = h ? s->contentOrigin.x : frame.minX() + (frame.width() - size.width) / 2;
            double y = v ? s->contentOrigin.y : frame.minY() + (frame.height() - size.height) / 2;
            u->place({{x, y}, size}, proposal, open);
        }
    };
    layOut();

    // A scroll-to aimed at estimated rows lands on them once they are built and measured.
    if (s->pending && !core.isAnimating() && !core.isDragging()) {
        auto f = findFrame(element, s->pending->id, true);
        Point target =
            f ? targetOffset(*s, f->offsetBy(-s->contentOrigin.x, -s->contentOrigin.y), s->pending->anchor)
              : core.contentOffset();
        if (f && target.distance(core.contentOffset()) > 0.5 && --s->pending->passes > 0) {
            core.setContentOffset(target);
            layOut();
            element.host().setNeedsLayout(element);  // the rows built now are measured in the next pass
        } else {
            s->pending.reset();
        }
    }
    s->placing = false;
}

void ScrollView::configureNode(Node& node, Element& element) const {
    auto s = stateOf(element);
    if (!s) return;
    node.clipsToBounds = true;
    node.gestures.push_back(s->pan);
    node.onScrollWheel = platform::guard(std::weak_ptr<ScrollState>(s), [](ScrollState& st, gfx::Size delta) {
        if (!st.core.isScrollEnabled) return;
        st.pending.reset();
        ScrollCore& core = st.core;
        Point lo = core.minimumContentOffset(), hi = core.maximumContentOffset(), o = core.contentOffset();
        core.setContentOffset(
            {std::clamp(o.x + delta.width, lo.x, hi.x), std::clamp(o.y + delta.height, lo.y, hi.y)});
        core.flashScrollIndicators();
    });

    // Indicators over the content while it moves and a moment after; a redraw takes them away.
    bool shown = false;
    for (auto frame : {s->core.verticalIndicatorFrame(), s->core.horizontalIndicatorFrame()}) {
        if (!frame) continue;
        auto bar = Node::make();
        bar->frame = *frame;
        bar->background = gfx::Paint(gfx::Color::black().opacity(0.35));
        bar->cornerRadii = gfx::RectangleCornerRadii::all(std::min(frame->width(), frame->height()) / 2);
        bar->isUserInteractionEnabled = false;
        bar->zIndex = 1e9;
        bar->accessibilityIdentifier = "scroll.indicator";
        node.addChild(std::move(bar));
        shown = true;
    }
    if (shown && !s->core.isDragging() && !s->core.isAnimating()) {
        s->indicatorFade.start(ScrollCore::kIndicatorFadeDelay,
                               platform::guard(element.weak_from_this(), [](Element& e) {
                                   e.setNeedsDisplay();
                                   e.host().redraw();
                               }));
    }
}

std::optional<Rect> ScrollView::frameOf(Element& element, const ViewId& id) {
    if (!dynamic_cast<const ScrollView*>(element.primitive())) return std::nullopt;
    return findFrame(element, id, true);
}

bool ScrollView::scrollTo(Element& element, const ViewId& id, std::optional<Point> anchor) {
    auto s = stateOf(element);
    auto f = s ? frameOf(element, id) : std::nullopt;
    if (!f) return false;
    Point target = targetOffset(*s, f->offsetBy(-s->contentOrigin.x, -s->contentOrigin.y), anchor);
    s->pending = ScrollState::Pending{id, anchor};
    if (auto animation = Transaction::current().effectiveAnimation()) {
        s->core.setContentOffset(target, *animation);
    } else {
        s->core.setContentOffset(target);
    }
    element.host().setNeedsLayout(element);
    return true;
}

void ScrollView::reveal(Element& element, const Rect& windowFrame) {
    auto s = stateOf(element);
    if (!s || s->core.isDragging()) return;
    Point target =
        targetOffset(*s, windowFrame.offsetBy(-s->contentOrigin.x, -s->contentOrigin.y), std::nullopt);
    if (target.distance(s->core.contentOffset()) > 0.5) s->core.setContentOffset(target, true);
}

void ScrollViewProxy::scrollTo(const ViewId& id, std::optional<Point> anchor) const {
    auto reader = reader_.lock();
    if (!reader) return;
    if (Element* scrollView = findScrollView(*reader, id)) ScrollView::scrollTo(*scrollView, id, anchor);
}

void ScrollViewReader::mounted(Element& element) const {
    element.reconcile({content_(ScrollViewProxy(element.weak_from_this()))});
}

void ScrollViewReader::updated(Element& element, const Primitive&) const {
    element.reconcile({content_(ScrollViewProxy(element.weak_from_this()))});
}

namespace {

class IntrospectScrollView final : public ContentModifier {
public:
    IntrospectScrollView(AnyView c, std::function<void(ScrollCore&)> customize)
        : ContentModifier(std::move(c)), customize_(std::move(customize)) {}
    bool isTransparent() const override { return true; }
    void mounted(Element& e) const override { schedule(e); }
    void updated(Element& e, const Primitive&) const override { schedule(e); }

private:
    void schedule(Element& e) const {
        e.host().enqueueAfterUpdate(
            platform::guard(e.weak_from_this(), [customize = customize_](Element& self) {
                Element* at = &self;
                while (at && !ScrollView::core(*at))
                    at = at->children().size() == 1 ? at->children().front().get() : nullptr;
                if (at) customize(*ScrollView::core(*at));
            }));
    }
    std::function<void(ScrollCore&)> customize_;
};

}  // namespace

Modifier introspectScrollView(std::function<void(ScrollCore&)> customize) {
    return Modifier([customize = std::move(customize)](AnyView c) {
        return AnyView(IntrospectScrollView(std::move(c), customize));
    });
}

}  // namespace platform::ui
