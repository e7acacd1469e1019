#include <UI/LazyStacks.h>

#include <UI/Element.h>
#include <UI/Modifiers.h>
#include <UI/ScrollView.h>
#include <UI/Stacks.h>
#include <UI/ViewHost.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace platform::ui {

namespace {

// Lengths measured so far, by child id; kept for the life of the element.
struct Measured {
    std::unordered_map<ViewId, double, ViewIdHash> lengths;
    double average(double fallback) const {
        if (lengths.empty()) return fallback;
        double total = 0;
        for (const auto& [id, l] : lengths) total += l;
        return total / double(lengths.size());
    }
};

Measured& measured(Element& e) {
    if (!e.data().has_value()) e.data() = std::make_shared<Measured>();
    return *std::any_cast<std::shared_ptr<Measured>&>(e.data());
}

// The part of the window that can be seen from this element: the window, narrowed to the viewport
// of every enclosing scroll view.
Rect visibleRegion(const Element& e) {
    Rect region{{0, 0}, e.host().window().size()};
    for (const Element* a = e.parent(); a; a = a->parent())
        if (dynamic_cast<const ScrollView*>(a->primitive())) region = region.intersection(a->frame());
    return region;
}

double along(Axis axis, Size s) {
    return axis == Axis::horizontal ? s.width : s.height;
}
double across(Axis axis, Size s) {
    return axis == Axis::horizontal ? s.height : s.width;
}

}  // namespace

Size LazyStack::sizeThatFits(ProposedSize proposal, Element& element) const {
    Measured& m = measured(element);
    double fallback = m.average(estimatedLength);
    double length = content_.count > 0 ? spacing_ * double(content_.count - 1) : 0;
    for (std::size_t i = 0; i < content_.count; ++i) {
        auto it = m.lengths.find(content_.id(i));
        length += it != m.lengths.end() ? it->second : fallback;
    }
    std::optional<double> cross = axis_ == Axis::vertical ? proposal.width : proposal.height;
    double thickness = cross.value_or(0);
    if (!cross)
        for (auto& c : element.children())
            thickness = std::max(thickness, across(axis_, c->sizeThatFits({})));
    return axis_ == Axis::vertical ? Size{thickness, length} : Size{length, thickness};
}

void LazyStack::place(const Rect& frame, ProposedSize, Element& element) const {
    Measured& m = measured(element);
    double fallback = m.average(estimatedLength);
    Rect visible = visibleRegion(element).intersection(frame);
    bool vertical = axis_ == Axis::vertical;
    double start = vertical ? visible.minY() : visible.minX();
    double end = vertical ? visible.maxY() : visible.maxX();
    bool anyVisible = visible.width() > 0 && visible.height() > 0;

    // Walk the children by their known or estimated lengths and build those that meet the region.
    struct Slot {
        std::size_t index;
        double offset;
    };
    std::vector<Slot> shown;
    double cursor = vertical ? frame.minY() : frame.minX();
    for (std::size_t i = 0; i < content_.count; ++i) {
        auto it = m.lengths.find(content_.id(i));
        double length = it != m.lengths.end() ? it->second : fallback;
        if (anyVisible && cursor + length >= start && cursor <= end) shown.push_back({i, cursor});
        cursor += length + spacing_;
        if (anyVisible && cursor > end && !shown.empty()) break;
    }
    std::vector<AnyView> views;
    std::vector<ViewId> ids;
    for (const auto& s : shown) {
        views.push_back(content_.make(s.index));
        ids.push_back(content_.id(s.index));
    }
    element.reconcile(views, ids);

    ProposedSize proposal =
        vertical ? ProposedSize{frame.width(), std::nullopt} : ProposedSize{std::nullopt, frame.height()};
    double offset = shown.empty() ? 0 : shown.front().offset;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        Element* child = element.children()[k].get();
        Size s = child->sizeThatFits(proposal);
        m.lengths[ids[k]] = along(axis_, s);
        Point origin =
            vertical
                ? Point{Alignment{alignment_.horizontal, VerticalAlignment::top}.place(s, frame).x, offset}
                : Point{offset,
                        Alignment{HorizontalAlignment::leading, alignment_.vertical}.place(s, frame).y};
        child->place({origin, s}, proposal, element.safeArea());
        offset += along(axis_, s) + spacing_;
    }
}

std::optional<Rect> LazyStack::frameOf(const ViewId& id, Element& element) const {
    Measured& m = measured(element);
    double fallback = m.average(estimatedLength);
    const Rect& frame = element.frame();
    bool vertical = axis_ == Axis::vertical;
    double cursor = vertical ? frame.minY() : frame.minX();
    for (std::size_t i = 0; i < content_.count; ++i) {
        ViewId childId = content_.id(i);
        auto it = m.lengths.find(childId);
        double length = it != m.lengths.end() ? it->second : fallback;
        if (childId == id)
            return vertical ? Rect{frame.minX(), cursor, frame.width(), length}
                            : Rect{cursor, frame.minY(), length, frame.height()};
        cursor += length + spacing_;
    }
    return std::nullopt;
}

std::vector<double> LazyVGrid::columnWidths(double width) const {
    // Expand adaptive items into as many columns as fit.
    std::vector<GridItem> cols;
    for (const auto& c : columns_) {
        if (c.kind != GridItem::Kind::adaptive) {
            cols.push_back(c);
            continue;
        }
        int n = std::max(1, int(std::floor((width + c.spacing) / (c.minimum + c.spacing))));
        for (int i = 0; i < n; ++i) cols.push_back(GridItem::flexible(c.minimum, c.maximum));
    }
    double spacing = 0;
    for (std::size_t i = 0; i + 1 < cols.size(); ++i) spacing += cols[i].spacing;
    double remaining = std::max(0.0, width - spacing);
    std::vector<double> widths(cols.size(), 0);
    std::size_t flexible = 0;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        if (cols[i].kind == GridItem::Kind::fixed) {
            widths[i] = cols[i].minimum;
            remaining -= widths[i];
        } else {
            ++flexible;
        }
    }
    // Flexible columns share what is left, each clamped to its bounds, the most constrained first.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < cols.size(); ++i)
        if (cols[i].kind != GridItem::Kind::fixed) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return cols[a].maximum < cols[b].maximum; });
    for (std::size_t k = 0; k < order.size(); ++k) {
        std::size_t i = order[k];
        double share = std::max(0.0, remaining) / double(order.size() - k);
        widths[i] = std::clamp(share, cols[i].minimum, cols[i].maximum);
        remaining -= widths[i];
    }
    (void)flexible;
    return widths;
}

LazyContent LazyVGrid::rows(double width) const {
    auto widths = std::make_shared<std::vector<double>>(columnWidths(width));
    std::size_t perRow = std::max<std::size_t>(1, widths->size());
    LazyContent content = content_;
    double spacing = columns_.empty() ? 8 : columns_.front().spacing;
    LazyContent out;
    out.count = (content.count + perRow - 1) / perRow;
    out.id = [content, perRow](std::size_t row) { return content.id(row * perRow); };
    out.make = [content, perRow, widths, spacing](std::size_t row) {
        std::vector<AnyView> cells;
        for (std::size_t c = 0; c < perRow; ++c) {
            std::size_t i = row * perRow + c;
            AnyView cell = i < content.count ? content.make(i) : AnyView();
            cells.push_back(std::move(cell) | frame((*widths)[c], std::nullopt));
        }
        return AnyView(HStack(VerticalAlignment::center, spacing, std::move(cells)));
    };
    return out;
}

Size LazyVGrid::sizeThatFits(ProposedSize proposal, Element& element) const {
    double width = proposal.width.value_or(0);
    if (!proposal.width) {
        auto widths = columnWidths(0);
        for (double w : widths) width += w;
    }
    Size s = LazyVStack(rows(width), alignment_, spacing_).sizeThatFits(proposal, element);
    return {width, s.height};
}

std::optional<Rect> LazyVGrid::frameOf(const ViewId& id, Element& element) const {
    LazyContent byRow = rows(element.frame().width());
    std::size_t perRow = std::max<std::size_t>(1, columnWidths(element.frame().width()).size());
    for (std::size_t i = 0; i < content_.count; ++i)
        if (content_.id(i) == id)
            return LazyVStack(byRow, alignment_, spacing_).frameOf(byRow.id(i / perRow), element);
    return std::nullopt;
}

void LazyVGrid::place(const Rect& frame, ProposedSize proposal, Element& element) const {
    LazyVStack(rows(frame.width()), alignment_, spacing_).place(frame, proposal, element);
}

}  // namespace platform::ui
