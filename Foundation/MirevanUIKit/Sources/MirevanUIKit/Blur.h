#pragma once

#include <MirevanUIKit/BlurStyle.h>

#include <UI/AnyView.h>

namespace mirevan {

// A declarative frosted surface: hosts one BlurView at full strength for as long as it stays in
// the tree, handing it the current style on every update.
struct Blur {
    BlurStyle style = BlurStyle::defaultStyle();
    platform::ui::AnyView body() const;
};

// A loading state: a blur filling its area, the safe area included, with a small white spinner
// in the middle.
struct BlurLoadingView {
    BlurStyle style = BlurStyle::defaultStyle();
    platform::ui::AnyView body() const;
};

}  // namespace mirevan
