#pragma once

#include <Graphics/EdgeInsets.h>
#include <UI/AnyView.h>
#include <UI/Gesture.h>
#include <UI/Layout.h>

#include <functional>
#include <optional>

namespace mirevan {

// Widens the view's safe area by `insets`.
platform::ui::Modifier safeAreaPadding(platform::gfx::EdgeInsets insets);

// Report a finger touching the view, moving and lifting, without taking the touch from its controls.
platform::ui::Modifier onTouchesBegan(std::function<void(const platform::ui::DragGesture::Value&)> action);
platform::ui::Modifier onTouchesMoved(std::function<void(const platform::ui::DragGesture::Value&)> action);
platform::ui::Modifier onTouchesEnded(std::function<void(const platform::ui::DragGesture::Value&)> action);

}  // namespace mirevan
