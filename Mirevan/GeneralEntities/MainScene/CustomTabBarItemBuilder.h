#pragma once

#include <Graphics/EdgeInsets.h>
#include <UI/Kit/UIControls.h>

#include <concepts>
#include <memory>

namespace mirevan {

// What a custom tab bar asks of the builder of its tabs: it makes a tab control (a `TabView`) per
// model (a `TabModel`), configures it for its model (`animated` when one tab changes in place),
// styles it once it is in the bar, and tells where the underscore of a selected tab goes, relative
// to the tab.
template <class Builder>
concept CustomTabBarItemBuilder = std::derived_from<typename Builder::TabView, platform::ui::UIControl> &&
    requires(Builder& builder, const typename Builder::TabModel& model, typename Builder::TabView& view,
             bool animated) {
    { builder.underscoreInsets(model) } -> std::same_as<platform::gfx::EdgeInsets>;
    { builder.makeItem() } -> std::same_as<std::shared_ptr<typename Builder::TabView>>;
    builder.configure(view, model, animated);
    builder.style(view);
};

// A builder that the tab bar's owner can make without arguments.
template <class Builder>
concept CustomTabBarConstructableItemBuilder =
    CustomTabBarItemBuilder<Builder> && std::default_initializable<Builder>;

}  // namespace mirevan
