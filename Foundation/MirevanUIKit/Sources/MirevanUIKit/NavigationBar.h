#pragma once

#include <UI/AnyView.h>
#include <UI/Lists.h>
#include <UI/State.h>

#include <cstdint>
#include <map>
#include <vector>

namespace mirevan {

// Which places of the navigation bar a view may stand in. A type says so with
// `static constexpr NavigationBarSlots navigationBarSlots = …;`; the empty view, a group and a custom
// item may stand anywhere.
enum NavigationBarSlots : std::uint8_t {
    kNavigationBarLeading = 1,
    kNavigationBarCenter = 2,
    kNavigationBarTrailing = 4,
    kNavigationBarAnywhere = 7,
};

template <class T>
struct NavigationBarItemTraits {
    static constexpr std::uint8_t slots = 0;
};
template <class T>
requires requires {
    T::navigationBarSlots;
}
struct NavigationBarItemTraits<T> {
    static constexpr std::uint8_t slots = T::navigationBarSlots;
};
template <>
struct NavigationBarItemTraits<platform::ui::EmptyView> {
    static constexpr std::uint8_t slots = kNavigationBarAnywhere;
};
template <>
struct NavigationBarItemTraits<platform::ui::Group> {
    static constexpr std::uint8_t slots = kNavigationBarAnywhere;
};

template <class T>
concept NavigationBarItem = platform::ui::View<T> && NavigationBarItemTraits<T>::slots != 0;
template <class T>
concept NavigationBarLeadingItem = NavigationBarItem<T> &&
                                   (NavigationBarItemTraits<T>::slots& kNavigationBarLeading) != 0;
template <class T>
concept NavigationBarCenterItem = NavigationBarItem<T> &&
                                  (NavigationBarItemTraits<T>::slots& kNavigationBarCenter) != 0;
template <class T>
concept NavigationBarTrailingItem = NavigationBarItem<T> &&
                                    (NavigationBarItemTraits<T>::slots& kNavigationBarTrailing) != 0;

// Any view, allowed in every place.
struct NavigationBarCustomItem {
    static constexpr std::uint8_t navigationBarSlots = kNavigationBarAnywhere;
    platform::ui::AnyView content;
    explicit NavigationBarCustomItem(platform::ui::AnyView view) : content(std::move(view)) {}
    platform::ui::AnyView body() const { return content; }
};

// The items of one side, in the order written; each becomes a cell of the bar's row.
template <std::uint8_t Slot>
struct NavigationBarSide {
    std::vector<platform::ui::AnyView> items;
    NavigationBarSide() = default;
    template <class... I>
    requires((NavigationBarItem<I> && (NavigationBarItemTraits<I>::slots & Slot) != 0) &&
             ...) explicit NavigationBarSide(I... item)
        : items{platform::ui::AnyView(std::move(item))...} {}
};
using NavigationBarLeading = NavigationBarSide<kNavigationBarLeading>;
using NavigationBarTrailing = NavigationBarSide<kNavigationBarTrailing>;

// One row across the top of a screen: leading items, one centre item and trailing items. The centre
// is padded on its narrower side by the difference of the two sides' measured widths, so it stays
// clear of the wider side.
struct NavigationBar {
    struct Widths {
        std::size_t count = 0;
        std::map<int, double> widths;
        double total(std::size_t children) const;
        friend bool operator==(const Widths&, const Widths&) = default;
    };

    std::vector<platform::ui::AnyView> leading;
    platform::ui::AnyView center;
    std::vector<platform::ui::AnyView> trailing;
    platform::ui::State<Widths> leadingWidths{};
    platform::ui::State<Widths> trailingWidths{};

    template <NavigationBarCenterItem C>
    NavigationBar(NavigationBarLeading leading, C center, NavigationBarTrailing trailing)
        : NavigationBar(std::move(leading.items), platform::ui::AnyView(std::move(center)),
                        std::move(trailing.items)) {}

    platform::ui::AnyView body() const;

    // The form of the configurable bar, whose places hold type-erased views.
    NavigationBar(std::vector<platform::ui::AnyView> leading, platform::ui::AnyView center,
                  std::vector<platform::ui::AnyView> trailing);
};

}  // namespace mirevan
