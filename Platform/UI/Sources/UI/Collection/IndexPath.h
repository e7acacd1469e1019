#pragma once

#include <compare>
#include <cstddef>
#include <functional>

namespace platform::ui {

// The place of an item in a collection: its section, and its position in that section.
struct IndexPath {
    int section = 0;
    int item = 0;

    // Lists name the position in a section its row.
    int row() const { return item; }

    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

}  // namespace platform::ui

template <>
struct std::hash<platform::ui::IndexPath> {
    std::size_t operator()(const platform::ui::IndexPath& p) const noexcept {
        return std::hash<long long>()((static_cast<long long>(p.section) << 32) ^
                                      static_cast<unsigned>(p.item));
    }
};
