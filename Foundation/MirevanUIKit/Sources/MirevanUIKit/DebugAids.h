#pragma once

#include <Graphics/Color.h>
#include <UI/AnyView.h>

#include <functional>
#include <sstream>
#include <string>

namespace mirevan {

// Development aids: each leaves the view as it is.

// Writes the text to the debug log when the body that applies it is evaluated.
platform::ui::Modifier debugPrint(const std::string& text);
template <class T>
requires requires(std::ostream& os, const T& v) {
    os << v;
}
platform::ui::Modifier debugPrint(const T& value) {
    std::ostringstream text;
    text << value;
    return debugPrint(text.str());
}

// Runs `action` when the body that applies it is evaluated.
platform::ui::Modifier debugAction(const std::function<void()>& action);

// Shows the view's size ("390 X 844") centred over it, in bold 16-point text of `color`.
platform::ui::Modifier debugSizeOverlay(platform::gfx::Color color);

}  // namespace mirevan
