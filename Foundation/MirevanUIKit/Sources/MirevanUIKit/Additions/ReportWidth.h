#pragma once

#include <UI/AnyView.h>

#include <functional>

namespace mirevan {

// Calls `action` with the view's laid-out width after the first layout and after each change of it;
// no effect on layout.
platform::ui::Modifier reportWidth(std::function<void(double)> action);
// The same for the height.
platform::ui::Modifier reportHeight(std::function<void(double)> action);

}  // namespace mirevan
