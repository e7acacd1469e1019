#pragma once

#include <Graphics/EdgeInsets.h>
#include <UI/AnyView.h>
#include <UI/Gesture.h>
#include <UI/Layout.h>
#include <UI/State.h>

#include <functional>
#include <optional>

namespace mirevan {

// Builds its content from the safe-area insets of `regions` where the content sits, rounded to whole
// points (zero until first measured). The insets are the device's: a reader under a view that
// ignores the safe area still sees the window's insets.
struct SafeAreaReader {
    platform::ui::SafeAreaRegions regions = platform::ui::SafeAreaRegions::all;
    std::function<platform::ui::AnyView(const platform::gfx::EdgeInsets&)> content;
    platform::ui::State<std::optional<platform::gfx::EdgeInsets>> safeAreaInsets{std::nullopt};

    SafeAreaReader(platform::ui::SafeAreaRegions regions,
                   std::function<platform::ui::AnyView(const platform::gfx::EdgeInsets&)> content)
        : regions(regions), content(std::move(content)) {}
    platform::ui::AnyView body() const;
};

// Reports the device's safe-area insets of `regions` at the view's place whenever they change.
platform::ui::Modifier readSafeAreaInsets(
    platform::ui::SafeAreaRegions regions,
    std::function<void(const std::optional<platform::gfx::EdgeInsets>&)> onChange);

// Keeps the view `spacing` clear of the device's inset at `edge`, and of the keyboard while it is up,
// never nearer the screen's edge than `minimum`.
platform::ui::Modifier keyboardAvoidingPadding(platform::ui::Edge edge, double minimum, double spacing);

// Widens the view's safe area by `insets`.
platform::ui::Modifier safeAreaPadding(platform::gfx::EdgeInsets insets);

// Report a finger touching the view, moving and lifting, without taking the touch from its controls.
platform::ui::Modifier onTouchesBegan(std::function<void(const platform::ui::DragGesture::Value&)> action);
platform::ui::Modifier onTouchesMoved(std::function<void(const platform::ui::DragGesture::Value&)> action);
platform::ui::Modifier onTouchesEnded(std::function<void(const platform::ui::DragGesture::Value&)> action);

}  // namespace mirevan
