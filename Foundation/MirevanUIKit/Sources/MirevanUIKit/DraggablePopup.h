#pragma once

#include <UI/AnyView.h>

#include <functional>

namespace mirevan {

// The edge a draggable popup is pinned to; a drag toward it closes the popup.
enum class DraggablePopupViewModifierPosition { bottom, top };

// Pins `content` to an edge of the view, slides it in (ease-out 0.3 s) and out (ease-in 0.3 s) as
// `shouldPresent` changes, and lets a drag toward the edge close it when `closeByDrag` is given (it
// answers whether the caller takes the closing over; otherwise, or short of half the content's
// height, the popup springs back). `stateWillChange` is posted once a show or hide has started,
// `stateDidChange` runs when it has finished.
platform::ui::Modifier draggablePopup(bool shouldPresent, DraggablePopupViewModifierPosition position,
                                      std::function<bool()> closeByDrag,
                                      std::function<void(bool)> stateWillChange,
                                      std::function<void(bool)> stateDidChange,
                                      platform::ui::AnyView content);

}  // namespace mirevan
