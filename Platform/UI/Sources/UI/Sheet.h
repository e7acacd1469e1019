#pragma once

#include <UI/AnyView.h>
#include <UI/Binding.h>
#include <UI/ViewId.h>

#include <functional>
#include <optional>

namespace platform::ui {

// Closes the sheet the view is shown in; nothing outside a sheet.
struct DismissActionKey {
    using Value = std::function<void()>;
    static Value defaultValue() {
        return [] {};
    }
};

namespace detail {
Modifier sheet(std::optional<ViewId> id, std::function<AnyView()> content, std::function<void()> dismiss);
}

// Shows `content` for the bound item in a sheet that rises from the bottom over a dimmed window, for as
// long as the item is present. An item of another id replaces the sheet; one of the same id keeps it.
// Inside, `DismissActionKey` clears the item, which closes the sheet.
template <class Item>
Modifier sheet(Binding<std::optional<Item>> item, std::function<ViewId(const Item&)> idOf,
               std::function<AnyView(const Item&)> content) {
    const auto current = item.get();
    if (!current) return detail::sheet(std::nullopt, {}, {});
    return detail::sheet(
        idOf(*current), [content, value = *current] { return content(value); },
        [item] { item.set(std::nullopt); });
}

}  // namespace platform::ui
