#include <CommonAssets/Images.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <CommonAssets/Detail/FatalError.h>

namespace mirevan::Images {

const platform::ui::UIImage& scrollBottomIcon() {
    static const platform::ui::UIImage image = [] {
        auto found = platform::ui::UIImage::named("scroll_bottom_icon", commonAssets());
        if (!found)
            common_assets_detail::fatalError("Can't find the image \"scroll_bottom_icon\" in CommonAssets.");
        return std::move(*found);
    }();
    return image;
}

platform::ui::Image chevronRight() {
    return platform::ui::Image::named("chevron_right", commonAssets());
}
platform::ui::Image arrowUpRight() {
    return platform::ui::Image::named("arrow_up_right", commonAssets());
}

Resource chevronLeft() {
    return Resource::bundle("chevron_left", commonAssets());
}
Resource chevronLeftSmall() {
    return Resource::bundle("chevron_left_small", commonAssets());
}
Resource shareImageIcon() {
    return Resource::bundle("share_image_icon", commonAssets());
}

}  // namespace mirevan::Images
