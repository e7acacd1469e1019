#include <MirevanUIKit/NavigationBar.h>

#include <MirevanUIKit/AppearanceModifiers.h>

#include <UI/Modifiers.h>
#include <UI/Shapes.h>
#include <UI/Stacks.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mirevan {

namespace ui = platform::ui;

namespace {

constexpr double kOuterSpacer = 12.5;  // the 20-point inset less an item's own padding
constexpr double kItemPadding = 7.5;

std::vector<ui::AnyView> withoutEmpty(std::vector<ui::AnyView> views) {
    std::erase_if(views, [](const ui::AnyView& v) { return v.as<ui::EmptyView>() != nullptr; });
    return views;
}

// Each item in a cell of its own, padded, its laid-out width reported under its index.
std::vector<ui::AnyView> cells(const std::vector<ui::AnyView>& items,
                               ui::State<NavigationBar::Widths> widths) {
    std::vector<ui::AnyView> out;
    const std::size_t count = items.size();
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(items[i] | ui::padding(ui::EdgeInsets{0, kItemPadding, 0, kItemPadding}) |
                      measureSize([widths, count, i](const std::optional<ui::Size>& size) {
                          const double width = size ? size->width : 0;
                          auto next = widths.get();
                          // A side whose number of items changed starts again from an empty table.
                          if (next.count != count) next = {count, {}};
                          next.widths[int(i)] = width;
                          widths.set(std::move(next));
                      }) |
                      ui::id(ui::ViewId(int(i))));
    }
    return out;
}

}  // namespace

double NavigationBar::Widths::total(std::size_t children) const {
    if (children != count) return 0;
    double sum = 0;
    for (const auto& [index, width] : widths) sum += width;
    return sum;
}

NavigationBar::NavigationBar(std::vector<ui::AnyView> l, ui::AnyView c, std::vector<ui::AnyView> t)
    : leading(withoutEmpty(std::move(l))), center(std::move(c)), trailing(withoutEmpty(std::move(t))) {}

ui::AnyView NavigationBar::body() const {
    const double l = leadingWidths->total(leading.size());
    const double t = trailingWidths->total(trailing.size());
    const auto extra = [](double d) { return std::isnan(d) ? 0.0 : std::max(d, 0.0); };

    std::vector<ui::AnyView> row;
    row.push_back(ui::Color::clear() | ui::frame(kOuterSpacer, 0));
    row.push_back(ui::AnyView(ui::Group(cells(leading, leadingWidths))));
    row.push_back(center | ui::frame(ui::FlexibleFrame{.maxWidth = std::numeric_limits<double>::infinity()}) |
                  ui::padding(ui::EdgeInsets{0, kItemPadding, 0, kItemPadding}) |
                  ui::padding(ui::EdgeInsets{0, extra(t - l), 0, extra(l - t)}));
    row.push_back(ui::Spacer(0));
    row.push_back(ui::AnyView(ui::Group(cells(trailing, trailingWidths))));
    row.push_back(ui::Color::clear() | ui::frame(kOuterSpacer, 0));
    return ui::AnyView(ui::HStack(ui::VerticalAlignment::top, 0, std::move(row))) |
           ui::fixedSize(false, true);
}

}  // namespace mirevan
