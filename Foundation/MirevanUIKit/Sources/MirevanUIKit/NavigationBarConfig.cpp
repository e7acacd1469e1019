#include <MirevanUIKit/NavigationBarConfig.h>

#include <MirevanUIKit/NavigationBarTitle.h>

#include <UI/Modifiers.h>
#include <UI/Preferences.h>
#include <UI/Shapes.h>

namespace mirevan {

namespace ui = platform::ui;
using Item = NavigationBarConfig::Item;

Item Item::leading(ui::AnyView view) {
    return {ItemPlacement::leading, ItemContent{platform::UUID(), std::move(view)}};
}

Item Item::trailing(ui::AnyView view) {
    return {ItemPlacement::trailing, ItemContent{platform::UUID(), std::move(view)}};
}

Item Item::title(std::string title, std::optional<std::string> subtitle) {
    return center(NavigationBarTitle(std::move(title), std::move(subtitle)));
}

NavigationBarConfig::NavigationBarConfig(bool hidden, const std::vector<Item>& list) : isHidden(hidden) {
    for (const auto& item : list) items.insert_or_assign(item.placement, item.state);
}

std::optional<ui::AnyView> NavigationBarConfig::view(ItemPlacement placement) const {
    auto it = items.find(placement);
    if (it == items.end()) return std::nullopt;
    if (const auto* content = std::get_if<ItemContent>(&it->second)) return content->contentView;
    return std::nullopt;
}

void NavigationBarConfigKey::reduce(Value& value, const Value& next) {
    value.isHidden = value.isHidden || next.isHidden;
    for (const auto& [placement, state] : next.items) value.items.insert_or_assign(placement, state);
}

ui::Modifier navigationBarConfig(bool isHidden, std::vector<Item> items) {
    NavigationBarConfig config(isHidden, items);
    return ui::background(ui::Color::clear() | ui::preference<NavigationBarConfigKey>(config));
}

ui::Modifier navigationBarTitle(std::string title, std::optional<std::string> subtitle) {
    return navigationBarConfig(false, {Item::title(std::move(title), std::move(subtitle))});
}

ui::Modifier onNavigationBarConfigChange(bool reset,
                                         std::function<void(const NavigationBarConfig&)> perform) {
    return ui::Modifier([reset, perform](ui::AnyView content) {
        auto observed = std::move(content) | ui::onPreferenceChange<NavigationBarConfigKey>(perform);
        if (!reset) return observed;
        return observed | ui::transformPreference<NavigationBarConfigKey>([](NavigationBarConfig& value) {
                   value = NavigationBarConfigKey::defaultValue();
               });
    });
}

}  // namespace mirevan
