#pragma once

#include <MirevanUIKit/BlurredPopupContainer.h>

#include <UI/Modifiers.h>
#include <UI/ViewId.h>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace mirevan {

// One item a blurred popup can show: its identity, and its content built from the item as it was
// when presented.
struct BlurredPopupEntry {
    platform::ui::ViewId id;
    std::function<platform::ui::AnyView(const BlurredPopupContainerState&)> content;
    // Entries of one identity are one popup: an item updated in place is not shown again.
    friend bool operator==(const BlurredPopupEntry& a, const BlurredPopupEntry& b) { return a.id == b.id; }
};

// The blurred popup of an item over the view, present while the item is set. A new identity is
// presented, a cleared item dismissed, another identity replaces the popup once the old one has
// slid out (0.35 s). The popup's content publishes its detents, full-screen permission, scroll-to-top
// offset and top fade through the popup preference keys; it has a navigation bar of its own. The
// caller's item is never written: clear it to close the popup.
platform::ui::Modifier blurredPopup(std::optional<BlurredPopupEntry> item);

template <class Item, class ID>
platform::ui::Modifier blurredPopup(
    const std::optional<Item>& item, std::function<ID(const Item&)> itemID,
    std::function<platform::ui::AnyView(const Item&, const BlurredPopupContainerState&)> content) {
    if (!item) return blurredPopup(std::optional<BlurredPopupEntry>());
    return blurredPopup(BlurredPopupEntry{
        platform::ui::ViewId(itemID(*item)),
        [item = *item, content](const BlurredPopupContainerState& state) { return content(item, state); }});
}

// The same for an item that carries its own identity in `id`.
template <class Item>
requires requires(const Item& item) {
    platform::ui::ViewId(item.id);
}
platform::ui::Modifier blurredPopup(
    const std::optional<Item>& item,
    std::function<platform::ui::AnyView(const Item&, const BlurredPopupContainerState&)> content) {
    using ID = std::decay_t<decltype(std::declval<const Item&>().id)>;
    return blurredPopup<Item, ID>(
        item, [](const Item& i) { return i.id; }, std::move(content));
}

// The same, shown while `isPresented`: it only ever presents and dismisses.
platform::ui::Modifier blurredPopup(
    bool isPresented, std::function<platform::ui::AnyView(const BlurredPopupContainerState&)> content);

}  // namespace mirevan
