#pragma once

#include <Core/Cache.h>

#include <UI/Kit/UIControls.h>

#include <functional>
#include <string>

namespace mirevan {

// The images the app draws in code instead of shipping as files, drawn on first use and kept (the
// last 20). Any thread: two first asks at once may both draw, and the later one is kept.
class GeneratedImagesProvider {
public:
    static GeneratedImagesProvider& shared();

    GeneratedImagesProvider();

    // The image under `key`, drawn by `draw` when the cache holds none.
    platform::ui::UIImage image(const std::string& key, const std::function<platform::ui::UIImage()>& draw);

    // The design system's components: keys "UIComponents-<name>".
    struct UIComponents {
        GeneratedImagesProvider& provider;
        // An 11 × 11 pt cross, 2 pt strokes with round caps, as a template image.
        platform::ui::UIImage closeButtonCross() const;
        // A 10 × 9 pt green check mark for toasts.
        platform::ui::UIImage toastCheckMark() const;
        // A 42 × 42 pt white knob, a 34 pt circle whose shadow fills the 4 pt margin around it.
        platform::ui::UIImage sliderThumb() const;
    };
    UIComponents uiComponents() { return {*this}; }

    // The item store's currency icons: keys "Store-<name>", drawn from the assets of the same
    // names (an asset the bundle lacks leaves its canvas clear).
    struct Store {
        GeneratedImagesProvider& provider;
        // "credit_coin" / "credit_gem" aspect-fitted into 16 × 16 pt.
        platform::ui::UIImage creditAmountCoin() const;
        platform::ui::UIImage creditAmountGem() const;
        // "store_item_price_coin" / "…_gem" at their own size from the corner of an 11 × 8 pt canvas.
        platform::ui::UIImage itemPriceCoin() const;
        platform::ui::UIImage itemPriceGem() const;
        // "store_buy_button_coin" / "…_gem" the same in 16 × 12 pt.
        platform::ui::UIImage buyButtonCoin() const;
        platform::ui::UIImage buyButtonGem() const;
    };
    Store store() { return {*this}; }

private:
    platform::Cache<std::string, platform::ui::UIImage> imageCache_;
};

}  // namespace mirevan
