#include <UI/Modifiers.h>

#include <UI/ContentModifier.h>
#include <UI/Node.h>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

constexpr double kEpsilon = 0.5;

std::optional<double> shrink(std::optional<double> v, double by) {
    if (!v) return v;
    return std::max(0.0, *v - by);
}

// ---- layout

class Padding final : public ContentModifier {
public:
    Padding(AnyView c, EdgeInsets insets) : ContentModifier(std::move(c)), insets_(insets) {}
    ProposedSize inner(ProposedSize p) const {
        return {shrink(p.width, insets_.horizontal()), shrink(p.height, insets_.vertical())};
    }
    Size sizeThatFits(ProposedSize p, Element& e) const override {
        Size s = measure(units(e), inner(p));
        return {std::max(0.0, s.width + insets_.horizontal()), std::max(0.0, s.height + insets_.vertical())};
    }
    void place(const Rect& frame, ProposedSize p, Element& e) const override {
        placeUnits(units(e), frame.inset(insets_), inner(p), {}, e.safeArea());
    }

private:
    EdgeInsets insets_;
};

class FixedFrame final : public ContentModifier {
public:
    FixedFrame(AnyView c, std::optional<double> w, std::optional<double> h, Alignment a)
        : ContentModifier(std::move(c)), width_(w), height_(h), alignment_(a) {}
    ProposedSize inner(ProposedSize p) const {
        return {width_ ? width_ : p.width, height_ ? height_ : p.height};
    }
    Size sizeThatFits(ProposedSize p, Element& e) const override {
        if (width_ && height_) return {*width_, *height_};
        Size s = measure(units(e), inner(p));
        return {width_.value_or(s.width), height_.value_or(s.height)};
    }
    void place(const Rect& frame, ProposedSize p, Element& e) const override {
        placeUnits(units(e), frame, inner(p), alignment_, e.safeArea());
    }

private:
    std::optional<double> width_, height_;
    Alignment alignment_;
};

class FlexFrame final : public ContentModifier {
public:
    FlexFrame(AnyView c, FlexibleFrame f) : ContentModifier(std::move(c)), f_(f) {}

    static std::optional<double> childProposal(std::optional<double> v, std::optional<double> lo,
                                               std::optional<double> ideal, std::optional<double> hi) {
        if (!v) return ideal;
        double x = *v;
        if (hi) x = std::min(x, *hi);
        if (lo) x = std::max(x, *lo);
        return x;
    }
    static double result(double child, std::optional<double> v, std::optional<double> lo,
                         std::optional<double> ideal, std::optional<double> hi) {
        if (!lo && !hi) return !v && ideal ? *ideal : child;
        std::optional<double> target = v ? v : ideal;
        double r = child;
        if (!target) {
            if (lo) r = std::max(r, *lo);
            if (hi) r = std::min(r, *hi);
            return r;
        }
        if (lo) r = std::max(*lo, std::min(r, *target));
        if (hi) r = std::min(*hi, std::max(r, *target));
        return r;
    }
    ProposedSize inner(ProposedSize p) const {
        return {childProposal(p.width, f_.minWidth, f_.idealWidth, f_.maxWidth),
                childProposal(p.height, f_.minHeight, f_.idealHeight, f_.maxHeight)};
    }
    Size sizeThatFits(ProposedSize p, Element& e) const override {
        Size s = measure(units(e), inner(p));
        return {result(s.width, p.width, f_.minWidth, f_.idealWidth, f_.maxWidth),
                result(s.height, p.height, f_.minHeight, f_.idealHeight, f_.maxHeight)};
    }
    void place(const Rect& frame, ProposedSize p, Element& e) const override {
        placeUnits(units(e), frame, inner(p), f_.alignment, e.safeArea());
    }

private:
    FlexibleFrame f_;
};

class FixedSize final : public ContentModifier {
public:
    FixedSize(AnyView c, bool h, bool v) : ContentModifier(std::move(c)), h_(h), v_(v) {}
    ProposedSize inner(ProposedSize p) const {
        return {h_ ? std::nullopt : p.width, v_ ? std::nullopt : p.height};
    }
    Size sizeThatFits(ProposedSize p, Element& e) const override { return measure(units(e), inner(p)); }
    void place(const Rect& frame, ProposedSize p, Element& e) const override {
        placeUnits(units(e), frame, inner(p), {}, e.safeArea());
    }

private:
    bool h_, v_;
};

class AspectRatio final : public ContentModifier {
public:
    AspectRatio(AnyView c, std::optional<double> r, ContentMode m)
        : ContentModifier(std::move(c)), ratio_(r), mode_(m) {}
    ProposedSize inner(ProposedSize p, Element& e) const {
        auto us = units(e);
        Size ideal = measure(us, ProposedSize::unspecified());
        double r = ratio_.value_or(ideal.height > 0 ? ideal.width / ideal.height : 1);
        if (r <= 0 || !std::isfinite(r)) r = 1;
        bool hasW = p.width && std::isfinite(*p.width), hasH = p.height && std::isfinite(*p.height);
        double w, h;
        if (hasW && hasH) {
            bool wider = *p.width / *p.height > r;
            bool useHeight = mode_ == ContentMode::fit ? wider : !wider;
            if (useHeight)
                w = *p.height * r, h = *p.height;
            else
                w = *p.width, h = *p.width / r;
        } else if (hasW) {
            w = *p.width, h = *p.width / r;
        } else if (hasH) {
            w = *p.height * r, h = *p.height;
        } else {
            w = ideal.width, h = ideal.width / r;
        }
        return ProposedSize(Size{w, h});
    }
    Size sizeThatFits(ProposedSize p, Element& e) const override { return measure(units(e), inner(p, e)); }
    void place(const Rect& frame, ProposedSize p, Element& e) const override {
        placeUnits(units(e), frame, inner(p, e), {}, e.safeArea());
    }

private:
    std::optional<double> ratio_;
    ContentMode mode_;
};

class Offset final : public ContentModifier {
public:
    Offset(AnyView c, double x, double y) : ContentModifier(std::move(c)), x_(x), y_(y) {}
    Size sizeThatFits(ProposedSize p, Element& e) const override { return measure(units(e), p); }
    void place(const Rect& frame, ProposedSize p, Element& e) const override {
        placeUnits(units(e), frame.offsetBy(x_, y_), p, {}, e.safeArea());
    }

private:
    double x_, y_;
};

class Position final : public ContentModifier {
public:
    Position(AnyView c, double x, double y) : ContentModifier(std::move(c)), x_(x), y_(y) {}
    Size sizeThatFits(ProposedSize p, Element& e) const override {
        return p.replacingUnspecified(measure(units(e), p));
    }
    void place(const Rect& frame, ProposedSize p, Element& e) const override {
        for (Element* u : units(e)) {
            Size s = u->sizeThatFits(p);
            u->place({{frame.minX() + x_ - s.width / 2, frame.minY() + y_ - s.height / 2}, s}, p,
                     e.safeArea());
        }
    }

private:
    double x_, y_;
};

// Content with a secondary view over or under it, sized as the content.
class Layered final : public ContentModifier {
public:
    Layered(AnyView c, AnyView secondary, Alignment a, bool above)
        : ContentModifier(std::move(c)), secondary_(std::move(secondary)), alignment_(a), above_(above) {}
    void children(std::vector<AnyView>& out) const override {
        ContentModifier::children(out);
        out.push_back(secondary_);
    }
    Size sizeThatFits(ProposedSize p, Element& e) const override { return measure(units(e, 0), p); }
    void place(const Rect& frame, ProposedSize p, Element& e) const override {
        placeUnits(units(e, 0), frame, p, {}, e.safeArea());
        placeUnits(units(e, 1), frame, frame.size, alignment_, e.safeArea());
    }
    std::vector<Element*> drawingOrder(Element& e) const override {
        std::vector<Element*> order;
        for (const auto& c : e.children()) order.push_back(c.get());
        if (!above_ && order.size() == 2) std::swap(order[0], order[1]);
        return order;
    }

private:
    AnyView secondary_;
    Alignment alignment_;
    bool above_;
};

class LayoutPriority final : public ContentModifier {
public:
    LayoutPriority(AnyView c, double p) : ContentModifier(std::move(c)), priority_(p) {}
    double layoutPriority(Element&) const override { return priority_; }

private:
    double priority_;
};

class IgnoresSafeArea final : public ContentModifier {
public:
    IgnoresSafeArea(AnyView c, SafeAreaRegions r, EdgeSet edges)
        : ContentModifier(std::move(c)), regions_(r), edges_(edges) {}
    Size sizeThatFits(ProposedSize p, Element& e) const override { return measure(units(e), p); }
    void place(const Rect& frame, ProposedSize p, Element& e) const override {
        (void)p;
        const SafeAreaContext& before = e.safeArea();
        SafeAreaContext after = before;
        auto open = [&](Rect& region, bool ignored) {
            if (!ignored) return;
            if (edges_.contains(Edge::top))
                region.size.height += region.minY() - before.full.minY(),
                    region.origin.y = before.full.minY();
            if (edges_.contains(Edge::leading))
                region.size.width += region.minX() - before.full.minX(), region.origin.x = before.full.minX();
            if (edges_.contains(Edge::bottom)) region.size.height = before.full.maxY() - region.minY();
            if (edges_.contains(Edge::trailing)) region.size.width = before.full.maxX() - region.minX();
        };
        open(after.container, contains(regions_, SafeAreaRegions::container));
        open(after.keyboard, contains(regions_, SafeAreaRegions::keyboard));
        Rect s0 = before.safe(), s1 = after.safe();
        double x0 = frame.minX(), y0 = frame.minY(), x1 = frame.maxX(), y1 = frame.maxY();
        if (edges_.contains(Edge::top) && y0 <= s0.minY() + kEpsilon) y0 = std::min(y0, s1.minY());
        if (edges_.contains(Edge::leading) && x0 <= s0.minX() + kEpsilon) x0 = std::min(x0, s1.minX());
        if (edges_.contains(Edge::bottom) && y1 >= s0.maxY() - kEpsilon) y1 = std::max(y1, s1.maxY());
        if (edges_.contains(Edge::trailing) && x1 >= s0.maxX() - kEpsilon) x1 = std::max(x1, s1.maxX());
        Rect expanded{x0, y0, x1 - x0, y1 - y0};
        placeUnits(units(e), expanded, expanded.size, {}, after);
    }

private:
    SafeAreaRegions regions_;
    EdgeSet edges_;
};

class SafeAreaInset final : public ContentModifier {
public:
    SafeAreaInset(AnyView c, Edge edge, AnyView inset, double spacing, Alignment a)
        : ContentModifier(std::move(c)),
          edge_(edge),
          inset_(std::move(inset)),
          spacing_(spacing),
          alignment_(a) {}
    void children(std::vector<AnyView>& out) const override {
        ContentModifier::children(out);
        out.push_back(inset_);
    }
    bool vertical() const { return edge_ == Edge::top || edge_ == Edge::bottom; }
    Size insetSize(ProposedSize p, Element& e) const {
        auto us = units(e, 1);
        if (us.empty()) return {};
        return measure(
            us, vertical() ? ProposedSize{p.width, std::nullopt} : ProposedSize{std::nullopt, p.height});
    }
    double thickness(Size s) const {
        double t = vertical() ? s.height : s.width;
        return t > 0 ? t + spacing_ : 0;
    }
    Size sizeThatFits(ProposedSize p, Element& e) const override {
        double t = thickness(insetSize(p, e));
        ProposedSize inner = vertical() ? ProposedSize{p.width, shrink(p.height, t)}
                                        : ProposedSize{shrink(p.width, t), p.height};
        Size s = measure(units(e, 0), inner);
        return vertical() ? Size{s.width, s.height + t} : Size{s.width + t, s.height};
    }
    void place(const Rect& frame, ProposedSize p, Element& e) const override {
        (void)p;
        Size is = insetSize(frame.size, e);
        double t = thickness(is);
        Rect content = frame;
        SafeAreaContext inner = e.safeArea();
        Rect& c = inner.container;
        Rect insetFrame;
        switch (edge_) {
            case Edge::top:
                content = {frame.minX(), frame.minY() + t, frame.width(), std::max(0.0, frame.height() - t)};
                insetFrame = {Alignment{alignment_.horizontal, VerticalAlignment::top}.place(is, frame), is};
                c = {c.minX(), std::max(c.minY(), content.minY()), c.width(),
                     c.maxY() - std::max(c.minY(), content.minY())};
                break;
            case Edge::bottom:
                content = {frame.minX(), frame.minY(), frame.width(), std::max(0.0, frame.height() - t)};
                insetFrame = {Alignment{alignment_.horizontal, VerticalAlignment::bottom}.place(is, frame),
                              is};
                c.size.height = std::min(c.maxY(), content.maxY()) - c.minY();
                break;
            case Edge::leading:
                content = {frame.minX() + t, frame.minY(), std::max(0.0, frame.width() - t), frame.height()};
                insetFrame = {Alignment{HorizontalAlignment::leading, alignment_.vertical}.place(is, frame),
                              is};
                c = {std::max(c.minX(), content.minX()), c.minY(),
                     c.maxX() - std::max(c.minX(), content.minX()), c.height()};
                break;
            case Edge::trailing:
                content = {frame.minX(), frame.minY(), std::max(0.0, frame.width() - t), frame.height()};
                insetFrame = {Alignment{HorizontalAlignment::trailing, alignment_.vertical}.place(is, frame),
                              is};
                c.size.width = std::min(c.maxX(), content.maxX()) - c.minX();
                break;
        }
        placeUnits(units(e, 0), content, content.size, {}, inner);
        for (Element* u : units(e, 1)) u->place(insetFrame, insetFrame.size, e.safeArea());
    }

private:
    Edge edge_;
    AnyView inset_;
    double spacing_;
    Alignment alignment_;
};

class CoordinateSpace final : public ContentModifier {
public:
    CoordinateSpace(AnyView c, std::string name) : ContentModifier(std::move(c)), name_(std::move(name)) {}
    void mounted(Element& e) const override { e.coordinateSpaceName = name_; }
    void updated(Element& e, const Primitive&) const override { e.coordinateSpaceName = name_; }

private:
    std::string name_;
};

// ---- drawing and input: one node over the content

class NodeModifier final : public ContentModifier {
public:
    NodeModifier(AnyView c, std::function<void(Node&)> configure)
        : ContentModifier(std::move(c)), configure_(std::move(configure)) {}
    bool makesNode() const override { return true; }
    void configureNode(Node& node, Element&) const override { configure_(node); }

private:
    std::function<void(Node&)> configure_;
};

Modifier nodeModifier(std::function<void(Node&)> configure) {
    return Modifier([configure = std::move(configure)](AnyView c) {
        return AnyView(NodeModifier(std::move(c), configure));
    });
}

class Mask final : public ContentModifier {
public:
    Mask(AnyView c, AnyView mask, Alignment a)
        : ContentModifier(std::move(c)), mask_(std::move(mask)), alignment_(a) {}
    void children(std::vector<AnyView>& out) const override {
        ContentModifier::children(out);
        out.push_back(mask_);
    }
    Size sizeThatFits(ProposedSize p, Element& e) const override { return measure(units(e, 0), p); }
    void place(const Rect& frame, ProposedSize p, Element& e) const override {
        placeUnits(units(e, 0), frame, p, {}, e.safeArea());
        placeUnits(units(e, 1), frame, frame.size, alignment_, e.safeArea());
    }
    bool makesNode() const override { return true; }
    std::vector<Element*> drawingOrder(Element& e) const override {
        if (e.children().empty()) return {};
        return {e.children()[0].get()};
    }
    void configureNode(Node& node, Element& e) const override {
        if (e.children().size() < 2) return;
        auto maskNode = Node::make();
        maskNode->frame = node.bounds();
        e.children()[1]->emit(*maskNode, e.frame().origin);
        node.mask = maskNode;
    }

private:
    AnyView mask_;
    Alignment alignment_;
};

class EnvironmentWriter final : public ContentModifier {
public:
    EnvironmentWriter(AnyView c, std::function<void(EnvironmentValues&)> t)
        : ContentModifier(std::move(c)), transform_(std::move(t)) {}
    bool isTransparent() const override { return true; }
    void transformEnvironment(EnvironmentValues& env) const override { transform_(env); }

private:
    std::function<void(EnvironmentValues&)> transform_;
};

class Identity final : public ContentModifier {
public:
    Identity(AnyView c, ViewId id) : ContentModifier(std::move(c)), id_(std::move(id)) {}
    bool isTransparent() const override { return true; }
    std::optional<ViewId> explicitId() const override { return id_; }

private:
    ViewId id_;
};

template <class P, class... Args>
Modifier wrap(Args... args) {
    return Modifier([=](AnyView c) { return AnyView(P(std::move(c), args...)); });
}

}  // namespace

Modifier padding(double all) {
    return padding(EdgeInsets::all(all));
}
Modifier padding(EdgeInsets insets) {
    return wrap<Padding>(insets);
}
Modifier padding(EdgeSet edges, double length) {
    EdgeInsets i{edges.contains(Edge::top) ? length : 0, edges.contains(Edge::leading) ? length : 0,
                 edges.contains(Edge::bottom) ? length : 0, edges.contains(Edge::trailing) ? length : 0};
    return padding(i);
}
Modifier frame(std::optional<double> width, std::optional<double> height, Alignment alignment) {
    return wrap<FixedFrame>(width, height, alignment);
}
Modifier frame(const FlexibleFrame& f) {
    return wrap<FlexFrame>(f);
}
Modifier fixedSize(bool horizontal, bool vertical) {
    return wrap<FixedSize>(horizontal, vertical);
}
Modifier aspectRatio(std::optional<double> ratio, ContentMode mode) {
    return wrap<AspectRatio>(ratio, mode);
}
Modifier offset(double x, double y) {
    return wrap<Offset>(x, y);
}
Modifier position(double x, double y) {
    return wrap<Position>(x, y);
}
Modifier overlay(AnyView view, Alignment alignment) {
    return wrap<Layered>(view, alignment, true);
}
Modifier background(AnyView view, Alignment alignment) {
    return wrap<Layered>(view, alignment, false);
}
Modifier layoutPriority(double priority) {
    return wrap<LayoutPriority>(priority);
}
Modifier ignoresSafeArea(SafeAreaRegions regions, EdgeSet edges) {
    return wrap<IgnoresSafeArea>(regions, edges);
}
Modifier safeAreaInset(Edge edge, AnyView view, double spacing, Alignment alignment) {
    return wrap<SafeAreaInset>(edge, view, spacing, alignment);
}
Modifier coordinateSpace(std::string name) {
    return wrap<CoordinateSpace>(name);
}
Modifier hidden() {
    return nodeModifier([](Node& n) { n.isHidden = true; });
}

Modifier opacity(double value) {
    return nodeModifier([value](Node& n) { n.opacity = std::clamp(value, 0.0, 1.0); });
}
Modifier cornerRadius(double radius, gfx::RoundedCornerStyle style) {
    return nodeModifier([radius, style](Node& n) {
        n.cornerRadii = gfx::RectangleCornerRadii::all(radius);
        n.cornerStyle = style;
        n.clipsToBounds = true;
    });
}
Modifier clipShape(std::function<gfx::Path(const Rect&)> shape) {
    return nodeModifier([shape](Node& n) {
        n.clipPath = shape(n.bounds());
        n.clipOutline = shape;
        n.clipsToBounds = true;
    });
}
Modifier clipped() {
    return nodeModifier([](Node& n) { n.clipsToBounds = true; });
}
Modifier shadow(gfx::Shadow s) {
    return nodeModifier([s](Node& n) { n.shadow = s; });
}
Modifier border(gfx::Paint paint, double width) {
    return nodeModifier([paint, width](Node& n) { n.border = Node::Border{paint, width}; });
}
Modifier zIndex(double value) {
    return nodeModifier([value](Node& n) { n.zIndex = value; });
}
Modifier mask(AnyView view, Alignment alignment) {
    return wrap<Mask>(view, alignment);
}
Modifier rotationEffect(double radians, Point anchor) {
    return nodeModifier([radians, anchor](Node& n) {
        n.transform = n.transform.concatenating(gfx::AffineTransform::rotation(radians));
        n.anchor = anchor;
    });
}
Modifier scaleEffect(double sx, double sy, Point anchor) {
    return nodeModifier([sx, sy, anchor](Node& n) {
        n.transform = n.transform.concatenating(gfx::AffineTransform::scale(sx, sy));
        n.anchor = anchor;
    });
}
Modifier tint(std::optional<gfx::Color> color) {
    return environment<TintColorKey>(color);
}
Modifier accentColor(std::optional<gfx::Color> color) {
    return environment<AccentColorKey>(color);
}
Modifier blendMode(gfx::BlendMode mode) {
    return nodeModifier([mode](Node& n) { n.blendMode = mode; });
}
Modifier blur(double radius) {
    return nodeModifier([radius](Node& n) { n.contentBlur = std::max(0.0, radius); });
}
Modifier backdropBlur(double radius, std::optional<gfx::Color> tint) {
    return nodeModifier([radius, tint](Node& n) { n.backdropBlur = Node::BackdropBlur{radius, tint}; });
}

Modifier onTapGesture(std::function<void()> action) {
    return nodeModifier([action](Node& n) { n.onTap = action; });
}
Modifier allowsHitTesting(bool enabled) {
    return nodeModifier([enabled](Node& n) { n.isUserInteractionEnabled = enabled; });
}
Modifier disabled(bool isDisabled) {
    auto env = transformEnvironment([isDisabled](EnvironmentValues& e) {
        if (isDisabled) e.set<IsEnabledKey>(false);
    });
    auto node = nodeModifier([isDisabled](Node& n) {
        if (isDisabled) n.isUserInteractionEnabled = false;
    });
    return Modifier([env, node](AnyView c) { return node(env(std::move(c))); });
}
Modifier accessibilityIdentifier(std::string identifier) {
    return nodeModifier([identifier](Node& n) { n.accessibilityIdentifier = identifier; });
}
Modifier accessibilityLabel(std::string label) {
    return nodeModifier([label](Node& n) { n.accessibilityLabel = label; });
}

Modifier transformEnvironment(std::function<void(EnvironmentValues&)> transform) {
    return wrap<EnvironmentWriter>(transform);
}
Modifier font(gfx::Font f) {
    return environment<FontKey>(f);
}
Modifier foregroundColor(gfx::Color color) {
    return environment<ForegroundStyleKey>(color);
}
Modifier foregroundStyle(gfx::Paint paint) {
    return environment<ForegroundStyleKey>(paint);
}
Modifier lineLimit(std::optional<int> lines) {
    return environment<LineLimitKey>(lines);
}
Modifier multilineTextAlignment(gfx::TextAlignment alignment) {
    return environment<MultilineTextAlignmentKey>(alignment);
}
Modifier truncationMode(gfx::TruncationMode mode) {
    return environment<TruncationModeKey>(mode);
}
Modifier lineSpacing(double spacing) {
    return environment<LineSpacingKey>(spacing);
}

Modifier id(ViewId value) {
    return wrap<Identity>(value);
}

}  // namespace platform::ui
