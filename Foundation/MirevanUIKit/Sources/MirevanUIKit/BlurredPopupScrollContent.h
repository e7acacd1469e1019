#pragma once

#include <UI/AnyView.h>

namespace mirevan {

// Makes the scroll view this is applied to obey the blurred popup around it: it scrolls only while
// the popup stands at its large detent; at a lower one every drag moves the popup instead. Outside a
// blurred popup (no scroll view controller in the environment) it does nothing.
platform::ui::Modifier blurredPopupScrollContent();

}  // namespace mirevan
