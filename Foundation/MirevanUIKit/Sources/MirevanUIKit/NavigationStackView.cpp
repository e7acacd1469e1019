#include <MirevanUIKit/NavigationStackView.h>

#include <MirevanUIKit/Geometry.h>

namespace mirevan::detail {

namespace ui = platform::ui;

ui::Transition navigationStackTransition(bool delayed) {
    return ui::Transition::asymmetric(
        ui::Transition::opacity().animation(snappyEaseOut(0.6).delay(delayed ? 0.3 : 0)),
        ui::Transition::opacity().animation(acceleratingEaseIn(0.3)));
}

}  // namespace mirevan::detail
