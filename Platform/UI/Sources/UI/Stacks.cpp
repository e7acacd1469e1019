#include <UI/Stacks.h>

#include <UI/Element.h>
#include <UI/Node.h>
#include <UI/StandardEnvironment.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace platform::ui {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

double along(Axis axis, Size s) {
    return axis == Axis::horizontal ? s.width : s.height;
}
double across(Axis axis, Size s) {
    return axis == Axis::horizontal ? s.height : s.width;
}
std::optional<double> along(Axis axis, ProposedSize p) {
    return axis == Axis::horizontal ? p.width : p.height;
}
std::optional<double> across(Axis axis, ProposedSize p) {
    return axis == Axis::horizontal ? p.height : p.width;
}
ProposedSize make(Axis axis, std::optional<double> a, std::optional<double> c) {
    return axis == Axis::horizontal ? ProposedSize{a, c} : ProposedSize{c, a};
}
Size makeSize(Axis axis, double a, double c) {
    return axis == Axis::horizontal ? Size{a, c} : Size{c, a};
}

}  // namespace

Stack::Allocation Stack::allocate(ProposedSize proposal, Element& element) const {
    Allocation out;
    out.children = element.layoutChildren();
    std::size_t n = out.children.size();
    out.sizes.assign(n, {});
    out.proposals.assign(n, {});
    if (n == 0) return out;
    double spacing = spacing_.value_or(defaultSpacing) * double(n - 1);
    std::optional<double> crossProposal = across(axis_, proposal);
    std::optional<double> available = along(axis_, proposal);

    if (!available) {
        // Ideal size: every child at its own ideal length.
        for (std::size_t i = 0; i < n; ++i) {
            out.proposals[i] = make(axis_, std::nullopt, crossProposal);
            out.sizes[i] = out.children[i]->sizeThatFits(out.proposals[i]);
        }
    } else {
        double remaining = std::max(0.0, *available - spacing);
        struct Info {
            std::size_t index;
            double priority;
            double minimum;
            double flexibility;
        };
        std::vector<Info> infos;
        for (std::size_t i = 0; i < n; ++i) {
            Element* c = out.children[i];
            double lo = along(axis_, c->sizeThatFits(make(axis_, 0.0, crossProposal)));
            double hi = along(axis_, c->sizeThatFits(make(axis_, kInfinity, crossProposal)));
            infos.push_back({i, c->layoutPriority(), lo, hi - lo});
        }
        std::stable_sort(infos.begin(), infos.end(), [](const Info& a, const Info& b) {
            if (a.priority != b.priority) return a.priority > b.priority;
            return a.flexibility < b.flexibility;
        });
        // Lower priorities keep at least their minimum lengths while higher ones are served.
        std::size_t start = 0;
        while (start < infos.size()) {
            std::size_t end = start;
            while (end < infos.size() && infos[end].priority == infos[start].priority) ++end;
            double reserved = 0;
            for (std::size_t j = end; j < infos.size(); ++j) reserved += infos[j].minimum;
            double group = std::max(0.0, remaining - reserved);
            for (std::size_t j = start; j < end; ++j) {
                double share = group / double(end - j);
                std::size_t i = infos[j].index;
                out.proposals[i] = make(axis_, share, crossProposal);
                out.sizes[i] = out.children[i]->sizeThatFits(out.proposals[i]);
                double used = along(axis_, out.sizes[i]);
                group -= used;
                remaining -= used;
            }
            start = end;
        }
    }
    double length = spacing, thickness = 0;
    for (const auto& s : out.sizes) {
        length += along(axis_, s);
        thickness = std::max(thickness, across(axis_, s));
    }
    out.total = makeSize(axis_, length, thickness);
    return out;
}

Size Stack::sizeThatFits(ProposedSize proposal, Element& element) const {
    return allocate(proposal, element).total;
}

void Stack::place(const Rect& frame, ProposedSize proposal, Element& element) const {
    // Offer the children what they were offered when the stack was measured; an unspecified
    // dimension becomes the size the stack took.
    Allocation a = allocate(
        {proposal.width ? proposal.width : frame.width(), proposal.height ? proposal.height : frame.height()},
        element);
    double spacing = spacing_.value_or(defaultSpacing);
    double cursor = axis_ == Axis::horizontal ? frame.minX() : frame.minY();
    for (std::size_t i = 0; i < a.children.size(); ++i) {
        Size s = a.sizes[i];
        Point origin;
        if (axis_ == Axis::horizontal) {
            origin = {cursor, Alignment{HorizontalAlignment::leading, alignment_.vertical}.place(s, frame).y};
            cursor += s.width + spacing;
        } else {
            origin = {Alignment{alignment_.horizontal, VerticalAlignment::top}.place(s, frame).x, cursor};
            cursor += s.height + spacing;
        }
        a.children[i]->place({origin, s}, a.proposals[i], element.safeArea());
    }
}

void ZStack::place(const Rect& frame, ProposedSize proposal, Element& element) const {
    for (Element* child : element.layoutChildren()) {
        Size s = child->sizeThatFits(proposal);
        child->place({alignment_.place(s, frame), s}, proposal, element.safeArea());
    }
}

namespace {
// The axis of the stack that lays this element out, if any.
std::optional<Axis> stackAxis(const Element& e) {
    for (const Element* p = e.parent(); p; p = p->parent()) {
        const Primitive* prim = p->primitive();
        if (auto* stack = dynamic_cast<const HStack*>(prim)) return (void)stack, Axis::horizontal;
        if (auto* stack = dynamic_cast<const VStack*>(prim)) return (void)stack, Axis::vertical;
        if (prim && !prim->isList() && !prim->isTransparent()) return std::nullopt;
        if (!prim && p->children().size() != 1 && !p->isListLike()) return std::nullopt;
    }
    return std::nullopt;
}
}  // namespace

Size Spacer::sizeThatFits(ProposedSize proposal, Element& element) const {
    double minimum = minLength_.value_or(Stack::defaultSpacing);
    auto axis = stackAxis(element);
    auto grow = [&](std::optional<double> p) { return std::max(minimum, p.value_or(minimum)); };
    if (axis == Axis::horizontal) return {grow(proposal.width), 0};
    if (axis == Axis::vertical) return {0, grow(proposal.height)};
    return {grow(proposal.width), grow(proposal.height)};
}

Size Divider::sizeThatFits(ProposedSize proposal, Element& element) const {
    double thickness = 1 / element.environment().get<DisplayScaleKey>();
    if (stackAxis(element) == Axis::horizontal) return {thickness, proposal.height.value_or(0)};
    return {proposal.width.value_or(0), thickness};
}

void Divider::configureNode(Node& node, Element&) const {
    node.background = gfx::Color::rgb255(60, 60, 67, 0.29);
}

}  // namespace platform::ui
