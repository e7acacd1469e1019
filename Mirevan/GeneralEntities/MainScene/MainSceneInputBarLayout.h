#pragma once

#include <string_view>

namespace mirevan {
namespace MainScene {

// How much of the bottom panel's row the input bar takes: none, about half (beside the navigation
// bar) or the whole row. A hosted screen names one; `hidden` also hides the panel when it comes on top.
enum class BottomControlPanelInputBarLayout { hidden, half, full };

// The panel's arrangement: the two bars side by side with the input bar's share, or stacked.
struct BottomControlPanelLayout {
    enum class Kind { horizontalBars, verticalBars };
    Kind kind = Kind::verticalBars;
    BottomControlPanelInputBarLayout inputBar = BottomControlPanelInputBarLayout::full;

    static BottomControlPanelLayout horizontalBars(BottomControlPanelInputBarLayout layout) {
        return {Kind::horizontalBars, layout};
    }
    static BottomControlPanelLayout verticalBars() {
        return {Kind::verticalBars, BottomControlPanelInputBarLayout::full};
    }

    bool operator==(const BottomControlPanelLayout& other) const {
        return kind == other.kind && (kind == Kind::verticalBars || inputBar == other.inputBar);
    }
};

constexpr std::string_view name(BottomControlPanelInputBarLayout layout) {
    switch (layout) {
        case BottomControlPanelInputBarLayout::hidden:
            return "hidden";
        case BottomControlPanelInputBarLayout::half:
            return "half";
        case BottomControlPanelInputBarLayout::full:
            return "full";
    }
    return "";
}

}  // namespace MainScene
}  // namespace mirevan
