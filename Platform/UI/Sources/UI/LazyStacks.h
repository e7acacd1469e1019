#pragma once

#include <UI/Primitive.h>

#include <memory>

namespace platform::ui {

// The views of a lazy container, made on demand by index.
struct LazyContent {
    std::size_t count = 0;
    std::function<ViewId(std::size_t)> id;
    std::function<AnyView(std::size_t)> make;

    template <class Collection, class IdOf, class Make>
    static LazyContent of(Collection items, IdOf idOf, Make make) {
        auto shared = std::make_shared<const Collection>(std::move(items));
        LazyContent c;
        c.count = shared->size();
        c.id = [shared, idOf](std::size_t i) { return ViewId(idOf((*shared)[i])); };
        c.make = [shared, make](std::size_t i) { return AnyView(make((*shared)[i])); };
        return c;
    }
};

// A stack that builds only the children that meet the visible region (the window, or the viewport
// of an enclosing scroll view), estimating the length of the others from those it has measured.
// Children that leave the region are dropped, with their state, as the platform does.
class LazyStack : public Primitive {
public:
    LazyStack(Axis axis, Alignment alignment, double spacing, LazyContent content)
        : axis_(axis), alignment_(alignment), spacing_(spacing), content_(std::move(content)) {}

    Size sizeThatFits(ProposedSize proposal, Element& element) const override;
    void place(const Rect& frame, ProposedSize proposal, Element& element) const override;
    bool buildsChildrenInLayout() const override { return true; }
    // Where the child with `id` is, or is estimated to be, in the window (from the last layout).
    std::optional<Rect> frameOf(const ViewId& id, Element& element) const;

    static constexpr double estimatedLength = 44;

private:
    Axis axis_;
    Alignment alignment_;
    double spacing_;
    LazyContent content_;
};

struct LazyVStack final : LazyStack {
    LazyVStack(LazyContent content, HorizontalAlignment alignment = HorizontalAlignment::center,
               double spacing = 8)
        : LazyStack(Axis::vertical, {alignment, VerticalAlignment::center}, spacing, std::move(content)) {}
};

struct LazyHStack final : LazyStack {
    LazyHStack(LazyContent content, VerticalAlignment alignment = VerticalAlignment::center,
               double spacing = 8)
        : LazyStack(Axis::horizontal, {HorizontalAlignment::center, alignment}, spacing, std::move(content)) {
    }
};

// A column of a grid: a fixed width, a flexible width between bounds, or as many adaptive columns
// of at least `minimum` as fit.
struct GridItem {
    enum class Kind { fixed, flexible, adaptive } kind = Kind::flexible;
    double minimum = 10;
    double maximum = 1e9;
    double spacing = 8;
    static GridItem fixed(double width) { return {Kind::fixed, width, width, 8}; }
    static GridItem flexible(double minimum = 10, double maximum = 1e9) {
        return {Kind::flexible, minimum, maximum, 8};
    }
    static GridItem adaptive(double minimum, double maximum = 1e9) {
        return {Kind::adaptive, minimum, maximum, 8};
    }
};

// Rows of cells in the given columns, built lazily row by row.
class LazyVGrid final : public Primitive {
public:
    LazyVGrid(std::vector<GridItem> columns, LazyContent content, double spacing = 8,
              HorizontalAlignment alignment = HorizontalAlignment::center)
        : columns_(std::move(columns)),
          content_(std::move(content)),
          spacing_(spacing),
          alignment_(alignment) {}

    Size sizeThatFits(ProposedSize proposal, Element& element) const override;
    void place(const Rect& frame, ProposedSize proposal, Element& element) const override;
    bool buildsChildrenInLayout() const override { return true; }
    // The frame of the row holding the cell with `id` (from the last layout).
    std::optional<Rect> frameOf(const ViewId& id, Element& element) const;

    // Column widths for a width.
    std::vector<double> columnWidths(double width) const;

private:
    LazyContent rows(double width) const;
    std::vector<GridItem> columns_;
    LazyContent content_;
    double spacing_;
    HorizontalAlignment alignment_;
};

}  // namespace platform::ui
