#pragma once

#include <UI/Anchor.h>
#include <UI/AnyView.h>
#include <UI/Modifiers.h>
#include <UI/Preferences.h>

#include <functional>
#include <limits>
#include <map>

namespace mirevan {

// The bounds of identified views below a container, so the container can point at them (a hint
// over a button of the input bar). Ids need an order; an id published twice keeps the later anchor.
template <class ID>
struct ItemsFrameAnchorsPreference {
    using Value = std::map<ID, platform::ui::RectAnchor>;
    static Value defaultValue() { return {}; }
    static void reduce(Value& value, Value next) {
        for (auto& [id, anchor] : next) value[id] = anchor;
    }
};

// Publishes the view's bounds under `id`.
template <class ID>
platform::ui::Modifier itemsFrameAnchor(ID id) {
    using Key = ItemsFrameAnchorsPreference<ID>;
    return platform::ui::anchorPreference<Key>([id](const platform::ui::RectAnchor& anchor) {
        return typename Key::Value{{id, anchor}};
    });
}

// Calls `action` with all anchors published below under ids of type ID, whenever they change.
template <class ID>
platform::ui::Modifier onItemsFramesChange(
    std::function<void(const typename ItemsFrameAnchorsPreference<ID>::Value&)> action) {
    return platform::ui::onPreferenceChange<ItemsFrameAnchorsPreference<ID>>(std::move(action));
}

namespace detail {
template <class ID>
std::function<platform::ui::AnyView(const typename ItemsFrameAnchorsPreference<ID>::Value&)>
alignedItemsFrames(
    platform::ui::Alignment alignment,
    std::function<platform::ui::AnyView(const typename ItemsFrameAnchorsPreference<ID>::Value&)> content) {
    return [alignment, content](const typename ItemsFrameAnchorsPreference<ID>::Value& frames) {
        constexpr double kFill = std::numeric_limits<double>::infinity();
        return content(frames) | platform::ui::frame(platform::ui::FlexibleFrame{
                                     .maxWidth = kFill, .maxHeight = kFill, .alignment = alignment});
    };
}
}  // namespace detail

// A view built from the anchors published below, over the receiver; the content resolves the anchors
// in a geometry reader of its own (`platform::ui::resolve`).
template <class ID>
platform::ui::Modifier overlayItemsFrames(
    platform::ui::Alignment alignment,
    std::function<platform::ui::AnyView(const typename ItemsFrameAnchorsPreference<ID>::Value&)> content) {
    return platform::ui::overlayPreferenceValue<ItemsFrameAnchorsPreference<ID>>(
        detail::alignedItemsFrames<ID>(alignment, std::move(content)));
}

// The same, behind the receiver.
template <class ID>
platform::ui::Modifier backgroundItemsFrames(
    platform::ui::Alignment alignment,
    std::function<platform::ui::AnyView(const typename ItemsFrameAnchorsPreference<ID>::Value&)> content) {
    return platform::ui::backgroundPreferenceValue<ItemsFrameAnchorsPreference<ID>>(
        detail::alignedItemsFrames<ID>(alignment, std::move(content)));
}

}  // namespace mirevan
