#pragma once

#include <MirevanUIKit/HapticEnvironment.h>

#include <UI/Binding.h>
#include <UI/GeometryReader.h>
#include <UI/Lifecycle.h>
#include <UI/Modifiers.h>
#include <UI/Shapes.h>
#include <UI/Stacks.h>

#include <Runtime/Task.h>

#include <functional>
#include <optional>
#include <string>

namespace mirevan {

// Runs `action` once per view identity, on its first appearance (not again when it reappears).
platform::ui::Modifier onFirstAppear(std::function<platform::Task<void>()> action);

// The open sound on the first appearance, the close sound on every disappearance.
platform::ui::Modifier windowPresentationHaptics();

// Traces "<name> did appear", "did disappear", "was shown" and "was hidden" (changes of `isShown`)
// in the navigation category.
platform::ui::Modifier traceLifecycle(std::string name, bool isShown = true);

namespace detail {
// Calls `report` after every update in which the reader's value changed, and after the first.
template <std::equality_comparable V>
struct MeasuredGeometry {
    std::function<std::optional<V>(const platform::ui::GeometryProxy&)> transform;
    std::function<void(const std::optional<V>&)> report;
    platform::ui::AnyView body() const {
        return platform::ui::GeometryReader([transform = transform,
                                             report = report](const platform::ui::GeometryProxy& proxy) {
            return platform::ui::AnyView(
                platform::ui::Color::clear() |
                platform::ui::onChange<std::optional<V>>(
                    transform(proxy),
                    [report](const std::optional<V>&, const std::optional<V>& now) { report(now); }, true));
        });
    }
};
}  // namespace detail

// Reports a value measured from the view's geometry whenever it changes: into `binding` when one is
// given, then to `perform`. The measurement belongs to this view alone (a measured view inside does
// not stand in for it).
template <std::equality_comparable V>
platform::ui::Modifier measureGeometry(
    std::function<std::optional<V>(const platform::ui::GeometryProxy&)> transform,
    std::optional<platform::ui::Binding<std::optional<V>>> binding,
    std::function<void(const std::optional<V>&)> perform) {
    auto report = [binding = std::move(binding),
                   perform = std::move(perform)](const std::optional<V>& value) {
        if (binding) binding->set(value);
        if (perform) perform(value);
    };
    // The measuring overlay takes no touches: what lies under it stays tappable.
    return platform::ui::overlay(platform::ui::AnyView(detail::MeasuredGeometry<V>{std::move(transform), std::move(report)}) |
                                 platform::ui::allowsHitTesting(false));
}

// The view's size, as measureGeometry reports it.
platform::ui::Modifier measureSize(
    std::function<void(const std::optional<platform::gfx::Size>&)> perform,
    std::optional<platform::ui::Binding<std::optional<platform::gfx::Size>>> binding = std::nullopt);

// An overlay or background built from the view's measured size (zero before the first measurement).
platform::ui::Modifier overlayWithSize(std::function<platform::ui::AnyView(platform::gfx::Size)> make);
platform::ui::Modifier backgroundWithSize(std::function<platform::ui::AnyView(platform::gfx::Size)> make);

// Framed to the size, centred; none leaves the layout as it is.
platform::ui::Modifier frame(std::optional<platform::gfx::Size> size);

// Tells `observer` whether the view is both on screen and in an active application (not the
// initial value: first true once it has appeared while the application is active).
platform::ui::Modifier onActiveChange(std::function<void(bool)> observer);

// An empty haptic event for the subtree: the kit's buttons play nothing.
platform::ui::Modifier noHapticEvent();

}  // namespace mirevan
