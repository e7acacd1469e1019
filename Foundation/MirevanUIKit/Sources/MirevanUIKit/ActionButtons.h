#pragma once

#include <UI/Binding.h>
#include <UI/Shapes.h>

#include <Runtime/Task.h>

#include <functional>

namespace mirevan {

// A button whose action is asynchronous: a tap starts a task on the main queue that runs it. With
// `showLoader` the button is loading (its style's spinner, no taps) until the action returns;
// without, every tap starts another run. Nothing cancels a run, not even the button leaving.
platform::ui::AnyView AsyncActionButton(bool showLoader, std::function<platform::Task<void>()> action,
                                        std::function<platform::ui::AnyView()> label);

// A selectable tile: a tap toggles the binding inside the default animation and plays the
// selection feedback. It sits on blurred glass cut to `shape`, lit and outlined while selected.
struct OptionButton {
    using ShapeFunction = std::function<platform::gfx::Path(const platform::gfx::Rect&)>;

    // A continuous capsule.
    OptionButton(platform::ui::Binding<bool> isSelected, std::function<platform::ui::AnyView()> content);
    OptionButton(platform::ui::Binding<bool> isSelected, ShapeFunction shape,
                 std::function<platform::ui::AnyView()> content);

    platform::ui::Binding<bool> isSelected;
    platform::ui::AnyView content;
    ShapeFunction shape;

    platform::ui::AnyView body() const;
};

}  // namespace mirevan
