#pragma once

#include <MirevanUIKit/NavigationBar.h>

#include <Core/UUID.h>
#include <UI/AnyView.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace mirevan {

// What a screen asks of the navigation bar drawn above it: whether it is hidden and what stands in
// each place. Items compare by their ids alone, and every item made gets a new id, so a screen that
// builds its items again publishes a changed configuration.
struct NavigationBarConfig {
    enum class ItemPlacement { leading, center, trailing };

    struct ItemContent {
        platform::UUID id;
        platform::ui::AnyView contentView;
        friend bool operator==(const ItemContent& a, const ItemContent& b) { return a.id == b.id; }
    };
    // Hidden: show nothing at the place, replacing what an earlier contribution put there.
    struct Hidden {
        friend bool operator==(Hidden, Hidden) { return true; }
    };
    using ItemState = std::variant<ItemContent, Hidden>;

    struct Item {
        ItemPlacement placement;
        ItemState state;

        static Item leading(platform::ui::AnyView view);
        static Item trailing(platform::ui::AnyView view);
        template <NavigationBarCenterItem C>
        static Item center(C view) {
            return {ItemPlacement::center,
                    ItemContent{platform::UUID(), platform::ui::AnyView(std::move(view))}};
        }
        static Item hiddenLeading() { return {ItemPlacement::leading, Hidden{}}; }
        static Item hiddenCenter() { return {ItemPlacement::center, Hidden{}}; }
        static Item hiddenTrailing() { return {ItemPlacement::trailing, Hidden{}}; }
        // The standard title, with an optional subtitle, in the centre.
        static Item title(std::string title, std::optional<std::string> subtitle = std::nullopt);
    };

    bool isHidden = false;
    std::map<ItemPlacement, ItemState> items;

    NavigationBarConfig() = default;
    // The last item of each placement counts.
    NavigationBarConfig(bool isHidden, const std::vector<Item>& items);

    // The view configured for a place: its content, or nothing when hidden or unnamed.
    std::optional<platform::ui::AnyView> view(ItemPlacement placement) const;

    friend bool operator==(const NavigationBarConfig&, const NavigationBarConfig&) = default;
};

// The key the configurations below a bar travel up under: hidden as soon as one asks for it, and in
// each place the state of the last contribution that names it.
struct NavigationBarConfigKey {
    using Value = NavigationBarConfig;
    static Value defaultValue() { return {}; }
    static void reduce(Value& value, const Value& next);
};

// Publishes a configuration for the bar above; the view's own layout and look do not change.
platform::ui::Modifier navigationBarConfig(bool isHidden, std::vector<NavigationBarConfig::Item> items = {});
// Publishes the standard title (and subtitle) for the centre of the bar above, not hiding the bar;
// another contribution may still hide it or name the centre.
platform::ui::Modifier navigationBarTitle(std::string title,
                                          std::optional<std::string> subtitle = std::nullopt);
// Calls `perform` whenever the combined configuration published inside changes; with `reset`,
// nothing of it reaches the ancestors.
platform::ui::Modifier onNavigationBarConfigChange(bool reset,
                                                   std::function<void(const NavigationBarConfig&)> perform);

}  // namespace mirevan
