#pragma once

#include <UI/AnyView.h>

namespace mirevan {

// The popups' and buttons' background in the kit's default blur, filling the space it is given.
platform::ui::AnyView kitBlurBackground();
// The small light spinner the close button shows while work is under way.
platform::ui::AnyView kitSpinnerSmall();

}  // namespace mirevan
