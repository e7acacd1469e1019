#pragma once

#include <CommonTypes/Resource.h>

#include <UI/ImageView.h>
#include <UI/Kit/UIControls.h>

namespace mirevan::Images {

// The chat's scroll-to-bottom button; the program stops when the bundle lacks it.
const platform::ui::UIImage& scrollBottomIcon();
// Declarative images of the assets bundle (empty when the bundle lacks them).
platform::ui::Image chevronRight();
platform::ui::Image arrowUpRight();
// Images of the assets bundle by name, loaded by whoever draws them.
Resource chevronLeft();
Resource chevronLeftSmall();
Resource shareImageIcon();

}  // namespace mirevan::Images
